#pragma once
// A lock file (QLockFile) whose name is looked at before every try to take it
// (core/util/OwnerlessLock.h): Qt opens a lock that is there to read its owner, and would
// wait in that open for a pipe's writer or read a device without end. A lock whose name leads
// to anything but a regular file of a lock's size is one that cannot be taken, and says why.
// A lock whose process is gone is taken over at once; one that a living process holds is
// waited for, as long as the caller allows.
#include "core/util/ReadableFile.h"

#include <QLockFile>
#include <QString>

class CLockFile
{
public:
    explicit CLockFile(const QString& path);

    // Takes the lock; while another process holds it, tries again for at most waitMs.
    bool TryLock(int waitMs = 0);
    bool IsLocked() const { return m_lock.isLocked(); }
    const QString& Path() const { return m_path; }

    // After a failed TryLock: whether another process holds the lock. Otherwise the lock
    // could not be taken at all, and Reason() says why.
    bool IsHeldElsewhere() const;
    // Whether the lock's name leads to what is no lock file (a pipe, a link, a folder).
    bool IsRefused() const { return static_cast<bool>(m_refusal); }
    // Why the last TryLock could not take the lock (not for one held elsewhere), in the
    // program's language as it is now.
    QString Reason() const;
    // The same as the reason a save of the lock's file failed: for a refused lock, naming it.
    QString SaveFailure() const;

private:
    QString m_path;
    QLockFile m_lock;
    sReadRefusal m_refusal;
    // The system's reason, as the failed creation or write of the lock file left it.
    int m_error = 0;
};
