#include "core/util/LockFile.h"

#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/OwnerlessLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// While another process holds the lock, it is looked at again after this long: a save
// holds it for milliseconds.
constexpr int LOCK_RETRY_MS = 50;

bool WriteLockLines(int handle, const QByteArray& bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t part = write(handle, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0) {
            if (part == 0)
                errno = ENOSPC;
            return false;
        }
        written += part;
    }
    return true;
}

} // namespace

CLockFile::CLockFile(const QString& path) : m_path(path)
{
}

CLockFile::~CLockFile()
{
    if (m_handle < 0)
        return;
    // Removed while it is still locked: a process that looks at it meanwhile finds it held,
    // never one without its owner.
    if (IsOpenFileAt(m_handle, m_path))
        unlink(QFile::encodeName(m_path).constData());
    close(m_handle);
}

CLockFile::ETry CLockFile::TryOnce()
{
    const QByteArray name = QFile::encodeName(m_path);
    const int handle = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (handle < 0) {
        m_error = errno;
        return m_error == EEXIST ? ETry::Held : ETry::Failed;
    }
    // Locked for the system before it names its owner, as Qt's holder does: a look at it
    // meanwhile finds it held. Where the file system keeps no such locks, its making alone
    // holds it.
    if (flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Another process looks at it for a lock without its owner and will remove it.
        close(handle);
        return ETry::Held;
    }
    if (!WriteLockLines(handle, LockOwnerLines(OwnLockOwner()))) {
        m_error = errno;
        if (IsOpenFileAt(handle, m_path))
            unlink(name.constData());
        close(handle);
        return ETry::Failed;
    }
    // Taken for a lock without its owner and removed before it was locked: the name is free
    // again, or another's.
    if (!IsOpenFileAt(handle, m_path)) {
        close(handle);
        return ETry::Held;
    }
    m_handle = handle;
    return ETry::Taken;
}

bool CLockFile::TryLock(int waitMs)
{
    if (IsLocked())
        return true;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_heldElsewhere = false;
        m_error = 0;
        m_refusal = CheckLockName(m_path);
        if (m_refusal)
            return false;
        const ETry tried = TryOnce();
        if (tried == ETry::Taken)
            return true;
        if (tried == ETry::Failed)
            return false;
        // A lock that the name held when it was looked at: one whose owner is gone is taken over
        // at once; what took its place since is looked at again by the next try.
        if (RemoveAbandonedLock(m_path))
            continue;
        m_heldElsewhere = true;
        const qint64 left = waitMs - waited.elapsed();
        if (left <= 0)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, LOCK_RETRY_MS)));
    }
}

QString CLockFile::Reason() const
{
    if (m_refusal)
        return LockRefusalReason(m_refusal);
    return FileErrorText(m_error != 0 ? m_error : EIO);
}

QString CLockFile::SaveFailure() const
{
    return m_refusal ? LockRefusalText(m_path, m_refusal) : Reason();
}
