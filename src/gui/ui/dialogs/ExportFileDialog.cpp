#include "gui/ui/dialogs/ExportFileDialog.h"

#include "core/app/AppCore.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/SitesTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

QString ChooseExportFile(QWidget* parent, const QString& extension)
{
    const QString filter = extension + u'-' + LoadLangString(IDS_FILES) + QStringLiteral(" (*.") + extension +
                           QStringLiteral(")|*.") + extension + QStringLiteral("||");
    CSparkFileDialog dialog(false, extension, QString(), OFN_OVERWRITEPROMPT, filter, parent);
    dialog.setWindowTitle(LoadLangString(IDS_SAVE_AS));
    const QString folder = AppCore()->GetFileDialogFolder(QString());
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.GetPathName();
}
