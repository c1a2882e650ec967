#include "core/util/SharedFile.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/LockFile.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/textids/FileSafetyTextIds.h"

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
    CLockFile lock(lockPath);
    const SharedLockAttempt attempt = [&lock](int waitMs) { return lock.TryLock(waitMs) || !lock.IsHeldElsewhere(); };
    // A free lock is taken at once; the waiter comes in only while another program's save holds it.
    if (!attempt(0))
        Waiter()(path, attempt, SHARED_LOCK_WAIT_MS);
    if (!lock.IsLocked()) {
        if (error)
            *error = lock.IsHeldElsewhere() ? Sprintf(LoadLangString(IDS_SHARED_FILE_LOCKED), lockPath) : lock.SaveFailure();
        return false;
    }
    if (!changes.WriteInto(path, error))
        return false;
    changes.Written();
    return true;
}
