#include "core/util/SharedFile.h"

#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QLockFile>
#include <cerrno>
#include <mutex>
#include <utility>

namespace {

// The other program's save holds the lock for milliseconds; one that holds it this long is
// stuck, and the save is reported as failed rather than waiting without end.
constexpr int SHARED_LOCK_WAIT_MS = 10000;

std::mutex g_waiterLock;
SharedLockWaiter g_waiter;

SharedLockWaiter Waiter()
{
    std::lock_guard guard(g_waiterLock);
    if (g_waiter)
        return g_waiter;
    return [](const QString&, const SharedLockAttempt& attempt, int timeoutMs) { attempt(timeoutMs); };
}

} // namespace

SharedLockWaiter SetSharedLockWaiter(SharedLockWaiter waiter)
{
    std::lock_guard guard(g_waiterLock);
    std::swap(g_waiter, waiter);
    return waiter;
}

QString SharedFileLockPath(const QString& path)
{
    return path + QStringLiteral(".shared.lock");
}

bool WriteSharedFile(const QString& path, CSharedFileChanges& changes, QString* error)
{
    if (!changes.HasChanges())
        return true;
    const QString lockPath = SharedFileLockPath(path);
    RemoveOwnerlessLock(lockPath);
    QLockFile lock(lockPath);
    // A lock whose process is gone is taken over at once; a living one's is waited for.
    lock.setStaleLockTime(0);
    // The system's reason, as the failed creation or write of the lock file left it.
    int reason = 0;
    const SharedLockAttempt attempt = [&lock, &reason](int waitMs) {
        errno = 0;
        if (lock.tryLock(waitMs))
            return true;
        reason = errno;
        return lock.error() != QLockFile::LockFailedError;
    };
    // A free lock is taken at once; the waiter comes in only while another program's save holds it.
    if (!attempt(0))
        Waiter()(path, attempt, SHARED_LOCK_WAIT_MS);
    if (!lock.isLocked()) {
        if (error)
            *error = lock.error() == QLockFile::LockFailedError ? Sprintf(LoadLangString(IDS_SHARED_FILE_LOCKED), lockPath)
                                                                : FileErrorText(reason != 0 ? reason : EIO);
        return false;
    }
    if (!changes.WriteInto(path, error))
        return false;
    changes.Written();
    return true;
}
