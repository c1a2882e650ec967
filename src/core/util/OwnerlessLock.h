#pragma once
// Lock files (QLockFile) that a kill left without their owner. Qt writes the owner into the
// lock right after making the file and keeps the file locked for the system from the first
// moment it holds it: a lock without a readable owner that no process keeps locked is what a
// kill in between left. Qt takes such a lock for held until it is as old as the lock's stale
// time, and for ever when that is 0.
//
// A lock is looked at by its name before anything opens it, opened only as a regular file and
// without waiting, and read no further than a lock's few lines: Qt's own look would wait in
// its open for a pipe's writer or read a device without end.
#include "core/util/ReadableFile.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// A lock holds a few short lines: its owner's process id, program and host, and two ids.
inline constexpr qint64 LOCK_FILE_MAX_BYTES = 4096;

// What stands at the lock's name, looked at without opening it: nothing refused where nothing
// is there (the lock can be made) or a regular file of at most LOCK_FILE_MAX_BYTES. Anything
// else (a pipe, a link, a folder, a larger file) is a lock that cannot be taken. A name that
// cannot be looked at is no refusal here: the lock's own try fails with the system's reason.
sReadRefusal CheckLockName(const QString& lockPath);
// Why such a lock cannot be taken, in the program's language, without the lock's name.
QString LockRefusalReason(const sReadRefusal& refusal);
// The same as the reason a save of the lock's file failed, naming the lock.
QString LockRefusalText(const QString& lockPath, const sReadRefusal& refusal);

struct sLockOwner
{
    qint64 pid = 0;
    QString host;
};

// The owner the lock names, as Qt writes it; none where the lock is refused or names none.
std::optional<sLockOwner> LockOwner(const QString& lockPath);

// Removes the lock file when it names no owner and no process holds it; true when it went.
bool RemoveOwnerlessLock(const QString& lockPath);
