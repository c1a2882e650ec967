// The locks the program takes: a name is looked at before anything opens it, and what is no
// lock file (a pipe, a link to a device, a folder) is a lock that cannot be taken, said with
// its reason at once. It is never waited for, never read, never removed.
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/LockFile.h"
#include "core/util/OwnerlessLock.h"
#include "core/util/SharedFile.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "support/NotAFile.h"
#include "UtilTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LOCK_REFUSAL_BOUND_MS = 1000;
// Long enough that a lock waited for would show.
constexpr int LOCK_WAIT_MS = 5000;

QString LockReason(eNotAFile kind)
{
    return kind == eNotAFile::Folder ? FileErrorText(EISDIR) : LoadLangString(IDS_NOT_A_REGULAR_FILE);
}

// Whether what was made at the name is still there as it was made.
bool StillThereAsMade(eNotAFile kind, const QString& path)
{
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case eNotAFile::Fifo: return S_ISFIFO(info.st_mode);
    case eNotAFile::DevZeroLink:
    case eNotAFile::EndlessLink: return S_ISLNK(info.st_mode);
    case eNotAFile::Folder: return S_ISDIR(info.st_mode);
    case eNotAFile::Unreadable: return S_ISREG(info.st_mode);
    }
    return false;
}

// A save's changes that count whether they were put into the file.
class CCountedChanges : public CSharedFileChanges
{
public:
    bool HasChanges() const override { return true; }
    bool WriteInto(const QString&, QString*) override
    {
        ++written;
        return true;
    }
    void Written() override {}
    int written = 0;
};

TEST(LockFile, WhatIsNoLockFileIsALockThatCannotBeTakenAndSaysWhy)
{
    for (const eNotAFile kind : kNotALock) {
        SCOPED_TRACE(NotAFileName(kind));
        QTemporaryDir dir;
        const QString path = dir.filePath("x.lock");
        ASSERT_TRUE(MakeNotAFile(kind, path));
        CLockFile lock(path);
        bool taken = true, removed = true, owned = true;
        const auto took = ReadWithin(NotAFileName(kind), LOCK_REFUSAL_BOUND_MS, false, kind == eNotAFile::Fifo ? path : QString(), [&] {
            removed = RemoveOwnerlessLock(path);
            owned = LockOwner(path).has_value();
            taken = lock.TryLock(LOCK_WAIT_MS);
        });
        EXPECT_LT(took.count(), TimeBoundMs(LOCK_REFUSAL_BOUND_MS));
        EXPECT_FALSE(taken);
        EXPECT_FALSE(removed);
        EXPECT_FALSE(owned);
        EXPECT_TRUE(lock.IsRefused());
        EXPECT_FALSE(lock.IsHeldElsewhere());
        EXPECT_EQ(lock.Reason(), LockReason(kind));
        EXPECT_EQ(lock.SaveFailure(), Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), path, LockReason(kind)));
        EXPECT_TRUE(StillThereAsMade(kind, path));
    }
}

TEST(LockFile, ALockLargerThanALockIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "x.lock", QByteArray(LOCK_FILE_MAX_BYTES + 1, '7'));
    CLockFile lock(path);
    EXPECT_FALSE(lock.TryLock(0));
    EXPECT_TRUE(lock.IsRefused());
    EXPECT_EQ(lock.Reason(), Sprintf(LoadLangString(IDS_LOCK_TOO_LARGE), FileSizeText(LOCK_FILE_MAX_BYTES + 1),
                                     FileSizeText(LOCK_FILE_MAX_BYTES)));
    EXPECT_FALSE(RemoveOwnerlessLock(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Qt's own lock file, as another process holds it: waited for as long as asked, then told
// as held; once it is let go, taken.
TEST(LockFile, ALockAnotherProcessHoldsIsWaitedForAndTakenOnceLetGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.lock");
    // The owner's lines as Qt writes them, of a living process (the test's parent), and the
    // system's lock on the file that Qt's holder keeps.
    WriteBytes(dir, "x.lock",
               QByteArray::number(getppid()) + "\nsh\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const int held = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const std::optional<sLockOwner> owner = LockOwner(path);
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->pid, getppid());
    EXPECT_EQ(owner->host, QSysInfo::machineHostName());
    EXPECT_FALSE(RemoveOwnerlessLock(path));
    CLockFile lock(path);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(lock.TryLock(200));
    EXPECT_GE(waited.elapsed(), 200);
    EXPECT_TRUE(lock.IsHeldElsewhere());
    EXPECT_FALSE(lock.IsRefused());
    close(held);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(lock.TryLock(0));
    EXPECT_TRUE(lock.IsLocked());
}

// A kill between Qt's making of its lock and its writing of the owner leaves a lock that
// names no one; one that no process keeps locked goes, one that a process holds stays.
TEST(LockFile, AnOwnerlessLockGoesOnlyWhereNoProcessHoldsIt)
{
    QTemporaryDir dir;
    for (const QByteArray& cut : {QByteArray(), QByteArray("12")}) {
        const QString path = WriteBytes(dir, "x.lock", cut);
        EXPECT_FALSE(LockOwner(path).has_value());
        const int held = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        EXPECT_FALSE(RemoveOwnerlessLock(path));
        EXPECT_TRUE(QFileInfo::exists(path));
        close(held);
        EXPECT_TRUE(RemoveOwnerlessLock(path));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // Qt's own lock of this process is no one's leftover.
    QLockFile qt(dir.filePath("qt.lock"));
    ASSERT_TRUE(qt.tryLock(0));
    EXPECT_FALSE(RemoveOwnerlessLock(dir.filePath("qt.lock")));
    const std::optional<sLockOwner> owner = LockOwner(dir.filePath("qt.lock"));
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->pid, QCoreApplication::applicationPid());
}

// A shared file's save (the settings, the site list, the value lists, the plots) with its
// lock's name taken by what is no lock file fails at once, names the lock and says why; the
// file is not written.
TEST(SharedFile, ASaveWhoseLockIsNoLockFileFailsAtOnceWithTheReason)
{
    const QString suffix = QStringLiteral(".shared.lock");
    for (const sLockName& lock : kLockNames) {
        const QString name = QLatin1String(lock.name);
        if (!name.endsWith(suffix))
            continue;
        for (const eNotAFile kind : kNotALock) {
            SCOPED_TRACE(std::string(lock.what) + ", " + NotAFileName(kind));
            QTemporaryDir dir;
            const QString path = dir.filePath(name.chopped(suffix.size()));
            const QString lockPath = SharedFileLockPath(path);
            ASSERT_EQ(lockPath, dir.filePath(name));
            ASSERT_TRUE(MakeNotAFile(kind, lockPath));
            CCountedChanges changes;
            QString error;
            bool saved = true;
            ReadWithin(NotAFileName(kind), LOCK_REFUSAL_BOUND_MS, false, kind == eNotAFile::Fifo ? lockPath : QString(),
                       [&] { saved = WriteSharedFile(path, changes, &error); });
            EXPECT_FALSE(saved);
            EXPECT_EQ(changes.written, 0);
            EXPECT_EQ(error, Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, LockReason(kind)));
            EXPECT_TRUE(StillThereAsMade(kind, lockPath));
        }
    }
}

} // namespace
