/*
 * Writes a trend's chart to a file, as a JPEG at a pixel size the user types or as a picture on a
 * PDF page. The dialog's constructor builds the controls and then fills them through OnInitDialog;
 * OnOK stores the chosen type, asks for a path and hands the chart to WriteChartJpeg or
 * ExportTrendPdf. ExportTrendPdf needs no dialog, just a chart, a path and a parent for its
 * message box.
 */
#include "gui/widgets/trend/TrendExport.h"

#include "core/app/AppCore.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfImage.h"
#include "core/pdf/PdfOutput.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/OpenResult.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/widgets/WindowUtils.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/ui/dialogs/ExportFileDialog.h"
#include "gui/widgets/chart/ChartExport.h"
#include "gui/widgets/trend/WidgetTrend.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr QSize TREND_EXPORT_SIZE_DLU(276, 77);
// Sharpens the picture without enlarging it on the page: a 600 by 300 chart is rendered at 900 by
// 450 pixels, yet still placed 150 mm wide.
constexpr double PICTURE_SCALE = 1.5;
// The picture on the page: 150 mm wide, its top-left corner 30 mm from the page's.
constexpr double PICTURE_WIDTH_PT = 425.1975;
// PDF units of 1/72 inch: 30 mm / 25.4 * 72 = 85.0395.
constexpr double PICTURE_LEFT_PT = 85.0395;
constexpr double PICTURE_TOP_PT = 85.0395;
const QString PDF_ERROR_FORMAT = QStringLiteral(":\n %hs");

} // namespace

CTrendExport::CTrendExport(CWidgetTrend* trend)
    : CDlgBase(IDD, trend), m_chart(trend->GetChart()),
      m_jpeg(WithCtrlId(new QRadioButton(LoadLangString(IDS_JPG_FILE), this), IDC_JPEG)),
      m_pdf(WithCtrlId(new QRadioButton(LoadLangString(IDS_PDF_FILE), this), IDC_PDF)),
      m_width(WithCtrlId(new CSparkColorEdit(this), IDC_WIDTH)), m_height(WithCtrlId(new CSparkColorEdit(this), IDC_HEIGHT))
{
    auto* ok = WithCtrlId(new QPushButton(LoadLangString(IDS_CHART_EXPORT), this), IDOK);
    auto* cancel = WithCtrlId(new QPushButton(LoadLangString(IDS_CANCEL), this), IDCANCEL);
    ok->setDefault(true);
    auto* grid = new QGridLayout;
    grid->addWidget(m_jpeg, 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("x"), this), 0, 2);
    grid->addWidget(m_height, 0, 3);
    grid->addWidget(WithCtrlId(new QLabel(LoadLangString(IDS_PIXEL), this), IDC_PIXEL), 0, 4);
    grid->addWidget(m_pdf, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, TREND_EXPORT_SIZE_DLU));

    connect(ok, &QPushButton::clicked, this, &CTrendExport::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CTrendExport::reject);
    // Comes last because it checks a radio button and fills the size fields, which must exist by
    // then. Called from a constructor, it runs this class's version even if a derived class
    // overrides it.
    OnInitDialog();
}

// A stored type other than TYPE_JPEG selects PDF. The two radio buttons share a parent, so Qt
// unchecks one when the other is checked.
bool CTrendExport::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    SkinButtons();
    setWindowTitle(LoadLangString(IDS_CHART_EXPORT));
    (AppCore()->Settings().plotExportTyp != TYPE_JPEG ? m_pdf : m_jpeg)->setChecked(true);
    m_width->SetInt(m_chart->width());
    m_height->SetInt(m_chart->height());
    return true;
}

// The type is stored before the file is chosen, so it is remembered even if the user backs out
// there. A size that TakeExportSize turns down leaves the dialog open, while an empty path closes
// it as cancelled.
void CTrendExport::OnOK()
{
    const bool jpeg = m_jpeg->isChecked();
    AppCore()->Settings().plotExportTyp = jpeg ? TYPE_JPEG : TYPE_PDF;
    if (jpeg)
    {
        QSize size;
        if (!TakeExportSize(this, m_width, m_height, m_chart->size(), &size))
            return;
        const QString path = ChooseExportFile(this, EExportFile::Jpg);
        if (path.isEmpty())
        {
            reject();
            return;
        }
        WriteChartJpeg(this, m_chart, path, size);
        accept();
        return;
    }
    const QString path = ChooseExportFile(this, EExportFile::Pdf);
    if (path.isEmpty() || !CheckFileNotOpen(path))
    {
        reject();
        return;
    }
    ExportTrendPdf(this, m_chart, path);
    accept();
}

// The casts drop fractions: 401 by 201 gives 601 by 301.
QSize TrendPdfPictureSize(QSize client)
{
    return QSize(static_cast<int>(PICTURE_SCALE * client.width()), static_cast<int>(PICTURE_SCALE * client.height()));
}

bool ExportTrendPdf(QWidget* parent, const CChart* chart, const QString& path)
{
    const QSize client = chart->size();
    const QImage picture = chart->RenderScaledImage(TrendPdfPictureSize(client));
    // The width is the divisor in the page height further down, so zero must not get past here.
    if (picture.isNull() || client.width() <= 0)
        return false;
    // The picture travels in memory: no temporary file is left behind.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return false;
    // Keeps the chart's proportions: 600 by 300 pixels become 425.2 by 212.6 points.
    const double height = PICTURE_WIDTH_PT / client.width() * client.height();
    try
    {
        CPdfDocument doc;
        const int image = doc.AddImage(PdfLoadImageFromMemory(doc, png));
        CPdfCanvas page(doc, doc.AppendStandardPage(PDF_PORTRAIT));
        page.PlaceImage(image, PICTURE_LEFT_PT, PICTURE_TOP_PT, PICTURE_WIDTH_PT, height);
        page.Close();
        PdfSaveToFile(doc, path);
    }
    catch (const CPdfError& e)
    {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PDF_ERROR) + PDF_ERROR_FORMAT,
                          PdfErrorText(e).constData());
        return false;
    }
    // Reached after a successful save, since the catch block returns.
    OpenResult(parent, path);
    return true;
}
