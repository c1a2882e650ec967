// Initial and remembered folders of the file dialogs.
#include "gui/app/QuorvalentApp.h"

#include <QFileDialog>
#include <QFileInfo>

void CQuorvalentApp::SetFileDialogFolder(QFileDialog& dialog, const QString& key)
{
    if (!key.isEmpty()) {
        const QString folder = m_ini ? m_ini->GetString(LASTDIRS_SECTION, key, {}) : QString();
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
    } else if (m_settings.rememberUdLast) {
        if (!m_lastDialogFolder.isEmpty())
            dialog.setDirectory(m_lastDialogFolder);
    } else {
        dialog.setDirectory(m_userDataDir);
    }
}

void CQuorvalentApp::RememberFolderOfFile(const QFileDialog& dialog, const QString& key)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    const QFileInfo chosen(files.first());
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    m_lastDialogFolder = folder;
    RememberFolder(key, folder);
}
