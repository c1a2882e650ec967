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
#include "support/NotAFile.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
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

// Another program still writes the file: what it gives beyond its size at the open refuses it,
// whatever its kind's limit would allow, and nothing read is taken for the file.
TEST(ReadableFile, AFileThatGrowsWhileItIsReadIsRefusedAsStillBeingWritten)
{
    QTemporaryDir dir;
    const QByteArray start(300 * 1024, 'x');
    const QString path = WriteBytes(dir, "copying.log.csv", start);
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    qint64 taken = 0;
    sReadRefusal refusal;
    // The other program appends while the first part is read.
    const bool read = ReadFileInParts(
        path, NO_FILE_SIZE_LIMIT,
        [&](QByteArrayView part) {
            if (taken == 0) {
                writer.write("more\n");
                writer.flush();
            }
            taken += part.size();
        },
        &refusal);
    EXPECT_FALSE(read);
    EXPECT_LE(taken, start.size());
    EXPECT_EQ(refusal.kind, EReadRefusal::Unreadable);
    EXPECT_EQ(refusal.cause, EUnreadCause::Grows);
    EXPECT_EQ(refusal.reason, LoadLangString(IDS_FILE_GROWS_WHILE_READ));

    // Once it is written whole, it reads.
    CReadableFile whole(path);
    ASSERT_TRUE(OpenFileToRead(whole, NO_FILE_SIZE_LIMIT, &refusal));
    EXPECT_EQ(whole.size(), start.size() + 5);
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

// Another process turns the name from a file into a pipe and back as fast as it can: every
// open that looked at the file may meet the pipe. Each door opens without waiting, and gives
// only the file: its open does not wait for the pipe's other end, and the file it opened is
// looked at again. A pipe with a reader stands for a device that takes what is written.
class CSwappedName
{
public:
    // path holds the file's bytes; the pipe waits beside it.
    CSwappedName(const QTemporaryDir& dir, const QByteArray& bytes)
        : m_path(WriteBytes(dir, "swapped", bytes)), m_spare(dir.filePath("spare"))
    {
        m_made = MakeNotAFile(eNotAFile::Fifo, m_spare);
    }
    ~CSwappedName() { Stop(); }

    bool IsMade() const { return m_made; }
    const QString& Path() const { return m_path; }
    // Where the pipe is once the swapping stopped.
    const QString& Pipe() const { return m_spare; }

    // Swaps until Stop, or for ms at most: a door that waits in the open of the pipe then
    // finds it beside the file, where a watch can give it its other end.
    void Start(int ms)
    {
        m_swapper = std::thread([this, ms] {
            const QByteArray a = QFile::encodeName(m_path), b = QFile::encodeName(m_spare);
            QElapsedTimer running;
            running.start();
            while (!m_stop && running.elapsed() < ms) {
                // Twice: the pipe is back beside the file whenever the loop stops.
                for (int i = 0; i < 2; ++i)
                    m_swaps += renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
            }
        });
    }
    int Swaps() const { return m_swaps; }
    void Stop()
    {
        m_stop = true;
        if (m_swapper.joinable())
            m_swapper.join();
    }

private:
    QString m_path, m_spare;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_swaps{0};
    std::thread m_swapper;
};

// Calls open on the swapped name until it met the pipe often enough (or the time is up);
// open gives the kind of what it opened (S_IFREG, S_IFIFO), 0 where it refused. Fails the
// test for every pipe it gave.
template <class Open>
void OpenWhileSwapped(CSwappedName& name, const char* what, Open open)
{
    constexpr int SWAP_MS = 2000;
    constexpr int CALLS = 20000;
    int calls = 0, files = 0, pipes = 0, refused = 0;
    name.Start(SWAP_MS);
    ReadWithin(what, SWAP_MS + REFUSAL_BOUND_MS, false, name.Pipe(), [&] {
        QElapsedTimer running;
        running.start();
        for (; calls < CALLS && running.elapsed() < SWAP_MS; ++calls) {
            const mode_t kind = open();
            files += kind == S_IFREG;
            pipes += kind == S_IFIFO;
            refused += kind == 0;
        }
        name.Stop();
    });
    name.Stop();
    // The case tests what it says: the name was swapped, and the doors met the pipe.
    ASSERT_GT(name.Swaps(), 0);
    EXPECT_EQ(pipes, 0) << "of " << calls << " opens";
    EXPECT_GT(files, 0) << "of " << calls << " opens";
    EXPECT_GT(refused, 0) << "of " << calls << " opens";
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
    OpenWhileSwapped(name, "reads of a name swapped with a pipe", [&]() -> mode_t {
        CReadableFile file(name.Path());
        if (!OpenFileToRead(file, NO_FILE_SIZE_LIMIT))
            return 0;
        // What a pipe without a writer gives is nothing.
        return file.data() == "regular\n" ? S_IFREG : S_IFIFO;
    });
}

TEST(SaveFile, AnAppendToANameSwappedBetweenAFileAndAPipeNeverWaitsNorWritesIntoThePipe)
{
    for (const bool pipeRead : {false, true}) {
        SCOPED_TRACE(pipeRead ? "the pipe has a reader" : "the pipe has no reader");
        QTemporaryDir dir;
        CSwappedName name(dir, "regular\n");
        ASSERT_TRUE(name.IsMade());
        // Without its reader the pipe's open for writing would wait; with one, it would take
        // the bytes.
        const int reader = pipeRead ? open(QFile::encodeName(name.Pipe()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, pipeRead);
        OpenWhileSwapped(name, "appends to a name swapped with a pipe", [&]() -> mode_t {
            QFile file(name.Path());
            return OpenFileToWrite(file, QIODevice::Append) ? KindOf(file.handle()) : 0;
        });
        if (reader >= 0)
            close(reader);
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
