/*
 * Runs a modal file dialog and reads the chosen file into a new CLogData for the meter. Null
 * stands for each way of ending without a log: no dialog was made, the user cancelled, or the read
 * failed. The caller owns the result.
 */
#include "gui/tables/OpenLogFile.h"

#include "core/inspection/InspectionSettings.h"
#include "core/tables/log/LogData.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/TablesTextIds.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

namespace {

const QString LOG_DEFAULT_EXTENSION = QStringLiteral("csv");

} // namespace

std::unique_ptr<CLogData> OpenLogFile(QWidget* parent, CUSM* meter)
{
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(parent, true, LOG_DEFAULT_EXTENSION, QString(),
                                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FileFilter({IDS_FILTER_LOG}), parent);
    if (!made)
        return nullptr;
    CSparkFileDialog& dialog = *made;
    CInspectionSettings settings(meter);
    // Has to run before log_dir is read, which gives the dialog its starting folder.
    settings.Load();
    dialog.setDirectory(settings.log_dir);
    dialog.setWindowTitle(LoadLangString(IDS_LOG_FILE_CHOOSE));
    if (RunModal(dialog) != QDialog::Accepted)
        return nullptr;
    auto log = std::make_unique<CLogData>(meter);
    if (!log->ReadFile(parent, dialog.GetPathName()))
        return nullptr;
    return log;
}
