#include "core/util/IniLeftovers.h"

#include "core/platform/Format.h"
#include "core/util/Ini.h"
#include "core/util/LangStrings.h"
#include "core/util/LockFile.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/SharedFile.h"
#include "core/util/SideNames.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

// A running write holds Qt's lock for a moment; a start does not wait longer for it.
constexpr int QT_LOCK_WAIT_MS = 2000;

} // namespace

QString QtSettingsLockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

bool FreeSideNameLock(const QString& side, QString* why)
{
    const QString lockPath = QtSettingsLockPath(side);
    if (const sReadRefusal refusal = CheckLockName(lockPath)) {
        if (why)
            *why = LockRefusalText(lockPath, refusal);
        return false;
    }
    struct stat info {};
    if (lstat(QFile::encodeName(lockPath).constData(), &info) != 0 || RemoveUnheldLock(lockPath))
        return true;
    if (why)
        *why = Sprintf(LoadLangString(IDS_SHARED_FILE_LOCKED), lockPath);
    return false;
}

void RemoveSettingsLeftovers(const QString& path)
{
    const QFileInfo file(path);
    for (const QStringView kind : {READ_SIDE_KIND, PROBE_SIDE_KIND, PREVIOUS_SIDE_KIND})
        RemoveGoneSideNames(file.path(), kind, file.fileName());
    // Qt's copies count only when the process that held the lock is gone, and only those
    // made after it took the lock: the lock is left behind by a kill during the write.
    const QString lockPath = QtSettingsLockPath(path);
    const QDateTime taken = QFileInfo(lockPath).lastModified();
    RemoveAbandonedLock(SharedFileLockPath(path));
    const bool abandoned = RemoveAbandonedLock(lockPath);
    CLockFile lock(lockPath);
    if (!abandoned || !lock.TryLock(QT_LOCK_WAIT_MS))
        return;
    const QRegularExpression qtCopy(u'^' + QRegularExpression::escape(file.fileName())
                                    + QStringLiteral(R"(\.[A-Za-z]{6}$)"));
    for (const QFileInfo& entry : file.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (qtCopy.match(entry.fileName()).hasMatch() && entry.lastModified() >= taken)
            QFile::remove(entry.filePath());
    }
}
