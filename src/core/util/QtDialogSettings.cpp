#include "core/util/QtDialogSettings.h"

#include "core/platform/MessageBox.h"
#include "core/util/IniLeftovers.h"
#include "core/util/IniShape.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/ReadableFile.h"

#include <QStandardPaths>

QString QtDialogSettingsPath()
{
    // Qt's rule for the user's settings of an organisation without an application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/QtProject.conf");
}

QString QtDialogSettingsRefusal()
{
    // Qt reads the file after links; its lock names are looked at as the program's locks are.
    const QString path = QtDialogSettingsPath();
    if (const sReadRefusal refusal = CheckFileToRead(path, SETTINGS_FILE_MAX_BYTES);
        refusal && refusal.kind != EReadRefusal::Missing)
        return ReadRefusalMessage(path, refusal);
    for (const QString& lock : {QtSettingsLockPath(path), QtSettingsLockPath(path) + QStringLiteral(".rmlock")}) {
        if (const sReadRefusal refusal = CheckLockName(lock))
            return LockRefusalText(lock, refusal);
    }
    return {};
}

bool MayMakeQtDialog(QObject* owner)
{
    const QString refusal = QtDialogSettingsRefusal();
    if (refusal.isEmpty())
        return true;
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", refusal);
    return false;
}
