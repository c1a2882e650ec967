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
#include "support/GoneProcess.h"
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
        bool taken = true, removed = true;
        const auto took = ReadWithin(NotAFileName(kind), LOCK_REFUSAL_BOUND_MS, false, kind == eNotAFile::Fifo ? path : QString(), [&] {
            removed = RemoveAbandonedLock(path) || RemoveUnheldLock(path);
            taken = lock.TryLock(LOCK_WAIT_MS);
        });
        EXPECT_LT(took.count(), TimeBoundMs(LOCK_REFUSAL_BOUND_MS));
        EXPECT_FALSE(taken);
        EXPECT_FALSE(removed);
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
    EXPECT_FALSE(RemoveAbandonedLock(path) || RemoveUnheldLock(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Qt's own lock file, as another process holds it: waited for as long as asked, then told
// as held; once it is let go, taken. The system's lock that its holder keeps says it is held,
// whatever process it names.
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
    EXPECT_FALSE(RemoveAbandonedLock(path));
    EXPECT_FALSE(RemoveUnheldLock(path));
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
        const int held = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        EXPECT_FALSE(RemoveAbandonedLock(path));
        EXPECT_TRUE(QFileInfo::exists(path));
        close(held);
        EXPECT_TRUE(RemoveAbandonedLock(path));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // Qt's own lock of this process is no one's leftover.
    QLockFile qt(dir.filePath("qt.lock"));
    ASSERT_TRUE(qt.tryLock(0));
    EXPECT_FALSE(RemoveAbandonedLock(dir.filePath("qt.lock")));
    EXPECT_FALSE(RemoveUnheldLock(dir.filePath("qt.lock")));
}

// A lock that programs take through Qt's QLockFile as well: the one this program holds is
// held for Qt, naming this process as Qt names it, and the one Qt holds is held for this
// program; each is taken once the other lets it go, and goes with its holder.
TEST(LockFile, ALockIsHeldForQtsLockFileAndTheOtherWayRound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.lock");
    {
        CLockFile ours(path);
        ASSERT_TRUE(ours.TryLock(0));
        QLockFile qt(path);
        EXPECT_FALSE(qt.tryLock(0));
        EXPECT_EQ(qt.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host, program;
        ASSERT_TRUE(qt.getLockInfo(&pid, &host, &program));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        EXPECT_EQ(host, QSysInfo::machineHostName());
        EXPECT_EQ(program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    QLockFile qt(path);
    ASSERT_TRUE(qt.tryLock(0));
    CLockFile ours(path);
    EXPECT_FALSE(ours.TryLock(0));
    EXPECT_TRUE(ours.IsHeldElsewhere());
    qt.unlock();
    EXPECT_TRUE(ours.TryLock(0));
}

// A lock whose owner is gone, as a kill, a crash or a power cut leaves it, is taken over at
// once, also where what is no lock file stands at the name Qt's QLockFile would take for
// that ("<lock>.rmlock"): nothing opens that name, which stays as it was. A lock whose owner
// may still run (another machine's, or one naming this very process) is not taken.
TEST(LockFile, ALockWhoseOwnerIsGoneIsTakenOverAndNothingBesideItOpened)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const struct
    {
        const char* what;
        QByteArray lines;
        bool gone;
    } owners[] = {
        {"a process that is gone", GoneProcessId().toUtf8() + "\nquorvalent\n" + host + "\n", true},
        {"a process of an earlier boot", self + "\n" + program + "\n" + host + "\n" + QSysInfo::machineUniqueId() + "\nboot\n", true},
        {"an id another program has now", self + "\nquorvalent\n" + host + "\n", true},
        {"this process", self + "\n" + program + "\n" + host + "\n", false},
        {"a process of another machine", self + "\nquorvalent\nelsewhere\nmachine\n", false},
    };
    for (const auto& owner : owners) {
        for (const eNotAFile kind : kNotALock) {
            SCOPED_TRACE(std::string(owner.what) + ", " + NotAFileName(kind) + " beside it");
            QTemporaryDir dir;
            const QString path = WriteBytes(dir, "x.lock", owner.lines);
            const QString beside = RemovalLockOf(path);
            ASSERT_TRUE(MakeNotAFile(kind, beside));
            CLockFile lock(path);
            bool taken = !owner.gone;
            const auto took = ReadWithin(NotAFileName(kind), LOCK_REFUSAL_BOUND_MS, false, kind == eNotAFile::Fifo ? beside : QString(),
                                         [&] { taken = lock.TryLock(0); });
            EXPECT_LT(took.count(), TimeBoundMs(LOCK_REFUSAL_BOUND_MS));
            EXPECT_EQ(taken, owner.gone);
            EXPECT_EQ(lock.IsHeldElsewhere(), !owner.gone);
            EXPECT_TRUE(StillThereAsMade(kind, beside));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readLine().trimmed(), owner.gone ? self : owner.lines.left(owner.lines.indexOf('\n')));
        }
    }
}

// A shared file's save (the settings, the site list, the value lists, the plots) with what is
// no lock file at its lock's name, or beside a lock of a killed save where Qt would take it
// over, answers at once: the first fails, names the lock and says why, and the file is not
// written; the second takes the lock over, goes through and lets the lock go. What is no lock
// file stays as it was.
TEST(SharedFile, ASaveWhoseLockIsNoLockFileOrAGoneOwnersAnswersAtOnce)
{
    const QString suffix = QStringLiteral(".shared.lock");
    for (const sLockName& lock : kLockNames) {
        const QString name = QLatin1String(lock.name);
        if (!name.endsWith(suffix))
            continue;
        for (const eLockSpot spot : kLockSpots) {
            for (const eNotAFile kind : kNotALock) {
                SCOPED_TRACE(std::string(lock.what) + ", " + LockCaseName(spot, kind));
                const bool refused = spot == eLockSpot::OwnName;
                QTemporaryDir dir;
                const QString path = dir.filePath(name.chopped(suffix.size()));
                const QString lockPath = SharedFileLockPath(path);
                ASSERT_EQ(lockPath, dir.filePath(name));
                const QString made = MakeLockCase(spot, kind, lockPath);
                ASSERT_FALSE(made.isEmpty());
                CCountedChanges changes;
                QString error;
                bool saved = refused;
                ReadWithin(NotAFileName(kind), LOCK_REFUSAL_BOUND_MS, false, kind == eNotAFile::Fifo ? made : QString(),
                           [&] { saved = WriteSharedFile(path, changes, &error); });
                EXPECT_EQ(saved, !refused);
                EXPECT_EQ(changes.written, refused ? 0 : 1);
                if (refused) {
                    EXPECT_EQ(error, Sprintf(LoadLangString(IDS_LOCK_NOT_TAKEN), lockPath, LockReason(kind)));
                } else {
                    EXPECT_FALSE(QFileInfo::exists(lockPath));
                }
                EXPECT_TRUE(StillThereAsMade(kind, made));
            }
        }
    }
}

} // namespace
