// The logbook grid's text export.
#include "gui/tables/logbook/GridLogs.h"

#include "core/app/AppCore.h"
#include "core/platform/MessageBox.h"
#include "core/tables/logbook/LogExport.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/LangStrings.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

namespace {

const QString TXT = QStringLiteral("txt");
const QString CSV = QStringLiteral("csv");

} // namespace

void CGridLogs::ExportText(int)
{
    sProgramSettings& settings = AppCore()->Settings();
    const bool txt = settings.logExportTyp == 0;
    const QString files = LoadLangString(IDS_LISTS_FILES);
    const QString filter = QStringLiteral("Text-%1 (*.txt)|*.txt|csv-%1 (*.csv)|*.csv||").arg(files);
    CSparkFileDialog dialog(false, txt ? TXT : CSV, {}, OFN_OVERWRITEPROMPT, filter, this);
    dialog.selectNameFilter(dialog.nameFilters().value(txt ? 0 : 1));
    dialog.setDirectory(AppCore()->GetUserDataDir());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    const ELogExportFormat format = LogExportFormatFor(path);
    settings.logExportTyp = format == ELogExportFormat::Txt ? 0 : 1;
    const QString text = LogExportText(m_table, format, settings.useFilterOnLogExport);
    while (!WriteLogExport(path, text)) {
        if (ShowMessageBoxFor(this, MB_RETRYCANCEL | MB_ICONWARNING, LoadLangString(IDS_CANNOT_OPEN), path) != IDRETRY)
            return;
    }
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s\n%s\n", LoadLangString(IDS_LOG_EXPORTED), path);
}
