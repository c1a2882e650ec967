#pragma once
// A lock file that programs take in turn: the site's, a shared file's around its save, Qt's of
// the settings file around an older program's write. It is made as new, kept locked for the
// system (flock) while it is held and removed when it is let go, and it names its owner in the
// lines Qt writes (core/util/OwnerlessLock.h), so that a program that takes it through Qt's
// QLockFile sees it held too.
//
// Its name is looked at before every try to take it: what stands there and is no lock file (a
// pipe, a link, a folder, a larger file) is a lock that cannot be taken, and says why. A lock
// whose owner is gone (a kill, a crash, a power cut) is taken over here, at the name just
// looked at: nothing else is opened for it. One that a living process holds is waited for, as
// long as the caller allows.
#include "core/util/ReadableFile.h"

#include <QString>

class CLockFile
{
public:
    explicit CLockFile(const QString& path);
    // Lets the lock go.
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // Takes the lock; while another process holds it, tries again for at most waitMs.
    bool TryLock(int waitMs = 0);
    bool IsLocked() const { return m_handle >= 0; }
    const QString& Path() const { return m_path; }

    // After a failed TryLock: whether another process holds the lock. Otherwise the lock
    // could not be taken at all, and Reason() says why.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }
    // Whether the lock's name leads to what is no lock file (a pipe, a link, a folder).
    bool IsRefused() const { return static_cast<bool>(m_refusal); }
    // Why the last TryLock could not take the lock (not for one held elsewhere), in the
    // program's language as it is now.
    QString Reason() const;
    // The same as the reason a save of the lock's file failed: for a refused lock, naming it.
    QString SaveFailure() const;

private:
    // How one try at the lock ended.
    enum class ETry
    {
        Taken,
        Held,   // a lock file is there, or was taken from under this try: another holder's
        Failed, // the system's reason in m_error
    };
    ETry TryOnce();

    QString m_path;
    // The open lock file while it is held.
    int m_handle = -1;
    sReadRefusal m_refusal;
    bool m_heldElsewhere = false;
    // The system's reason, as the failed creation or write of the lock file left it.
    int m_error = 0;
};
