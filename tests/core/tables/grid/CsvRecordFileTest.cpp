// The CSV recording file: line ends, code page, each line in the file at once, the raster.
#include "core/tables/recording/CsvRecordFile.h"

#include "core/platform/RuntimeLocale.h"

#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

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
