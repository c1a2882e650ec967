#include "core/util/LockFile.h"

#include "core/util/ErrorText.h"
#include "core/util/OwnerlessLock.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>

namespace {

// While another process holds the lock, it is looked at again after this long: a save
// holds it for milliseconds.
constexpr int LOCK_RETRY_MS = 50;

} // namespace

CLockFile::CLockFile(const QString& path) : m_path(path), m_lock(path)
{
    m_lock.setStaleLockTime(0);
}

bool CLockFile::TryLock(int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_refusal = CheckLockName(m_path);
        if (m_refusal)
            return false;
        errno = 0;
        // Qt tries once: it does not sleep, and it reads only the regular file just looked at.
        if (m_lock.tryLock(0))
            return true;
        m_error = errno;
        const qint64 left = waitMs - waited.elapsed();
        if (m_lock.error() != QLockFile::LockFailedError || left <= 0)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, LOCK_RETRY_MS)));
    }
}

bool CLockFile::IsHeldElsewhere() const
{
    return !m_refusal && !m_lock.isLocked() && m_lock.error() == QLockFile::LockFailedError;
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
