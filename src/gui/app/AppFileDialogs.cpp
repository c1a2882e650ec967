// Initial and remembered folders of the file dialogs.
#include "gui/app/QuorvalentApp.h"

#include <QFileDialog>

void CQuorvalentApp::SetFileDialogFolder(QFileDialog& dialog, const QString& key)
{
    const QString folder = GetFileDialogFolder(key);
    // Without a remembered folder the dialog keeps the directory it already has.
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
}

void CQuorvalentApp::RememberFolderOfFile(const QFileDialog& dialog, const QString& key)
{
    const QStringList files = dialog.selectedFiles();
    // The first file is enough to tell the folder; an empty selection leaves the remembered one
    // alone.
    if (!files.isEmpty())
        RememberFileDialogFolder(files.first(), key);
}
