// The one check before every read of a file the program did not write itself, and its
// counterpart before every save: only a regular file (after links) is read, within its
// kind's limit, and only a regular file the program can read is written over or replaced.
// Pipes made in the test's folder stand in for devices: no test may write through a link
// to a real device, also when the check it tests is gone.
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/FileSizeLimit.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/UtilTextIds.h"
#include "support/DoorStepHook.h"
#include "support/NotAFile.h"
#include "support/QtPrinters.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int REFUSAL_BOUND_MS = 1000;

bool IsFifo(const QString& path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList NamesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ReadableFile, ARegularFileWithinItsLimitIsOpenedAndALargerOneRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "a.txt", "12345");
    CReadableFile file(path);
    sReadRefusal refusal;
    ASSERT_TRUE(OpenFileToRead(file, 5, &refusal));
    EXPECT_FALSE(refusal);
    EXPECT_EQ(file.size(), 5);
    EXPECT_EQ(file.readAll(), "12345");

    CReadableFile again(path);
    ASSERT_FALSE(OpenFileToRead(again, 4, &refusal));
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(refusal.kind, EReadRefusal::TooLarge);
    EXPECT_EQ(refusal.size, 5);
    EXPECT_EQ(refusal.maxBytes, 4);

    // Through a link to it, too.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.txt")));
    CReadableFile linked(dir.filePath("link.txt"));
    ASSERT_TRUE(OpenFileToRead(linked, 5));
    EXPECT_EQ(linked.readAll(), "12345");

    EXPECT_EQ(CheckFileToRead(dir.filePath("missing.txt"), 5).kind, EReadRefusal::Missing);
}

TEST(ReadableFile, WhatIsNoFileToReadIsRefusedAtOnceWithItsReason)
{
    const struct
    {
        eNotAFile kind;
        QString reason;
    } cases[] = {
        {eNotAFile::Fifo, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {eNotAFile::DevZeroLink, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {eNotAFile::Folder, FileErrorText(EISDIR)},
        {eNotAFile::Unreadable, FileErrorText(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NotAFileName(c.kind));
        QTemporaryDir dir;
        const QString path = dir.filePath("x");
        ASSERT_TRUE(MakeNotAFile(c.kind, path));
        CReadableFile file(path);
        sReadRefusal refusal;
        bool opened = true;
        ReadWithin(NotAFileName(c.kind), REFUSAL_BOUND_MS, c.kind == eNotAFile::Unreadable,
                   c.kind == eNotAFile::Fifo ? path : QString(),
                   [&] { opened = OpenFileToRead(file, NO_FILE_SIZE_LIMIT, &refusal); });
        EXPECT_FALSE(opened);
        EXPECT_EQ(refusal.kind, EReadRefusal::Unreadable);
        EXPECT_EQ(refusal.reason, c.reason);
        EXPECT_EQ(ReadRefusalMessage(path, refusal), Sprintf(LoadLangString(IDS_FILE_NOT_READ), path, c.reason));
    }
}

// A file whose size says 0 may still give bytes (the system's own files, some network and
// FUSE file systems): what it gives is read up to its kind's limit, and no further.
TEST(ReadableFile, AFileWhoseSizeSaysNothingIsReadUpToItsLimitAndNoFurther)
{
    constexpr qint64 LIMIT = 4 * 1024 * 1024;
    QTemporaryDir dir;
    const QString endless = dir.filePath("endless");
    ASSERT_TRUE(MakeNotAFile(eNotAFile::EndlessLink, endless));
    CReadableFile file(endless);
    sReadRefusal refusal;
    bool opened = true;
    ReadWithin(NotAFileName(eNotAFile::EndlessLink), REFUSAL_BOUND_MS, REFUSAL_MEMORY_BYTES, false, {},
               [&] { opened = OpenFileToRead(file, LIMIT, &refusal); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(refusal.kind, EReadRefusal::TooLarge);
    EXPECT_EQ(refusal.size, -1);
    EXPECT_EQ(refusal.maxBytes, LIMIT);
    EXPECT_EQ(ReadRefusalMessage(endless, refusal),
              Sprintf(LoadLangString(IDS_FILE_GIVES_TOO_MUCH), endless, FileSizeText(LIMIT)));

    // The process's own status: its size says 0, and it ends.
    CReadableFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(OpenFileToRead(status, LIMIT));
    EXPECT_TRUE(status.readAll().startsWith("Name:"));

    // The digest, which reads in parts, stops at its own limit too.
    qint64 taken = 0;
    EXPECT_FALSE(ReadFileInParts(endless, LIMIT, [&taken](QByteArrayView part) { taken += part.size(); }, &refusal));
    EXPECT_EQ(refusal.kind, EReadRefusal::TooLarge);
    EXPECT_LE(taken, LIMIT);
}

// Another program changes the file while it is read: it refuses the file whatever its kind's
// limit would allow, and nothing read is taken for the file. Each case is one that a single
// check of the door catches: the size looked at after each part (growth refused at the part
// that shows it, before the rest is read), what a read gives past the size at the open
// (where the size tells nothing of it), and the end before that size.
TEST(ReadableFile, AFileThatChangesWhileItIsReadIsRefused)
{
    enum class eChange { Appended, AppendedAndCutBack, Cut };
    const struct
    {
        const char* what;
        eChange change;
        EUnreadCause cause;
        int textId;
    } cases[] = {
        {"appended to while a part is read", eChange::Appended, EUnreadCause::Grows, IDS_FILE_GROWS_WHILE_READ},
        {"appended to after its last part and cut back to its size after the read that gave more",
         eChange::AppendedAndCutBack, EUnreadCause::Grows, IDS_FILE_GROWS_WHILE_READ},
        {"cut to a third while a part is read", eChange::Cut, EUnreadCause::Shrinks, IDS_FILE_SHRINKS_WHILE_READ},
    };
    // Not a whole number of the door's parts.
    const QByteArray start(300 * 1024 + 7, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = WriteBytes(dir, "copying.log.csv", start);
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::ReadWrite | QIODevice::Append));
        qint64 taken = 0, first = 0;
        bool cutBack = false;
        // The other program's act, after the first part or the last one: the reader takes its
        // parts in between the door's reads.
        const auto take = [&](QByteArrayView part) {
            taken += part.size();
            if (first == 0)
                first = part.size();
            const bool last = taken == start.size();
            if (c.change == eChange::Appended && taken == part.size()) {
                writer.write("more\n");
                writer.flush();
            } else if (c.change == eChange::AppendedAndCutBack && last) {
                writer.write("more\n");
                writer.flush();
                cutBack = true;
            } else if (c.change == eChange::Cut && taken == part.size()) {
                writer.resize(start.size() / 3);
            }
        };
        const CDoorStepHook hook([&](EDoorStep step) {
            if (step == EDoorStep::PartRead && cutBack) {
                writer.resize(start.size());
                cutBack = false;
            }
        });
        sReadRefusal refusal;
        EXPECT_FALSE(ReadFileInParts(path, NO_FILE_SIZE_LIMIT, take, &refusal));
        EXPECT_EQ(refusal.kind, EReadRefusal::Unreadable);
        EXPECT_EQ(refusal.cause, c.cause);
        EXPECT_EQ(refusal.reason, LoadLangString(c.textId));
        // Growth is refused at the part after which it showed, before more is read.
        if (c.change == eChange::Appended) {
            EXPECT_EQ(taken, first);
        } else {
            EXPECT_LE(taken, start.size());
        }
    }

    // Once it is written whole, it reads.
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "copied.log.csv", start);
    CReadableFile whole(path);
    ASSERT_TRUE(OpenFileToRead(whole, NO_FILE_SIZE_LIMIT));
    EXPECT_EQ(whole.size(), start.size());
}

// A text file's line is no longer than a line of its kind: one of a megabyte and more is
// refused before a reader converts it, which would take several times its size.
TEST(ReadableFile, ATextFileWithALineLongerThanALinesLimitIsRefused)
{
    QTemporaryDir dir;
    const QByteArray longest(TEXT_LINE_MAX_BYTES, 'x');
    const QString fits = WriteBytes(dir, "fits.csv", "head\r\n" + longest + "\r\nlast");
    CReadableFile file(fits);
    sReadRefusal refusal;
    // The CR before the line feed counts to the line.
    EXPECT_FALSE(OpenTextFileToRead(file, NO_FILE_SIZE_LIMIT, &refusal));
    EXPECT_EQ(refusal.kind, EReadRefusal::TooLarge);
    EXPECT_EQ(refusal.line, 2);
    EXPECT_EQ(ReadRefusalMessage(fits, refusal),
              Sprintf(LoadLangString(IDS_FILE_LINE_TOO_LONG), fits, 2, FileSizeText(TEXT_LINE_MAX_BYTES)));
    const QString endsLong = WriteBytes(dir, "last.csv", "head\n" + longest.left(TEXT_LINE_MAX_BYTES - 1) + "\n" + longest + "x");
    CReadableFile last(endsLong);
    EXPECT_FALSE(OpenTextFileToRead(last, NO_FILE_SIZE_LIMIT, &refusal));
    EXPECT_EQ(refusal.line, 3);

    const QString within = WriteBytes(dir, "within.csv", "head\n" + longest + "\nlast");
    CReadableFile text(within);
    ASSERT_TRUE(OpenTextFileToRead(text, NO_FILE_SIZE_LIMIT, &refusal));
    // A file of no text kind has no lines to limit.
    CReadableFile binary(endsLong);
    EXPECT_TRUE(OpenFileToRead(binary, NO_FILE_SIZE_LIMIT));
}

// A name read from the system with bytes that are not UTF-8 holds a character in their place,
// and names nothing when it is written back: it is said so, not taken for a missing file.
TEST(ReadableFile, ANameWhoseBytesAreNotUtf8IsSaidToBeUnusable)
{
    QTemporaryDir dir;
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xE9.csv";
    const int made = open(latin1.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    close(made);
    const QString path = QFile::decodeName(latin1);
    ASSERT_TRUE(path.contains(QChar(QChar::ReplacementCharacter)));
    CReadableFile file(path);
    sReadRefusal refusal;
    EXPECT_FALSE(OpenFileToRead(file, NO_FILE_SIZE_LIMIT, &refusal));
    EXPECT_EQ(refusal.kind, EReadRefusal::Unreadable);
    EXPECT_EQ(refusal.reason, LoadLangString(IDS_FILE_NAME_NOT_UTF8));
    // In a folder of such a name too, where the name of the file itself is a plain one.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xFC";
    ASSERT_EQ(mkdir(folder.constData(), 0700), 0);
    EXPECT_EQ(CheckFileToRead(QFile::decodeName(folder) + "/plain.csv", 10).reason, LoadLangString(IDS_FILE_NAME_NOT_UTF8));

    // A name that holds that very character is read, and a missing file in a folder so named
    // is missing.
    const QString named = WriteBytes(dir, QStringLiteral("a\uFFFDb"), "x");
    CReadableFile there(named);
    EXPECT_TRUE(OpenFileToRead(there, 10));
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("e\uFFFD"))));
    EXPECT_EQ(CheckFileToRead(dir.filePath(QStringLiteral("e\uFFFD/first.conf")), 10).kind, EReadRefusal::Missing);
    // Qt cannot name them either to remove them.
    unlink(latin1.constData());
    rmdir(folder.constData());
}

// Another process turns the name from a file into a pipe between a door's look at it and its
// open: the test makes the swap happen at that moment (the door's step hook), every other
// open. Each door opens without waiting, and gives only the file: its open does not wait for
// the pipe's other end, and the file it opened is looked at again. A pipe with a reader
// stands for a device that takes what is written.
class CSwappedName
{
public:
    // path holds the file's bytes; the pipe waits beside it.
    CSwappedName(const QTemporaryDir& dir, const QByteArray& bytes)
        : m_path(WriteBytes(dir, "swapped", bytes)), m_spare(dir.filePath("spare"))
    {
        m_made = MakeNotAFile(eNotAFile::Fifo, m_spare);
    }

    bool IsMade() const { return m_made; }
    const QString& Path() const { return m_path; }
    // Where the pipe is while the file is at the path.
    const QString& Pipe() const { return m_spare; }

    // The file and the pipe trade their names.
    bool Swap() const
    {
        return renameat2(AT_FDCWD, QFile::encodeName(m_path).constData(), AT_FDCWD,
                         QFile::encodeName(m_spare).constData(), RENAME_EXCHANGE)
               == 0;
    }

private:
    QString m_path, m_spare;
    bool m_made = false;
};

// What an open through a door gave: the kind of what it opened (S_IFREG, S_IFIFO), or 0 and
// why it refused.
struct sOpened
{
    mode_t kind = 0;
    QString refusal;
};

// Calls open on the name, swapping it with the pipe between the door's look and its open at
// every other call, at the look that comes right before the door's open (the lookth of the
// call: a write looks through a read's check first). Each open swapped must be refused, for
// the reason given (the look at the open file: "not a regular file", where the open itself
// did not refuse already), each other give the file.
template <class Open>
void OpenWhileSwapped(CSwappedName& name, const char* what, int look, const QString& reason, Open open)
{
    constexpr int CALLS = 20;
    int files = 0, pipes = 0, swaps = 0;
    QStringList refusals;
    bool swapping = false;
    int looks = 0;
    const CDoorStepHook hook([&](EDoorStep step) {
        if (swapping && step == EDoorStep::Looked && ++looks == look)
            swaps += name.Swap();
    });
    ReadWithin(what, REFUSAL_BOUND_MS, false, name.Pipe(), [&] {
        for (int call = 0; call < CALLS; ++call) {
            swapping = call % 2 == 1;
            looks = 0;
            const int before = swaps;
            const sOpened opened = open();
            // The file back at its name.
            if (swaps > before)
                name.Swap();
            files += opened.kind == S_IFREG;
            pipes += opened.kind == S_IFIFO;
            if (opened.kind == 0)
                refusals << opened.refusal;
        }
    });
    // The case tests what it says: the name was swapped at every other open.
    ASSERT_EQ(swaps, CALLS / 2);
    EXPECT_EQ(pipes, 0) << "of " << CALLS << " opens";
    EXPECT_EQ(files, CALLS / 2) << "of " << CALLS << " opens";
    EXPECT_EQ(refusals, QStringList(CALLS / 2, reason));
}

mode_t KindOf(int handle)
{
    struct stat info {};
    return fstat(handle, &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST(ReadableFile, ANameSwappedBetweenAFileAndAPipeNeverWaitsNorGivesThePipe)
{
    QTemporaryDir dir;
    CSwappedName name(dir, "regular\n");
    ASSERT_TRUE(name.IsMade());
    OpenWhileSwapped(name, "reads of a name swapped with a pipe", 1, LoadLangString(IDS_NOT_A_REGULAR_FILE), [&] {
        CReadableFile file(name.Path());
        sReadRefusal refusal;
        if (!OpenFileToRead(file, NO_FILE_SIZE_LIMIT, &refusal))
            return sOpened{0, refusal.reason};
        // What a pipe without a writer gives is nothing.
        return sOpened{static_cast<mode_t>(file.data() == "regular\n" ? S_IFREG : S_IFIFO), {}};
    });
}

// The appends of the history and the writes of a CSV recording into a name swapped with a
// pipe: without its reader the pipe's open for writing would wait; with one, it would take
// the bytes.
TEST(SaveFile, AWriteIntoANameSwappedBetweenAFileAndAPipeNeverWaitsNorWritesIntoThePipe)
{
    for (const QIODevice::OpenMode mode : {QIODeviceBase::OpenMode(QIODevice::Append),
                                           QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered}) {
        for (const bool pipeRead : {false, true}) {
            SCOPED_TRACE(std::string(mode.testFlag(QIODevice::Append) ? "append" : "write anew")
                         + (pipeRead ? ", the pipe has a reader" : ", the pipe has no reader"));
            QTemporaryDir dir;
            CSwappedName name(dir, "regular\n");
            ASSERT_TRUE(name.IsMade());
            const int reader = pipeRead ? open(QFile::encodeName(name.Pipe()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
            ASSERT_EQ(reader >= 0, pipeRead);
            const QString reason = pipeRead ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(ENXIO);
            OpenWhileSwapped(name, "writes into a name swapped with a pipe", 2, reason, [&] {
                QFile file(name.Path());
                QString refusal;
                if (!OpenFileToWrite(file, mode, &refusal))
                    return sOpened{0, refusal};
                return sOpened{KindOf(file.handle()), {}};
            });
            if (reader >= 0)
                close(reader);
        }
    }
}

// What a save may not write into is refused before the open, whatever the open would do:
// a file the program cannot read, though it may write it.
TEST(SaveFile, AnAppendToAFileTheProgramCannotReadIsRefusedBeforeItsOpen)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "history.csv", "kept\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    QString reason;
    bool opened = true;
    ReadWithin("a file without read permission", REFUSAL_BOUND_MS, true, {}, [&] {
        ASSERT_TRUE(ReadRefusedHere(path));
        QFile file(path);
        opened = OpenFileToWrite(file, QIODevice::Append, &reason);
    });
    EXPECT_FALSE(opened);
    EXPECT_EQ(reason, FileErrorText(EACCES));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(BytesOf(path), "kept\n");
}

// A save through a link to what is no regular file would rename its new file over the
// link's target: a device in the case of a link to one.
TEST(SaveFile, NothingButARegularFileIsWrittenOverOrReplaced)
{
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::Folder}) {
        for (const bool throughLink : {false, true}) {
            SCOPED_TRACE(std::string(NotAFileName(kind)) + (throughLink ? ", through a link" : ""));
            QTemporaryDir dir;
            const QString target = dir.filePath("target");
            ASSERT_TRUE(MakeNotAFile(kind, target));
            const QString path = throughLink ? dir.filePath("link") : target;
            if (throughLink) {
                ASSERT_TRUE(QFile::link(target, path));
            }
            const QStringList before = NamesIn(dir);
            QString error;
            ReadWithin(NotAFileName(kind), REFUSAL_BOUND_MS, false, {},
                       [&] { EXPECT_FALSE(SaveWholeFile(path, "new", &error)); });
            EXPECT_EQ(error, kind == eNotAFile::Fifo ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(EISDIR));
            EXPECT_EQ(NamesIn(dir), before);
            EXPECT_EQ(IsFifo(target), kind == eNotAFile::Fifo);
            EXPECT_EQ(QFileInfo(path).isSymLink(), throughLink);

            // An append or a recording neither waits for a pipe's reader nor writes into it.
            QFile file(path);
            bool opened = true;
            ReadWithin(NotAFileName(kind), REFUSAL_BOUND_MS, false, {},
                       [&] { opened = OpenFileToWrite(file, QIODevice::Append, &error); });
            EXPECT_FALSE(opened);
            EXPECT_EQ(NamesIn(dir), before);
        }
    }
}

// Root could read it; the program, run by its owner, could not: what it holds never came
// into the program, which has no business replacing it.
TEST(SaveFile, AFileTheProgramCouldNotReadIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.conf");
    ASSERT_TRUE(MakeNotAFile(eNotAFile::Unreadable, path, "kept\n"));
    QString error;
    bool saved = true;
    ReadWithin("a file without read permission", REFUSAL_BOUND_MS, true, {}, [&] {
        ASSERT_TRUE(ReadRefusedHere(path));
        saved = SaveWholeFile(path, "defaults\n", &error);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, FileErrorText(EACCES));
    EXPECT_EQ(BytesOf(path), "kept\n");
    EXPECT_EQ(NamesIn(dir), QStringList{"settings.conf"});
}

// What takes the file's place while the new one is written is not replaced either.
TEST(SaveFile, APipeThatTookTheFilesPlaceMeanwhileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "points.csv", "old");
    QSaveFile file(path);
    ASSERT_TRUE(OpenSaveFile(file));
    ASSERT_EQ(file.write("new"), 3);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, path));
    QString error;
    EXPECT_FALSE(CommitSaveFile(file, &error));
    EXPECT_EQ(error, LoadLangString(IDS_NOT_A_REGULAR_FILE));
    EXPECT_TRUE(IsFifo(path));
    EXPECT_EQ(NamesIn(dir), QStringList{"points.csv"});
}

} // namespace
