// The one check before every read of a file the program did not write itself, and its
// counterpart before every save: only a regular file (after links) is read, within its
// kind's limit, and only a regular file the program can read is written over or replaced.
// Pipes made in the test's folder stand in for devices: no test may write through a link
// to a real device, also when the check it tests is gone.
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/textids/UtilTextIds.h"
#include "support/NotAFile.h"
#include "UtilTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    QFile file(path);
    sReadRefusal refusal;
    ASSERT_TRUE(OpenFileToRead(file, 5, &refusal));
    EXPECT_FALSE(refusal);
    EXPECT_EQ(file.size(), 5);
    EXPECT_EQ(file.readAll(), "12345");

    QFile again(path);
    ASSERT_FALSE(OpenFileToRead(again, 4, &refusal));
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(refusal.kind, EReadRefusal::TooLarge);
    EXPECT_EQ(refusal.size, 5);
    EXPECT_EQ(refusal.maxBytes, 4);

    // Through a link to it, too.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.txt")));
    QFile linked(dir.filePath("link.txt"));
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
        QFile file(path);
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
