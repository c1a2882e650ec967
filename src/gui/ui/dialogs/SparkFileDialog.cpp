/*
 * Builds Qt file and folder choosers from classic dialog arguments and hands back what the user
 * picked. The constructor turns flags into Qt modes, puts the program's texts on the dialog, then
 * sets suffix, filters and file name; its caller runs the dialog and reads the path.
 * BrowseForFolder does the whole job itself with a plain QFileDialog that gets the same texts and
 * view limits, and writes the caller's path only on success.
 */
#include "gui/ui/dialogs/SparkFileDialog.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiFrameworkTextIds.h"
#include "gui/ui/dialogs/ApplicationName.h"
#include "gui/ui/dialogs/FileDialogViews.h"

#include <QDir>

QStringList ConvertClassicFilter(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Names and patterns alternate, so the parts are read in pairs. "All (*.*)|*.*||" splits into
    // four parts, the last two empty, and the empty name ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt takes "*.*" literally, wanting a dot in the name; "*" also shows files without an
        // extension.
        for (QString& p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        // Qt reads the patterns from the brackets, so the name's own bracketed list is cut off
        // before the real one is added.
        if (paren > 0)
            name = name.left(paren).trimmed();
        result << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')).trimmed());
    }
    return result;
}

QString FileFilter(const std::vector<unsigned>& textIds)
{
    QString filter;
    for (unsigned id : textIds)
        filter += LoadLangString(id);
    // Each text ends in one '|'; this one makes the closing "||". With no ids the result is "|",
    // which converts to no filters.
    return filter + u'|';
}

namespace {

void SetProgramTexts(QFileDialog& dialog, bool open)
{
    // Our own dialog, not the desktop's, so that it carries the program's texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::LookIn, LoadLangString(open ? IDS_UI_LOOK_IN : IDS_UI_SAVE_IN) + ':');
    dialog.setLabelText(QFileDialog::FileName, LoadLangString(IDS_UI_FILE_NAME) + ':');
    dialog.setLabelText(QFileDialog::FileType, LoadLangString(IDS_UI_FILE_TYPE) + ':');
    dialog.setLabelText(QFileDialog::Accept, LoadLangString(IDS_OK));
    dialog.setLabelText(QFileDialog::Reject, LoadLangString(IDS_CANCEL));
}

} // namespace

CSparkFileDialog::CSparkFileDialog(CQtDialogPass, bool openFileDialog, const QString& defaultExtension, const QString& fileName,
                                   unsigned flags, const QString& filter, QWidget* parent)
    : QFileDialog(parent), m_open(openFileDialog)
{
    setAcceptMode(openFileDialog ? AcceptOpen : AcceptSave);
    if (openFileDialog)
        setFileMode((flags & OFN_ALLOWMULTISELECT) ? ExistingFiles : ExistingFile);
    else
        setFileMode(AnyFile);
    // Qt asks by default, so its option is the flag's opposite.
    setOption(DontConfirmOverwrite, !(flags & OFN_OVERWRITEPROMPT));
    SetProgramTexts(*this, openFileDialog);
    KeepFileDialogViewsWithin(*this);
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    const QStringList filters = ConvertClassicFilter(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!fileName.isEmpty())
        selectFile(fileName);
    // Window modality blocks only the parent's window; without a parent, exec() blocks the whole
    // application.
    if (parent)
        setWindowModality(Qt::WindowModal);
}

QString CSparkFileDialog::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

bool BrowseForFolder(QWidget* owner, QString& path, const QString& initialFolder, const QString& title,
                     const QString& caption)
{
    const std::unique_ptr<QFileDialog> made = MakeQtDialog<QFileDialog>(owner, owner);
    if (!made)
        return false;
    QFileDialog& dialog = *made;
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    SetProgramTexts(dialog, true);
    KeepFileDialogViewsWithin(dialog);
    // The title names the task; a caption, when given, becomes the window title.
    dialog.setWindowTitle(caption.isEmpty() ? title : caption);
    // Must follow SetProgramTexts, which sets the same label.
    if (!caption.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, title);
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (owner)
        dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // A folder that does not exist counts as cancelled, so true means that path names an existing
    // one.
    if (chosen.isEmpty() || !QDir(chosen.first()).exists())
        return false;
    path = QDir::toNativeSeparators(chosen.first());
    return true;
}
