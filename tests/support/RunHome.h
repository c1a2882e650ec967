#pragma once
// A test program's run keeps its home apart from the user's: HOME and the standard folders
// (settings, data, caches, state, the runtime folder) point at a folder of this run, for the
// program's code, for Qt's own settings (the file dialogs' folders, places and columns), for
// the libraries that keep caches there by themselves (fontconfig, the browser engine, mesa)
// and for the programs a test starts. No test reads what an earlier run left there. A test
// program's main makes one before its application object, whose libraries read the folders
// as they start.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

class CRunHome
{
public:
    CRunHome()
    {
        const QString home = m_folder.path();
        const QString config = home + QStringLiteral("/.config");
        const QString runtime = home + QStringLiteral("/run");
        const QString data = home + QStringLiteral("/.local/share");
        // A desktop's home has its data folder: the trash is made in it, never with its parents.
        QDir().mkpath(data);
        // Qt takes a runtime folder only where its owner alone may enter it.
        QDir().mkdir(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    }
    CRunHome(const CRunHome&) = delete;
    CRunHome& operator=(const CRunHome&) = delete;

private:
    QTemporaryDir m_folder;
};
