#pragma once
// Points this process's native settings at folders of the test's own: CTest runs the
// cases side by side, and no case may read or change the user's real settings.
#include <QFile>
#include <QSettings>
#include <QString>

// The user scope goes to userFolder; the system scope (the machine-wide default
// language) to systemFolder when one is given.
inline void IsolateSettings(const QString& userFolder, const QString& systemFolder = {})
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userFolder);
    // The program finds its settings file where the standard paths put it, as Qt does.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolder));
    if (!systemFolder.isEmpty())
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, systemFolder);
}
