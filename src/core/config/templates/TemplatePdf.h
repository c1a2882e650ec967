#pragma once
// A template rendered into a PDF file: A4 portrait pages in the TrueType font "Arial".
#include "core/config/templates/TemplateInterfaces.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/pdf/PdfCanvas.h"
#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The pages of one document; the first page opens with the sink.
class CTemplatePdfSink : public CTemplateSink
{
public:
    explicit CTemplatePdfSink(CPdfDocument& document);
    ~CTemplatePdfSink() override;

    void NewPage() override;
    void Text(double x, double y, double size, const QString& text) override;
    bool ImageFile(const QString& path, double x, double y, double height) override;
    bool ProgramPicture(int pngId, double x, double y, double height) override;
    // Completes the last page.
    void Close();

private:
    void OpenPage();
    void Place(int image, double x, double y, double height);

    CPdfDocument& m_document;
    int m_font;
    std::unique_ptr<CPdfCanvas> m_canvas;
};

struct sTemplatePdfResult
{
    bool written = false;
    CPdfError pdfError{0}; // the PDF layer's error when nothing was written
    QString missingValues; // what could not be filled, one line each
};

struct sTemplatePdfInput
{
    QStringList lines; // the kept lines
    std::vector<CAskField> answers;
    CCurveReportSource* curveWindow = nullptr;
    QString imageFolder;
};

// Renders the template and writes the PDF file (replaced only when complete).
sTemplatePdfResult WriteTemplatePdf(const QString& pdfPath, const sTemplatePdfInput& input, CTemplateValues& values);
