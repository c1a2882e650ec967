#include "core/util/OwnerlessLock.h"

#include "core/platform/Format.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/SideNames.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QFile>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How the system's lock on an open lock file stands.
enum class ESystemLock
{
    Taken,  // this process took it: no other holds the file
    Held,   // another holder keeps it
    Unkept, // the file system keeps no such locks
};

ESystemLock TakeSystemLock(int handle)
{
    if (flock(handle, LOCK_EX | LOCK_NB) == 0)
        return ESystemLock::Taken;
    return errno == EWOULDBLOCK ? ESystemLock::Held : ESystemLock::Unkept;
}

// The lock at the name, open for reading, or -1: only a regular file, opened without waiting
// and without following a link.
int OpenLock(const QString& lockPath)
{
    if (CheckLockName(lockPath))
        return -1;
    const int handle = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return -1;
    if (CheckOpenFile(handle, LOCK_FILE_MAX_BYTES)) {
        close(handle);
        return -1;
    }
    return handle;
}

// The owner in the open lock: a process id on a whole first line, the program, the host and
// the two ids on the lines after it.
std::optional<sLockOwner> OwnerIn(int handle)
{
    char bytes[LOCK_FILE_MAX_BYTES];
    qint64 got = 0;
    while (got < LOCK_FILE_MAX_BYTES) {
        const ssize_t part = read(handle, bytes + got, static_cast<size_t>(LOCK_FILE_MAX_BYTES - got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        got += part;
    }
    const QList<QByteArray> lines = QByteArray(bytes, got).split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).toLongLong(&number);
    if (!number || pid <= 0 || lines.size() < 2)
        return std::nullopt;
    return sLockOwner{pid, QString::fromUtf8(lines.value(1)), QString::fromUtf8(lines.value(2)), lines.value(3),
                      lines.value(4)};
}

// The file name of the program that the process runs; empty where it cannot be told (the
// process is gone, or is another user's).
QString ProgramOf(qint64 pid)
{
    char path[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = readlink(link.constData(), path, sizeof path);
    if (length <= 0 || length == sizeof path)
        return {};
    QByteArray target(path, length);
    // A program replaced on the disk while it runs.
    const QByteArray deleted = " (deleted)";
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFile::decodeName(target.mid(target.lastIndexOf('/') + 1));
}

// Removes the open lock at the name once its system lock is taken, where abandoned says that
// its owner (none where it names none) lets it go.
template <class Abandoned>
bool RemoveLockWhere(const QString& lockPath, Abandoned abandoned)
{
    const int handle = OpenLock(lockPath);
    if (handle < 0)
        return false;
    const ESystemLock system = TakeSystemLock(handle);
    bool removed = false;
    if (system != ESystemLock::Held) {
        const std::optional<sLockOwner> owner = OwnerIn(handle);
        removed = abandoned(system, owner) && IsOpenFileAt(handle, lockPath)
                  && unlink(QFile::encodeName(lockPath).constData()) == 0;
    }
    close(handle);
    return removed;
}

} // namespace

sReadRefusal CheckLockName(const QString& lockPath)
{
    // A name that cannot be looked at (a folder on its way that is none, no permission) is left
    // to the lock's own try, which says the system's reason.
    const sReadRefusal refusal = CheckNameItself(lockPath, LOCK_FILE_MAX_BYTES);
    if (refusal.kind == EReadRefusal::Unreadable && refusal.cause == EUnreadCause::System)
        return {};
    return refusal;
}

QString LockRefusalReason(const sReadRefusal& refusal)
{
    if (refusal.kind == EReadRefusal::TooLarge)
        return Sprintf(LoadLangString(IDS_LOCK_TOO_LARGE), FileSizeText(refusal.size), FileSizeText(refusal.maxBytes));
    return ReadRefusalReason(refusal);
}

QString LockRefusalText(const QString& lockPath, const sReadRefusal& refusal)
{
    return Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, LockRefusalReason(refusal));
}

sLockOwner OwnLockOwner()
{
    const qint64 pid = getpid();
    return {pid, ProgramOf(pid), QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

QByteArray LockOwnerLines(const sLockOwner& owner)
{
    return QByteArray::number(owner.pid) + '\n' + QFile::encodeName(owner.program) + '\n' + owner.host.toUtf8() + '\n'
           + owner.machineId + '\n' + owner.bootId + '\n';
}

bool IsOwnerGone(const sLockOwner& owner)
{
    bool sameHost = owner.host.isEmpty() || owner.host == QSysInfo::machineHostName();
    if (const QByteArray machine = QSysInfo::machineUniqueId(); !owner.machineId.isEmpty() && !machine.isEmpty())
        sameHost = owner.machineId == machine;
    if (!sameHost)
        return false;
    if (!owner.bootId.isEmpty() && owner.bootId != QSysInfo::bootUniqueId())
        return true;
    return IsProcessGone(owner.pid) || ProgramOf(owner.pid) != owner.program;
}

bool RemoveAbandonedLock(const QString& lockPath)
{
    return RemoveLockWhere(lockPath, [](ESystemLock system, const std::optional<sLockOwner>& owner) {
        // Without the system's locks, a lock without its owner may be one that its holder has
        // only just made.
        if (!owner)
            return system == ESystemLock::Taken;
        return IsOwnerGone(*owner);
    });
}

bool RemoveUnheldLock(const QString& lockPath)
{
    return RemoveLockWhere(lockPath, [](ESystemLock, const std::optional<sLockOwner>&) { return true; });
}
