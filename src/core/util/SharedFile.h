#pragma once
// Files that two running programs of one user both write: the settings, the user's value
// lists and plot definitions, the site list. Neither writes over what the other saved. Every
// save of such a file goes one way: it takes the file's lock, reads the file as it is on the
// disk, puts in this program's own changes since it last read or wrote the file, writes the
// file whole and checks it, and only then lets go of the lock. What this program did not
// change keeps what the other one saved; a value both changed keeps the later save.
#include <QString>
#include <functional>

// One program's changes to a shared file since it last read or wrote it. Each kind of file
// says what a change is and how it goes into the file.
class CSharedFileChanges
{
public:
    virtual ~CSharedFileChanges() = default;
    virtual bool HasChanges() const = 0;
    // Called under the file's lock: writes the file as the disk holds it now with these
    // changes put in and checks that the disk took them. False, with the reason when error
    // is given, when it did not; the file is then as it was before.
    virtual bool WriteInto(const QString& path, QString* error) = 0;
    // The changes are on the disk: from now on they are what this program last wrote.
    virtual void Written() = 0;
};

// The lock that a save of the file holds: "<file>.shared.lock" beside it.
QString SharedFileLockPath(const QString& path);

// One try at the lock that waits at most the milliseconds given: true once the wait is over,
// the lock taken or not to be had for another reason than the other program's save.
using SharedLockAttempt = std::function<bool(int waitMs)>;
// How a save waits while another program's save holds the lock: it tries (SharedLockAttempt)
// until a try ends the wait, the time-out has passed or the user stops waiting. Without one,
// a save waits on its thread; the windows put in one that keeps them answering.
using SharedLockWaiter = std::function<void(const QString& path, const SharedLockAttempt& attempt, int timeoutMs)>;
// Returns the waiter that was installed before.
SharedLockWaiter SetSharedLockWaiter(SharedLockWaiter waiter);

// Writes the changes into the file under its lock; true at once when there are none. False,
// with the reason in error when given, when the lock could not be had (also when the user
// stopped the wait for it) or the write failed: the changes then stay for the next save.
bool WriteSharedFile(const QString& path, CSharedFileChanges& changes, QString* error = nullptr);
