#include "core/util/OwnerlessLock.h"

#include <QFileInfo>
#include <QLockFile>

bool RemoveOwnerlessLock(const QString& lockPath)
{
    QLockFile lock(lockPath);
    qint64 holder = 0;
    QString host, application;
    // Qt removes the file only while no process keeps it locked.
    return QFileInfo::exists(lockPath) && !lock.getLockInfo(&holder, &host, &application) && lock.removeStaleLockFile();
}
