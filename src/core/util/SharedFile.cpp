#include "core/util/SharedFile.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/LockFile.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/SharedSavesTextIds.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// The other program's save holds the lock for milliseconds; one that holds it this long is
// stuck, and the save is reported as failed rather than waiting without end.
constexpr int SHARED_LOCK_WAIT_MS = 10000;

std::mutex g_waiterLock;
SharedLockWaiter g_waiter;

// A lock as one holder holds it: Qt makes the lock file anew each time it is taken.
struct sLockHolding
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 madeNs = -1;

    bool operator==(const sLockHolding&) const = default;
};

// The holding at the lock's name; nothing when there is no lock file.
std::optional<sLockHolding> HoldingOf(const QString& lockPath)
{
    struct stat info{};
    if (stat(QFile::encodeName(lockPath).constData(), &info) != 0)
        return std::nullopt;
    return sLockHolding{info.st_dev, info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The holdings that a wait of this program ended without, by lock.
std::mutex g_vainLock;
QHash<QString, sLockHolding> g_waitedInVain;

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

QList<sLeftOutChange> CSharedFileChanges::TakeLeftOut(const std::function<bool(const QString& entry)>& which)
{
    QList<sLeftOutChange> taken;
    for (auto it = m_leftOut.begin(); it != m_leftOut.end();) {
        if (which && !which(it->entry)) {
            ++it;
            continue;
        }
        taken.append(*it);
        it = m_leftOut.erase(it);
    }
    return taken;
}

QString LeftOutText(const QList<sLeftOutChange>& leftOut)
{
    QStringList sentences;
    for (const auto& [meanwhile, textId] : {std::pair{EMeanwhile::Changed, IDS_CHANGED_MEANWHILE},
                                            std::pair{EMeanwhile::Removed, IDS_REMOVED_MEANWHILE},
                                            std::pair{EMeanwhile::Added, IDS_ADDED_MEANWHILE}}) {
        QStringList entries;
        for (const sLeftOutChange& change : leftOut) {
            if (change.meanwhile == meanwhile && !entries.contains(change.entry))
                entries << change.entry;
        }
        if (!entries.isEmpty())
            sentences << Sprintf(LoadLangString(textId), entries.join(QStringLiteral(", ")));
    }
    return sentences.join(u' ');
}

bool WriteSharedFile(const QString& path, CSharedFileChanges& changes, QString* error)
{
    if (!changes.HasChanges())
        return true;
    const QString lockPath = SharedFileLockPath(path);
    CLockFile lock(lockPath);
    const SharedLockAttempt attempt = [&lock](int waitMs) { return lock.TryLock(waitMs) || !lock.IsHeldElsewhere(); };
    // A free lock is taken at once; the waiter comes in only while another program's save holds
    // it, and not again for a holding that an earlier wait of this program ended without (the
    // user stopped it, it timed out, or the program is ending): that holder is stuck.
    if (!attempt(0)) {
        const std::optional<sLockHolding> holding = HoldingOf(lockPath);
        bool waitedInVain = false;
        {
            std::lock_guard guard(g_vainLock);
            waitedInVain = holding && g_waitedInVain.value(lockPath) == *holding;
        }
        if (!waitedInVain) {
            Waiter()(path, attempt, SHARED_LOCK_WAIT_MS);
            if (lock.IsHeldElsewhere() && holding && HoldingOf(lockPath) == holding) {
                std::lock_guard guard(g_vainLock);
                g_waitedInVain.insert(lockPath, *holding);
            }
        }
    }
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
