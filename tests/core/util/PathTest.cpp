/*
 * Checks the path helpers, which split, judge and repair names as plain text, against tables of
 * inputs and expected results. Each row goes through all functions of its test, with its input as
 * the trace, so a failure names the row. Whole paths are tried in a temporary folder instead,
 * because the verdict there depends on whether the parent folder exists.
 */
#include "core/util/PathUtils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Path, Splitting)
{
    // Only a dot after the last slash starts an extension, and the last such dot counts:
    // "/data/a.b.txt" gives "txt" and the title "a.b", while "dir.x/name" has none.
    struct sCase
    {
        const char16_t* path;
        const char16_t *extension, *name, *title, *withoutExtension, *folder;
    } cases[] = {
        {u"/data/a.b.txt", u"txt", u"a.b.txt", u"a.b", u"/data/a.b", u"/data"},
        {u"name", u"", u"name", u"name", u"name", u""},
        {u"dir.x/name", u"", u"name", u"name", u"dir.x/name", u"dir.x"},
        {u"/data/file.csv", u"csv", u"file.csv", u"file", u"/data/file", u"/data"},
        {u"/file.txt", u"txt", u"file.txt", u"file", u"/file", u"/"},
        {u"/a/b/", u"", u"", u"", u"/a/b/", u"/a/b"},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        EXPECT_EQ(GetFileExtension(c.path), QString::fromUtf16(c.extension));
        EXPECT_EQ(GetFileNameOfPath(c.path), QString::fromUtf16(c.name));
        EXPECT_EQ(GetFileTitleOfPath(c.path), QString::fromUtf16(c.title));
        EXPECT_EQ(GetPathWithoutExtension(c.path), QString::fromUtf16(c.withoutExtension));
        EXPECT_EQ(GetFolderOfPath(c.path), QString::fromUtf16(c.folder));
    }
}

TEST(Path, FileNames)
{
    struct sCase
    {
        QString name;
        bool valid;
        QString made;
    } cases[] = {
        {"", false, ""},
        {"a:b", false, "a_b"},
        {"a_b", true, "a_b"},
        {"A/B:C", false, "A_B_C"},
        {"\"*?<>|\\", false, "_______"},
        {"..", false, "__"},
        {".", false, "_"},
        {"...x", true, "...x"},
        {QString("a") + QChar(0) + "b", false, "a_b"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(IsValidFileName(c.name), c.valid);
        EXPECT_EQ(MakeValidFileName(c.name), c.made);
        // A repaired name must pass the check itself; empty input is the exception, as it stays
        // empty and therefore invalid.
        EXPECT_TRUE(IsValidFileName(MakeValidFileName(c.name)) || c.name.isEmpty());
    }
}

TEST(Path, FilePaths)
{
    QTemporaryDir dir;
    EXPECT_FALSE(IsValidFilePath(u"file.txt"));
    EXPECT_FALSE(IsValidFilePath(dir.path() + "/"));
    // The file need not exist, only its folder.
    EXPECT_TRUE(IsValidFilePath(dir.path() + "/file.txt"));
    EXPECT_FALSE(IsValidFilePath(dir.path() + "/missing/file.txt"));
    EXPECT_FALSE(IsValidFilePath(dir.path() + "/a:b.txt"));

    QString path = "/a/b/";
    RemoveTrailingBackslash(path);
    EXPECT_EQ(path, "/a/b");
    // Without a slash at the end the call changes nothing.
    RemoveTrailingBackslash(path);
    EXPECT_EQ(path, "/a/b");
}
