/*
 * Tests the file helpers against real files in temporary folders: lookup with wildcards, folder
 * creation and search, temporary names, the check before saving, renaming and deletion. Message
 * boxes are caught by CMessageBoxCapture, which supplies the answers and records what was asked,
 * so a test can also show that nothing was asked. Where a path may be a pipe, the call runs inside
 * ReadWithin, because opening a pipe can block until its other end is opened.
 */
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "support/MessageBoxCapture.h"
#include "support/NotAFile.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(File, ExistsWithWildcards)
{
    QTemporaryDir dir;
    // The brackets are part of the name: they must match literally, so report1.csv may not be
    // found through them.
    WriteBytes(dir, "report[1].csv", "x");
    WriteBytes(dir, "data.bin", "x");
    QDir(dir.path()).mkdir("sub");
    struct sCase
    {
        QString path;
        bool exists;
    } cases[] = {
        {dir.filePath("data.bin"), true},   {dir.filePath("*.bin"), true},  {dir.filePath("d?ta.*"), true},
        {dir.filePath("*.txt"), false},     {dir.filePath("report[1].csv"), true},
        {dir.filePath("report1.csv"), false}, {dir.filePath("su*"), true}, {dir.filePath("sub"), true},
        {"", false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
    EXPECT_TRUE(FolderExists(dir.filePath("sub")));
    EXPECT_FALSE(FolderExists(dir.filePath("data.bin")));
    EXPECT_GT(GetFileModTime(dir.filePath("data.bin")), 1600000000);
    // A missing file gives time 0 and no error value of its own.
    EXPECT_EQ(GetFileModTime(dir.filePath("missing")), 0);
}

TEST(File, FoldersAndListing)
{
    QTemporaryDir dir;
    // The last part of the path is taken as the file name, so only a/b/c is created. A folder that
    // already exists is a success, while a bare file name without a folder is a failure.
    EXPECT_TRUE(CreateFolderForFile(dir.filePath("a/b/c/file.txt")));
    EXPECT_TRUE(FolderExists(dir.filePath("a/b/c")));
    EXPECT_TRUE(CreateFolderForFile(dir.filePath("a/file.txt")));
    EXPECT_FALSE(CreateFolderForFile("file.txt"));
    WriteBytes(dir, "a/plain.txt", "x");
    QDir(dir.filePath("a")).mkdir(".hidden");
    // The list starts filled to show that subfolders are appended. Hidden folders are listed,
    // plain files are not.
    QStringList names{"kept"};
    ListSubfolders(dir.filePath("a"), names);
    EXPECT_EQ(names, QStringList({"kept", ".hidden", "b"}));
}

TEST(File, FindFileRecursiveCountsMatches)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath("x/deep");
    root.mkpath("y");
    WriteBytes(dir, "x/deep/doc.pdf", "1");
    WriteBytes(dir, "y/doc.pdf", "2");
    WriteBytes(dir, "y/other.pdf", "3");

    int total = 0, best = 0;
    QString bestFolder;
    // Depth 0 searches just the folder itself, which holds no PDF yet.
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 0, "*.pdf"), QString());
    EXPECT_EQ(total, 0);

    // Depth 1 reaches y but not x/deep, so one match is counted.
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 1, "doc.pdf"), dir.filePath("y/doc.pdf"));
    EXPECT_EQ(total, 1);

    // The counters are added to and not reset by the call, so the caller must zero them before
    // each new search.
    total = best = 0;
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 2, "doc.pdf"), dir.filePath("y/doc.pdf"));
    EXPECT_EQ(total, 2);

    total = best = 0;
    FindFileRecursive(total, best, bestFolder, dir.path(), 2, "*.pdf");
    // Three files match in all, two of them in y, so best is 2 and bestFolder names y.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(best, 2);
    EXPECT_EQ(bestFolder, dir.filePath("y"));

    // A match in the folder itself wins over matches below it.
    WriteBytes(dir, "doc.pdf", "0");
    total = best = 0;
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 2, "doc.pdf"), dir.filePath("doc.pdf"));
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, "", 2, "doc.pdf"), QString());
}

TEST(File, TempFileNamesAreNewAndPrivate)
{
    const QString first = MakeTempFileName("png");
    const QString second = MakeTempFileName("png");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(".png"));
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("png"));
    EXPECT_EQ(QFileInfo(first).size(), 0);
    EXPECT_EQ(QFileInfo(first).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // These files lie outside any QTemporaryDir, so the test has to remove them itself.
    QFile::remove(first);
    QFile::remove(second);
}

TEST(File, CheckFileNotOpenKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "report.pdf", "old contents");
    CMessageBoxCapture responder(IDCANCEL);
    EXPECT_TRUE(CheckFileNotOpen(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old contents");
    // A file that does not exist yet passes, and the check must not leave an empty one behind.
    EXPECT_TRUE(CheckFileNotOpen(dir.filePath("new.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("new.pdf")));
    EXPECT_TRUE(responder.texts.isEmpty());
}

TEST(File, CheckFileNotOpenAsksUntilCancel)
{
    // A file that may be read but not written (root, too, without its capabilities).
    QTemporaryDir dir;
    const QString path = WriteBytes(dir, "locked.pdf", "old contents");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    CMessageBoxCapture responder(IDCANCEL);
    // The answers are used in order: each retry leads to another attempt and another question, so
    // two retries and a cancel make three questions.
    responder.answers = {IDRETRY, IDRETRY, IDCANCEL};
    {
        // The override is limited to the check itself by this block.
        const CNoFileOverride noOverride;
        EXPECT_FALSE(CheckFileNotOpen(path));
    }
    ASSERT_EQ(responder.texts.size(), 3);
    EXPECT_EQ(responder.types[0], MB_RETRYCANCEL | MB_ICONWARNING);
    EXPECT_TRUE(responder.texts[0].contains(path));
    EXPECT_TRUE(responder.texts[0].contains(QString::fromUtf8("geöffnet")));
}

// What no save writes into is not opened at all: neither waited for (a pipe) nor taken for a
// file another program holds open. The writer refuses it with its reason.
TEST(File, CheckFileNotOpenLeavesWhatIsNoFileToTheWriter)
{
    QTemporaryDir dir;
    int n = 0;
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder}) {
        SCOPED_TRACE(NotAFileName(kind));
        const QString path = dir.filePath(QStringLiteral("report%1.pdf").arg(n++));
        ASSERT_TRUE(MakeNotAFile(kind, path));
        // Each kind gets a fresh capture, so a question asked for one cannot be hidden by another.
        CMessageBoxCapture responder(IDCANCEL);
        ReadWithin(NotAFileName(kind), 1000, false, kind == eNotAFile::Fifo ? path : QString(),
                   [&] { EXPECT_TRUE(CheckFileNotOpen(path)); });
        EXPECT_TRUE(responder.texts.isEmpty());
        // The path must still lead to what was put there, not to a regular file made by the check.
        EXPECT_TRUE(QFileInfo(path).isSymLink() || !QFileInfo(path).isFile());
    }
}

// A rename moves the name, never the file's bytes: a name that is taken is not replaced, and
// across file systems, where the system's rename fails, nothing is copied (Qt's rename would
// open and copy whatever the name leads to, and wait on a pipe).
namespace {

// A file that cannot be opened reads as empty, so comparing with known contents fails in that case
// too.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(File, RenameMovesTheNameOnly)
{
    QTemporaryDir dir;
    const QString taken = WriteBytes(dir, "taken.xml", "the other's");
    const QString mine = WriteBytes(dir, "mine.xml", "mine");
    EXPECT_FALSE(RenameFile(mine, taken));
    // errno has to be read straight after the failed rename, before another call can overwrite it.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadBytes(taken), "the other's");
    EXPECT_TRUE(RenameFile(mine, dir.filePath("new.xml")));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(ReadBytes(dir.filePath("new.xml")), "mine");

    QTemporaryDir other(QStringLiteral("/dev/shm/qv-rename-XXXXXX"));
    // The second half needs two file systems, which the device numbers prove. If they are equal or
    // cannot be read, the rest is skipped, while the checks above have already run.
    struct stat here {}, there {};
    if (!other.isValid() || stat(QFile::encodeName(dir.path()).constData(), &here) != 0
        || stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const QString file = dir.filePath("new.xml");
    // The failed rename must leave the source whole and no partial target behind.
    EXPECT_FALSE(RenameFile(file, other.filePath("new.xml")));
    EXPECT_EQ(ReadBytes(file), "mine");
    EXPECT_FALSE(QFileInfo::exists(other.filePath("new.xml")));
    const QString pipe = dir.filePath("pipe.xml");
    ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, pipe));
    // A copy would have to open the pipe and wait for a writer; the rename must fail without doing
    // so.
    ReadWithin("a pipe renamed into another file system", 1000, false, pipe,
               [&] { EXPECT_FALSE(RenameFile(pipe, other.filePath("pipe.xml"))); });
    EXPECT_FALSE(QFileInfo::exists(other.filePath("pipe.xml")));
}

TEST(File, RecycleBin)
{
    QTemporaryDir dir;
    // A missing file makes the deletion fail, but an empty list has nothing to delete and
    // succeeds.
    EXPECT_FALSE(DeleteToRecycleBin({dir.filePath("missing.txt")}));
    EXPECT_TRUE(DeleteToRecycleBin({}));
}
