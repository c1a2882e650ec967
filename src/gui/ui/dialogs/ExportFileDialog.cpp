/*
 * Builds a save dialog whose extension and filter follow the export kind, runs it through RunModal
 * and returns the chosen path. A cancelled dialog, a refused path and a dialog that could not be
 * made all give an empty string.
 */
#include "gui/ui/dialogs/ExportFileDialog.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

QString ChooseExportFile(QWidget* parent, EExportFile kind)
{
    // Any kind other than Pdf and Csv falls through to jpg.
    const bool pdf = kind == EExportFile::Pdf, csv = kind == EExportFile::Csv;
    const QString extension = QLatin1String(pdf ? "pdf" : csv ? "csv" : "jpg");
    const unsigned filter = pdf ? IDS_FILTER_PDF : csv ? IDS_FILTER_CSV : IDS_FILTER_JPG;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(parent, false, extension, QString(), OFN_OVERWRITEPROMPT, FileFilter({filter}),
                                       parent);
    if (!made)
        return {};
    CSparkFileDialog& dialog = *made;
    dialog.setWindowTitle(LoadLangString(IDS_SAVE_AS));
    const QString folder = AppCore()->GetFileDialogFolder(QString());
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // The write check runs only after acceptance, since a cancelled dialog has no choice to check.
    if (RunModal(dialog) != QDialog::Accepted || !MayWriteNamedFile(dialog.GetPathName(), parent))
        return {};
    return dialog.GetPathName();
}
