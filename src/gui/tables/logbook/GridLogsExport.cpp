// The logbook grid's exports: the text table and the meter history's PDF.
#include "core/app/OwnFiles.h"
#include "gui/tables/logbook/GridLogs.h"

#include "core/app/AppCore.h"
#include "core/pdf/PdfError.h"
#include "core/platform/MessageBox.h"
#include "core/tables/logbook/HistoryPdf.h"
#include "core/tables/logbook/LogExport.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/SaveFile.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/OpenResult.h"
#include "gui/ui/dialogs/ExportFileDialog.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

#include <ctime>

namespace {

const QString TXT = QStringLiteral("txt");
const QString CSV = QStringLiteral("csv");
const QString PDF_ERROR = QStringLiteral("PDF Error: \n %hs");

} // namespace

// The kind handed over is not used: what is written comes from m_table, the user's settings and
// the chosen path.
void CGridLogs::ExportText(int)
{
    sProgramSettings& settings = AppCore()->Settings();
    const bool txt = settings.logExportTyp == 0;
    const QString filter = FileFilter({IDS_FILTER_TEXT, IDS_FILTER_CSV});
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, false, txt ? TXT : CSV, QString(), OFN_OVERWRITEPROMPT, filter, this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    // The index must match the order in FileFilter above: 0 is text, 1 is CSV. The remembered type
    // only preselects a filter.
    dialog.selectNameFilter(dialog.nameFilters().value(txt ? 0 : 1));
    dialog.setDirectory(AppCore()->GetUserDataDir());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (!MayWriteNamedFile(path, this))
        return;
    // The path alone decides the format, whichever filter was selected in the dialog.
    const ELogExportFormat format = LogExportFormatFor(path);
    // Kept before the write, so the choice is remembered even when saving fails.
    settings.logExportTyp = format == ELogExportFormat::Txt ? 0 : 1;
    const QString text = LogExportText(m_table, format, settings.useFilterOnLogExport, AppCore()->GetCsvDecimalPoint());
    // The text is built once; each retry writes the same text to the same path. Any answer but
    // Retry leaves without the success message.
    for (QString error; !WriteLogExport(path, text, &error);) {
        if (ShowMessageBoxFor(this, MB_RETRYCANCEL | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error)) != IDRETRY)
            return;
    }
    // A success is news, not a warning.
    ShowMessageBoxFor(this, MB_OK | MB_ICONINFORMATION, u"%s\n%s\n", LoadLangString(IDS_LOG_EXPORTED), path);
}

void CGridLogs::ExportPdf()
{
    const QString path = ChooseExportFile(this, EExportFile::Pdf);
    if (path.isEmpty() || !CheckFileNotOpen(path))
        return;
    // A failed write arrives as CPdfError and returns after the message, so OpenResult is reached
    // only with a finished file.
    try {
        WriteHistoryPdf(m_table, AppCore()->GetSiteReportImage(), std::time(nullptr), path);
    } catch (const CPdfError& e) {
        // The temporary behind constData() lives until this call ends, so the pointer stays valid
        // while the message is formatted.
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, PDF_ERROR, PdfErrorText(e).constData());
        return;
    }
    OpenResult(this, path);
}
