/*
 * Runs the user's side of getting a chart out of the program, while the chart itself does the
 * drawing. The JPEG export goes from a size dialog to a file dialog and then to WriteChartJpeg,
 * where the chart renders and saves. Printing takes the printer from its dialog, opens the
 * document with a painter and lets the chart draw into it. Refused sizes, failed saves and a
 * printer that will not start end in a message box over the parent.
 */
#include "gui/widgets/chart/ChartExport.h"

#include "core/app/AppCore.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/ExportFileDialog.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/DlgPlotExportJpg.h"
#include "gui/widgets/chart/PEPrint.h"

#include <qcustomplot.h>

namespace {

constexpr int HUNDREDTHS_PER_MM = 100;
constexpr int MILLION = 1'000'000;

} // namespace

bool TakeExportSize(QWidget* owner, CSparkColorEdit* width, CSparkColorEdit* height, QSize preset, QSize* size)
{
    int w = preset.width(), h = preset.height();
    // Put back after a failed read, whatever GetInt left in w.
    if (!width->GetInt(&w))
        w = preset.width();
    if (!height->GetInt(&h))
        h = preset.height();
    if (CChart::IsImageSizeAllowed({w, h}))
    {
        *size = QSize(w, h);
        return true;
    }
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, LoadLangString(IDS_IMAGE_SIZE_INVALID), CChart::MAX_IMAGE_SIDE,
                      static_cast<int>(CChart::MAX_IMAGE_PIXELS / MILLION));
    // The width is at fault when it alone cannot be, or when it is the larger side.
    CSparkColorEdit* culprit = w <= 0 || w > CChart::MAX_IMAGE_SIDE || (h > 0 && h <= CChart::MAX_IMAGE_SIDE && w >= h)
                                   ? width
                                   : height;
    // With 0 x 300 that is the width, with 300 x 0 the height; if both sides are fine but their
    // product is too large, the larger one, the width when equal.
    culprit->setFocus();
    culprit->selectAll();
    return false;
}

void ExportChartJpeg(QWidget* parent, CChart* chart, unsigned captionId)
{
    CDlgPlotExportJpg sizes(parent, captionId, chart->size());
    if (RunModal(sizes) != QDialog::Accepted)
        return;
    const QString path = ChooseExportFile(parent, EExportFile::Jpg);
    if (!path.isEmpty())
        WriteChartJpeg(parent, chart, path, sizes.GetSize());
}

bool WriteChartJpeg(QWidget* parent, const CChart* chart, const QString& path, QSize size)
{
    QString error;
    if (chart->ExportJpeg(path, size, &error))
        return true;
    // The message goes in as an argument, so a percent sign in the path is not read as a format.
    ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    return false;
}

void PrintChart(QWidget* parent, CChart* chart, const QString& title)
{
    CPEPrint dialog(parent, title);
    if (RunModal(dialog) != QDialog::Accepted || !dialog.HasPrinter())
        return;
    QPrinter& printer = dialog.Printer();
    // Set before the painter begins, since the print job takes its name when it starts.
    printer.setDocName(title);
    // Starting the painter starts the document and its first page.
    QCPPainter page;
    if (!page.begin(&printer))
    {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_PRINTER_INIT_FAILED));
        return;
    }
    const sProgramSettings& settings = AppCore()->Settings();
    // The settings count in millimetres, Print in hundredths of them: 150 becomes 15000.
    chart->Print(page, settings.pePrintBreite * HUNDREDTHS_PER_MM, settings.pePrintHoehe * HUNDREDTHS_PER_MM,
                 settings.pePrintRandLinks * HUNDREDTHS_PER_MM, settings.pePrintRandOben * HUNDREDTHS_PER_MM);
    page.end();
}
