#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "support/MessageBoxCapture.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(File, ExistsWithWildcards)
{
    QTemporaryDir dir;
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
    EXPECT_EQ(GetFileModTime(dir.filePath("missing")), 0);
}

TEST(File, FoldersAndListing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(CreateFolderForFile(dir.filePath("a/b/c/file.txt")));
    EXPECT_TRUE(FolderExists(dir.filePath("a/b/c")));
    EXPECT_TRUE(CreateFolderForFile(dir.filePath("a/file.txt")));
    EXPECT_FALSE(CreateFolderForFile("file.txt"));
    WriteBytes(dir, "a/plain.txt", "x");
    QDir(dir.filePath("a")).mkdir(".hidden");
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
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 0, "*.pdf"), QString());
    EXPECT_EQ(total, 0);

    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 1, "doc.pdf"), dir.filePath("y/doc.pdf"));
    EXPECT_EQ(total, 1);

    total = best = 0;
    EXPECT_EQ(FindFileRecursive(total, best, bestFolder, dir.path(), 2, "doc.pdf"), dir.filePath("y/doc.pdf"));
    EXPECT_EQ(total, 2);

    total = best = 0;
    FindFileRecursive(total, best, bestFolder, dir.path(), 2, "*.pdf");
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
    EXPECT_TRUE(CheckFileNotOpen(dir.filePath("new.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("new.pdf")));
    EXPECT_TRUE(responder.texts.isEmpty());
}

TEST(File, CheckFileNotOpenAsksUntilCancel)
{
    // A folder in the file's place cannot be opened for writing, not even by root.
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.pdf");
    QDir(dir.path()).mkdir("locked.pdf");
    CMessageBoxCapture responder(IDCANCEL);
    responder.answers = {IDRETRY, IDRETRY, IDCANCEL};
    EXPECT_FALSE(CheckFileNotOpen(path));
    ASSERT_EQ(responder.texts.size(), 3);
    EXPECT_EQ(responder.types[0], MB_RETRYCANCEL | MB_ICONWARNING);
    EXPECT_TRUE(responder.texts[0].contains(path));
    EXPECT_TRUE(responder.texts[0].contains(QString::fromUtf8("geöffnet")));
    EXPECT_TRUE(FolderExists(path));
}

TEST(File, RecycleBin)
{
    QTemporaryDir dir;
    EXPECT_FALSE(DeleteToRecycleBin({dir.filePath("missing.txt")}));
    EXPECT_TRUE(DeleteToRecycleBin({}));
}
