// The CSV recording file: line ends, code page, each line in the file at once, the raster.
#include "core/tables/recording/CsvRecordFile.h"

#include "core/platform/RuntimeLocale.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/NotAFile.h"
#include "support/SmallDisk.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CsvRecordFile, LinesEndWithCrLfInTheLanguagesCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older and longer content");
    }
    const struct
    {
        int language;
        QByteArray bytes;
    } cases[] = {{0, "\xb0" "C;\xe4\r\n"}, {2, "\xe6\r\n"}, {3, "\xb3\r\n"}};
    const QString texts[] = {QString::fromUtf8("°C;ä"), QString::fromUtf8("ж"), QString::fromUtf8("ł")};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SelectRuntimeLocale(cases[i].language);
        CCsvRecordFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_TRUE(file.WriteLine(texts[i]));
        // In the file as soon as it is written, while the recording goes on.
        EXPECT_EQ(ReadAll(path), cases[i].bytes) << cases[i].language;
        file.Close();
    }
    SelectRuntimeLocale(0);
    CCsvRecordFile closed;
    EXPECT_FALSE(closed.WriteLine("x"));
    EXPECT_FALSE(closed.Open(dir.filePath("missing/folder.csv")));
}

// A recording opens its file without waiting and only as a regular file it may write, and
// keeps the reason of a refusal for the user: a pipe without a reader would hold the open,
// one with a reader (standing for a device) would take the lines.
TEST(CsvRecordFile, AFileThatCannotBeWrittenIsRefusedAtOnceWithItsReason)
{
    const struct
    {
        const char* what;
        eNotAFile kind;
        bool pipeRead;
        QString reason;
    } cases[] = {
        {"a pipe without a reader", eNotAFile::Fifo, false, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {"a pipe with a reader", eNotAFile::Fifo, true, LoadLangString(IDS_NOT_A_REGULAR_FILE)},
        {"a folder", eNotAFile::Folder, false, FileErrorText(EISDIR)},
        {"a read-only file", eNotAFile::Unreadable, false, FileErrorText(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.csv");
        ASSERT_TRUE(MakeNotAFile(c.kind, path));
        // Readable, but not to be written.
        if (c.kind == eNotAFile::Unreadable) {
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
        }
        const int reader = c.pipeRead ? open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, c.pipeRead);
        CCsvRecordFile file;
        bool opened = true;
        ReadWithin(c.what, 1000, c.kind == eNotAFile::Unreadable, c.kind == eNotAFile::Fifo ? path : QString(),
                   [&] { opened = file.Open(path) && file.WriteLine("line"); });
        EXPECT_FALSE(opened);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetError(), c.reason);
        if (reader >= 0) {
            char got = 0;
            EXPECT_LE(read(reader, &got, 1), 0);
            close(reader);
        }
    }
}

// A link into the kernel's own files is refused before a line goes into it: /proc/self/comm
// would take the line as the program's name.
TEST(CsvRecordFile, AFileOfTheSystemIsRefusedThroughALink)
{
    const QByteArray name = ReadAll(QStringLiteral("/proc/self/comm"));
    ASSERT_FALSE(name.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/comm"), path));
    CCsvRecordFile file;
    EXPECT_FALSE(file.Open(path) && file.WriteLine("2026-12-18 04:50"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetError(), LoadLangString(IDS_SYSTEM_FILE));
    EXPECT_EQ(ReadAll(QStringLiteral("/proc/self/comm")), name);
}

class CsvRecordFileOnAFullDisk : public ::testing::TestWithParam<ESmallDisk>
{
};

// The line that meets the full disk is taken back whole, wherever it was cut: the file
// ends with the last whole line, and the reason is kept for the report.
TEST_P(CsvRecordFileOnAFullDisk, ALineThatMeetsItIsReportedAndTheFileEndsWithTheLineBefore)
{
    CSmallDisk disk(GetParam());
    QV_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.Path("r.csv");
    CCsvRecordFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.WriteLine("first"));
    // Room for a few lines and part of the next (a tmpfs: up to the end of the file's page).
    disk.Fill(100);
    QByteArray whole = "first\r\n";
    for (int line = 0; line < 1000; ++line) {
        const QString text = QStringLiteral("%1;403.01;12.5").arg(line);
        if (!file.WriteLine(text))
            break;
        whole += text.toLatin1() + "\r\n";
    }
    EXPECT_EQ(ReadAll(path), whole);
    EXPECT_EQ(file.GetError(), NoRoomText());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadAll(path), whole);
}

INSTANTIATE_TEST_SUITE_P(Disks, CsvRecordFileOnAFullDisk, EverySmallDisk(), SmallDiskName);

TEST(CsvRecordFile, LinesEveryRaster)
{
    std::vector<unsigned> lines;
    for (unsigned tick = 1; tick <= 60; ++tick) {
        if (CCsvRecordFile::IsLineDue(tick, 5))
            lines.push_back(tick);
    }
    EXPECT_EQ(lines, (std::vector<unsigned>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}));
    EXPECT_FALSE(CCsvRecordFile::IsLineDue(3, 0));
}

} // namespace
