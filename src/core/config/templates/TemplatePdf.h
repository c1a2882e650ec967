#pragma once
// A template rendered into a PDF file: A4 portrait pages in the TrueType font "Arial". Each
// picture is loaded and embedded once, however often the template draws it.
#include "core/config/templates/TemplateInterfaces.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/pdf/PdfCanvas.h"
#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The pages of one document; the first page opens with the sink.
class CTemplatePdfSink : public CTemplateSink
{
public:
    // The largest report the program writes. A report of a few pages with pictures takes a
    // few megabytes, a full-size photo from a camera 5 to 15: this leaves room for several,
    // while the document, held in memory until it is saved, stays far from the memory's end.
    static constexpr qint64 MAX_OUTPUT_BYTES = 64 * 1024 * 1024;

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
    // Counts what the document grows by; beyond MAX_OUTPUT_BYTES the run ends (CTemplateStop).
    void Grow(qint64 bytes);

    CPdfDocument& m_document;
    int m_font;
    std::unique_ptr<CPdfCanvas> m_canvas;
    // What the document holds so far, about: pictures as embedded, texts and pages as drawn.
    qint64 m_bytes = 0;
    // The pictures embedded, by file and by the program's id; PDF_NO_IMAGE for one that
    // could not be loaded.
    std::map<QString, int> m_files;
    std::map<int, int> m_programPictures;
};

struct sTemplatePdfResult
{
    bool written = false;
    CPdfError pdfError{0}; // the PDF layer's error when nothing was written
    QString missingValues; // what could not be filled, one line each
    // Why the run ended before the PDF was written, in the user's language: a report
    // larger than the program writes; empty after a cancel.
    QString stopped;
    bool cancelled = false;
};

struct sTemplatePdfInput
{
    QStringList lines; // the kept lines
    std::vector<CAskField> answers;
    CCurveReportSource* curveWindow = nullptr;
    QString imageFolder;
    // Told after each line drawn (CTemplateRenderer::progress); false cancels.
    std::function<bool(int done, int all)> progress;
};

// Renders the template and writes the PDF file (replaced only when complete). Nothing is
// written after a stop or a PDF library error.
sTemplatePdfResult WriteTemplatePdf(const QString& pdfPath, const sTemplatePdfInput& input, CTemplateValues& values);
