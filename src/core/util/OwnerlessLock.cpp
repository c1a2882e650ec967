#include "core/util/OwnerlessLock.h"

#include "core/platform/Format.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileSafetyTextIds.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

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

// The owner in the open lock: a process id on a whole first line, the host on the third.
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
    return sLockOwner{pid, QString::fromUtf8(lines.value(2))};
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

std::optional<sLockOwner> LockOwner(const QString& lockPath)
{
    const int handle = OpenLock(lockPath);
    if (handle < 0)
        return std::nullopt;
    std::optional<sLockOwner> owner = OwnerIn(handle);
    close(handle);
    return owner;
}

bool RemoveOwnerlessLock(const QString& lockPath)
{
    const int handle = OpenLock(lockPath);
    if (handle < 0)
        return false;
    // The system's lock on the file is Qt's own sign that a process holds it.
    const bool removed = !OwnerIn(handle) && flock(handle, LOCK_EX | LOCK_NB) == 0 && IsOpenFileAt(handle, lockPath)
                         && unlink(QFile::encodeName(lockPath).constData()) == 0;
    close(handle);
    return removed;
}
