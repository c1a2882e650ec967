#pragma once
// Lock files whose owner is gone: what a kill, a crash or a power cut left, and what a kill
// left between the making of a lock and the writing of its owner. The holder of a lock (this
// program's, core/util/LockFile.h, and Qt's QLockFile alike) keeps the file locked for the
// system (flock) from the first moment it holds it, and writes its owner into it: a lock that
// no process keeps locked, and that names no owner or one that is gone, is no one's.
//
// A lock is looked at by its name before anything opens it, opened only as a regular file and
// without waiting, and read no further than a lock's few lines: Qt's own look would wait in
// its open for a pipe's writer or read a device without end, and Qt's takeover of a lock
// whose owner is gone opens a second lock beside it ("<lock>.rmlock") unlooked at.
#include "core/util/ReadableFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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

// A lock's owner, in the lines Qt writes: its process id, the file name of its program, its
// host's name, and the ids of its machine and of the machine's boot (the last two may be
// missing in the lock of an older holder).
struct sLockOwner
{
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
};

// This process, as the lock it holds names it.
sLockOwner OwnLockOwner();
// The lines of a lock that names the owner.
QByteArray LockOwnerLines(const sLockOwner& owner);

// Whether the owner is a process of this machine that is gone: of an earlier boot, or one
// whose id no process has now or another program has taken since. A holder on another machine
// is never gone here. Qt judges a lock by the same marks.
bool IsOwnerGone(const sLockOwner& owner);

// Removes the lock file when no process holds it and it names no owner or one that is gone;
// true when it went. Where the file system keeps no locks for the system, only a lock that
// names an owner that is gone goes.
bool RemoveAbandonedLock(const QString& lockPath);
// Removes the lock file when no process holds it, whoever it names; true when it went. For
// the lock of a name that only this process may take (a side name of its own,
// core/util/SideNames.h), which may name a process gone long since by the id this one has now.
bool RemoveUnheldLock(const QString& lockPath);
