// The meter history file "wynhist.csv".
#include "core/platform/Clock.h"
#include "support/MeterTestSupport.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "support/NotAFile.h"
#include "support/SmallDisk.h"

namespace {

class MeterHistoryTest : public MeterTest
{
protected:
    QByteArray Bytes() const
    {
        QFile file(Path("wynhist.csv"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MeterHistoryTest, EntriesWriteAndReadBack)
{
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5)));
    theApp.AddHistoryEntry("M1", "Wert; neu");
    theApp.AddHistoryEntry("M;2", "zweiter");
    theApp.AddHistoryEntry("", "Login");
    Clock::Release();
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBFtime;usm;op;msg\n2026-12-14 08:30:05;M1;;Wert_ neu\n"
                       "2026-12-14 08:30:05;M;2;;zweiter\n2026-12-14 08:30:05;;;Login\n");
    std::vector<sUsmHistEntry> entries;
    ASSERT_TRUE(theApp.ReadHistory(entries));
    ASSERT_EQ(entries.size(), 2u); // the meter name with ';' makes five fields
    EXPECT_EQ(entries[0].msg, "Wert_ neu");
    EXPECT_EQ(entries[0].op, "");
    EXPECT_EQ(entries[1].usm, "");
    EXPECT_EQ(entries[1].msg, "Login");

    // Deleted, the next entry starts the file with its header again.
    QFile::remove(Path("wynhist.csv"));
    EXPECT_FALSE(theApp.ReadHistory(entries));
    theApp.AddHistoryEntry("M1", "x");
    EXPECT_TRUE(Bytes().startsWith("\xEF\xBB\xBFtime;usm;op;msg\n"));
}

TEST_F(MeterHistoryTest, AnOlderFileInTheUserDataFolderMovesToTheSettingsFolder)
{
    const QString userData = Path("docs");
    QDir().mkpath(userData);
    ASSERT_TRUE(theApp.SetUserDataDir(userData));
    QFile old(userData + "/wynhist.csv");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("time;usm;op;msg\n2020-01-01 00:00:00;M1;Anna;alt\nkaputt\n");
    old.close();
    std::vector<sUsmHistEntry> entries;
    ASSERT_TRUE(theApp.ReadHistory(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].op, "Anna");
    EXPECT_FALSE(QFile::exists(userData + "/wynhist.csv"));
    EXPECT_TRUE(QFile::exists(Path("wynhist.csv")));
}

TEST_F(MeterHistoryTest, AnEntryThatCannotBeWrittenIsReported)
{
    // A disk that is always full.
    ASSERT_TRUE(QFile::link("/dev/full", Path("wynhist.csv")));
    theApp.AddHistoryEntry("M1", "VwUg: 1 -> 2");
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Der Eintrag in die USM-Historie " + Path("wynhist.csv")))
        << m_boxes.texts[0].toStdString();
    // A folder in the file's place cannot be opened at all.
    QFile::remove(Path("wynhist.csv"));
    ASSERT_TRUE(QDir().mkpath(Path("wynhist.csv")));
    theApp.AddHistoryEntry("M1", "VwUg: 2 -> 3");
    EXPECT_EQ(m_boxes.texts.size(), 2);
}

// The history's append opens without waiting and writes only into a regular file: a pipe
// without a reader would hold its open, one with a reader (standing for a device) would take
// the entry.
TEST_F(MeterHistoryTest, AnEntryWhoseFileIsAPipeNeitherWaitsNorGoesIntoIt)
{
    const QString path = Path("wynhist.csv");
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "a pipe with a reader" : "a pipe without a reader");
        ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, path));
        const int reader = read ? open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        ASSERT_EQ(reader >= 0, read);
        m_boxes.texts.clear();
        ReadWithin("an entry into a pipe", 1000, false, path, [] { theApp.AddHistoryEntry("M1", "VwUg: 1 -> 2"); });
        EXPECT_EQ(m_boxes.texts, QStringList{Sprintf(LoadLangString(IDS_HISTORY_NOT_WRITTEN), path,
                                                     LoadLangString(IDS_NOT_A_REGULAR_FILE))});
        if (reader >= 0) {
            char got = 0;
            EXPECT_LE(::read(reader, &got, 1), 0);
            close(reader);
        }
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A disk with room for part of the entry: the system cuts the write short and Qt keeps no
// reason, but the box says why.
TEST_F(MeterHistoryTest, AnEntryThatMeetsAFullDiskSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    theApp.AddHistoryEntry("M1", "VwUg: 1 -> 2");
    ASSERT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    disk.Fill(10);
    theApp.AddHistoryEntry("M1", "VwUg: 2 -> 3");
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Der Eintrag in die USM-Historie " + disk.Path("wynhist.csv")))
        << m_boxes.texts[0].toStdString();
    EXPECT_TRUE(m_boxes.texts[0].contains(NoRoomText())) << m_boxes.texts[0].toStdString();
}

} // namespace
