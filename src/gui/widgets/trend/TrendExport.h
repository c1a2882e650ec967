#pragma once
// The trend chart's export: a JPEG of a chosen pixel size, or a one-page A4 PDF with the
// chart as a picture 150 mm wide at 30 mm from the page's top-left corner. The choice is
// remembered for the next time.
#include "gui/ui/dialogs/DlgBase.h"

#include <QSize>

class CChart;
class CSparkColorEdit;
class CWidgetTrend;
class QRadioButton;

class CTrendExport : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 320;
    static constexpr int IDC_JPEG = 1049, IDC_PDF = 1214, IDC_WIDTH = 1052, IDC_HEIGHT = 1053, IDC_PIXEL = 1051;
    // The remembered export type.
    static constexpr int TYPE_JPEG = 0, TYPE_PDF = 2;

    explicit CTrendExport(CWidgetTrend* trend);

    bool OnInitDialog() override;
    void OnOK();

    QRadioButton* JpegRadio() const { return m_jpeg; }
    QRadioButton* PdfRadio() const { return m_pdf; }
    CSparkColorEdit* WidthEdit() const { return m_width; }
    CSparkColorEdit* HeightEdit() const { return m_height; }

private:
    CChart* m_chart;
    QRadioButton* m_jpeg;
    QRadioButton* m_pdf;
    CSparkColorEdit* m_width;
    CSparkColorEdit* m_height;
};

// The picture's pixel size for a chart of the client size: one and a half times it.
QSize TrendPdfPictureSize(QSize client);
// Writes the chart as a one-page PDF; a failure is shown as "PDF Fehler" with the PDF
// layer's text and leaves no file. After success the PDF is opened with its program.
bool ExportTrendPdf(QWidget* parent, const CChart* chart, const QString& path);
