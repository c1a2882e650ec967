#pragma once
// Files that two running programs of one user both write: the settings, the user's value
// lists and plot definitions, the site list. Neither writes over what the other saved. Every
// save of such a file goes one way: it takes the file's lock, reads the file as it is on the
// disk, puts in this program's own changes since it last read or wrote the file, writes the
// file whole and checks it, and only then lets go of the lock. What this program did not
// change keeps what the other one saved, and an option both changed the later save. A change
// of an entry (a user, a list, a site) goes in only where the file still holds
// the entry as the change found it (CSharedFileChanges::Fit): one that the other program
// changed, removed, renamed or added meanwhile keeps what the other one saved, and the change
// is left out and named.
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What another program did meanwhile to an entry that a change of this program started from.
enum class EMeanwhile
{
    None,
    Changed,
    Removed, // or renamed or moved: the entry is no longer where and what it was
    Added,   // the entry this program adds as new is there already
};

// How the entry went from what a change started from (nothing: missing) to what the file
// holds now.
template <class T>
EMeanwhile Meanwhile(const std::optional<T>& from, const std::optional<T>& now)
{
    if (from == now)
        return EMeanwhile::None;
    if (!now)
        return EMeanwhile::Removed;
    return from ? EMeanwhile::Changed : EMeanwhile::Added;
}

// A change of this program that a save left out, and what the other program did to its entry.
struct sLeftOutChange
{
    QString entry;
    EMeanwhile meanwhile = EMeanwhile::None;

    bool operator==(const sLeftOutChange&) const = default;
};

// The sentences that tell the user which changes a save left out, by what the other program
// did to their entries ("Ein anderes Quorvalent hat inzwischen geändert: a, b." ...).
QString LeftOutText(const QList<sLeftOutChange>& leftOut);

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

    // The changes that saves left out (Fit) since the last call, in the order they were met;
    // only those of entries that which takes, when given.
    QList<sLeftOutChange> TakeLeftOut(const std::function<bool(const QString& entry)>& which = {});

protected:
    // How a change fits the file as the save finds it under the lock.
    enum class EFit
    {
        Apply,   // the file holds every entry as the change found it: the change goes in
        Made,    // the file holds the change already (the other program made the same one)
        LeftOut, // the other program changed an entry meanwhile: it keeps what the other saved
    };
    // One entry of a change: from, as this program read it or last wrote it; to, as the change
    // makes it; now, as the file holds it (nothing: missing, or removed by the change).
    template <class T>
    struct sEntryState
    {
        QString entry;
        std::optional<T> from;
        std::optional<T> to;
        std::optional<T> now;
    };
    // Judges a change of one or more entries that go into the file together (a rename: the
    // old name removed and the new one added) or not at all. A change left out is kept for
    // TakeLeftOut, named by its first entry that the file no longer holds as it was.
    template <class T>
    EFit Fit(const std::vector<sEntryState<T>>& entries)
    {
        bool made = true;
        const sEntryState<T>* moved = nullptr;
        for (const sEntryState<T>& state : entries) {
            made = made && state.now == state.to;
            if (!moved && Meanwhile(state.from, state.now) != EMeanwhile::None)
                moved = &state;
        }
        if (!moved)
            return EFit::Apply;
        if (made)
            return EFit::Made;
        m_leftOut.append({moved->entry, Meanwhile(moved->from, moved->now)});
        return EFit::LeftOut;
    }
    template <class T>
    EFit Fit(const QString& entry, const std::optional<T>& from, const std::optional<T>& to, const std::optional<T>& now)
    {
        return Fit(std::vector<sEntryState<T>>{{entry, from, to, now}});
    }

private:
    QList<sLeftOutChange> m_leftOut;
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
// stopped the wait for it) or the write failed: the changes then stay for the next save. A
// lock that this program waited for in vain is not waited for again while the same holder
// still holds it: the save then fails at once.
bool WriteSharedFile(const QString& path, CSharedFileChanges& changes, QString* error = nullptr);
