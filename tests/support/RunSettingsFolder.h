#pragma once
// Qt's own settings (the file dialogs' folders, places and columns), and any store a test
// does not put into a folder of its own, go to a folder of this run, never the user's: no
// test reads what an earlier run left there. A test program's main makes one for its run.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

class CRunSettingsFolder
{
public:
    CRunSettingsFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
        // The program finds its settings file where the standard paths put it, as Qt does.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
    }
    CRunSettingsFolder(const CRunSettingsFolder&) = delete;
    CRunSettingsFolder& operator=(const CRunSettingsFolder&) = delete;

private:
    QTemporaryDir m_folder;
};
