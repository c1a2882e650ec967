// The meter history file "wynhist.csv", and the writes that killed runs left for it.
#include "core/app/HistoryFile.h"
#include "core/app/InterruptedWrites.h"
#include "core/app/WriteJournal.h"
#include "core/platform/Clock.h"
#include "support/GoneProcess.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/UtilTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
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

    // Two writes on their way, as a killed run's journal holds them.
    static std::vector<sKeptWrite> Writes()
    {
        return {{"2041-01-02 03:04:05", "Nord-1", "erin", "K-Faktor (Kv_R1) neuer Wert: 1200 (vom USM nicht bestätigt)"},
                {"2041-01-02 03:04:06", "Nord;2", "", "Druck (Druck) neuer Wert: 41.5 (vom USM nicht bestätigt)"}};
    }

    static QStringList Journals()
    {
        return QDir(theApp.GetSettingsDir()).entryList({"wynhist.csv.writing*"}, QDir::Files);
    }

    // How often the history holds the entry's line.
    static qsizetype Held(const sKeptWrite& entry)
    {
        QFile file(theApp.GetHistoryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().count(HistoryLineBytes(entry)) : 0;
    }

    // A run killed with the writes on their way; when answer is given, the first was answered
    // and killed after its answer's line went into the history.
    static void KilledWhileWriting(const sKeptWrite* answer = nullptr)
    {
        const QString history = theApp.GetHistoryPath();
        const pid_t pid = fork();
        if (pid == 0) {
            CWriteJournal journal;
            std::vector<std::uint64_t> marks;
            for (const sKeptWrite& write : Writes())
                marks.push_back(journal.Begin(history, write));
            if (answer) {
                QString why;
                journal.Answer(marks.front(), *answer);
                AppendToHistory(history, HistoryLineBytes(*answer), &why);
            }
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(Journals().size(), 1);
    }
};

TEST_F(MeterHistoryTest, EntriesWriteAndReadBack)
{
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5)));
    theApp.AddHistoryEntry("M1", "Wert; neu");
    theApp.AddHistoryEntry("M;2", "zweiter");
    theApp.AddHistoryEntry("", "Login");
    Clock::Release();
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBFtime;usm;op;msg\n2026-12-14 08:30:05;M1;;\"Wert; neu\"\n"
                       "2026-12-14 08:30:05;\"M;2\";;zweiter\n2026-12-14 08:30:05;;;Login\n");
    std::vector<sUsmHistEntry> entries;
    ASSERT_TRUE(theApp.ReadHistory(entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].msg, "Wert; neu");
    EXPECT_EQ(entries[0].op, "");
    EXPECT_EQ(entries[1].usm, "M;2");
    EXPECT_EQ(entries[1].msg, "zweiter");
    EXPECT_EQ(entries[2].usm, "");
    EXPECT_EQ(entries[2].msg, "Login");

    // Deleted, the next entry starts the file with its header again.
    QFile::remove(Path("wynhist.csv"));
    EXPECT_FALSE(theApp.ReadHistory(entries));
    theApp.AddHistoryEntry("M1", "x");
    EXPECT_TRUE(Bytes().startsWith("\xEF\xBB\xBFtime;usm;op;msg\n"));
}

// Every field the history writes comes back as written, whatever it holds; the lines of a file
// written before read as they always did.
TEST_F(MeterHistoryTest, EveryFieldReadsBackAsWrittenAndOlderLinesAsBefore)
{
    const std::vector<sKeptWrite> written{
        {"2041-01-02 03:04:05", "R;1", "erin", "K-Faktor (Kv_R1) neuer Wert: 1200"},
        {"2041-01-02 03:04:05", "R1", "Anna \"A;B\"", "Wert \"neu\""},
        {"2041-01-02 03:04:05", "\"R\"", "x;", ";"},
        {"2041-01-02 03:04:05", ";;;", "\"\"", "\";\""},
        {"2041-01-02 03:04:05", "\"Q\"", "Bob", "Druck \"41\""},
        {"2041-01-02 03:04:05", "M1", "", QString(1500, u'x')},
    };
    for (const sKeptWrite& entry : written) {
        QString why;
        ASSERT_TRUE(AppendToHistory(Path("wynhist.csv"), HistoryLineBytes(entry), &why)) << why.toStdString();
    }
    // Lines of a file from before: a message's ';' written as '_', quotes as they were typed.
    QFile file(Path("wynhist.csv"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("2020-01-01 00:00:00;M1;Anna;Wert_ neu\n2020-01-01 00:00:00;\"M2\";\"Bob\";\"alt\"\n"
               "2020-01-01 00:00:00; M3 ;Bob;Wert: 1\r\n");
    file.close();
    std::vector<sUsmHistEntry> entries;
    ASSERT_TRUE(theApp.ReadHistory(entries));
    const std::vector<sKeptWrite> read{
        {"2020-01-01 00:00:00", "M1", "Anna", "Wert_ neu"},
        {"2020-01-01 00:00:00", "\"M2\"", "\"Bob\"", "\"alt\""},
        {"2020-01-01 00:00:00", "M3", "Bob", "Wert: 1"},
    };
    ASSERT_EQ(entries.size(), written.size() + read.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const sKeptWrite& want = i < written.size() ? written[i] : read[i - written.size()];
        SCOPED_TRACE(want.meter.toStdString() + " | " + want.op.toStdString());
        EXPECT_EQ(entries[i].time, want.time);
        EXPECT_EQ(entries[i].usm, want.meter);
        EXPECT_EQ(entries[i].op, want.op);
        EXPECT_EQ(entries[i].msg, want.line);
    }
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

// A journal beside a history that cannot take its writes stays, and the user is told which
// writes are not recorded and why; a later start whose history takes them records the rest,
// none twice.
struct sUntakingHistory
{
    const char* name;
    int recordedFirst; // how many of the writes the history takes
};

class MeterHistoryUntakingTest : public MeterHistoryTest, public ::testing::WithParamInterface<sUntakingHistory>
{
};

TEST_P(MeterHistoryUntakingTest, AJournalStaysUntilTheHistoryHoldsEachOfItsWrites)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    theApp.SetSettingsDir(disk.Path());
    const QString history = theApp.GetHistoryPath();
    const std::vector<sKeptWrite> writes = Writes();
    theApp.AddHistoryEntry("M1", "Login");
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting());
    if (std::string(GetParam().name) == "a folder in its place") {
        ASSERT_TRUE(QFile::rename(history, history + ".old"));
        ASSERT_TRUE(QDir().mkpath(history));
    } else {
        disk.Fill(GetParam().recordedFirst == 0 ? 0 : HistoryLineBytes(writes[0]).size());
    }

    const int first = GetParam().recordedFirst;
    const sInterruptedWrites taken = theApp.FinishInterruptedWrites();
    EXPECT_EQ(taken.recorded.size(), first);
    ASSERT_EQ(taken.kept.size(), 2 - first);
    EXPECT_EQ(taken.kept.back(), "Nord;2: Druck (Druck) neuer Wert: 41.5 (vom USM nicht bestätigt)");
    EXPECT_FALSE(taken.why.isEmpty());
    EXPECT_EQ(Journals().size(), 1);
    // The box says what is recorded and what is not, with the reason.
    QString text = Sprintf(LoadLangString(IDS_WRITES_KEPT), history, taken.why, taken.kept.join(u'\n'));
    if (first > 0)
        text = Sprintf(LoadLangString(IDS_WRITES_INTERRUPTED), taken.recorded.join(u'\n')) + "\n\n" + text;
    EXPECT_EQ(InterruptedWritesMessage(taken), text);
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();

    // The next start, with a history that takes them.
    disk.Free();
    if (QDir().rmdir(history)) {
        ASSERT_TRUE(QFile::rename(history + ".old", history));
    }
    const sInterruptedWrites next = theApp.FinishInterruptedWrites();
    EXPECT_EQ(next.recorded.size(), 2 - first);
    EXPECT_TRUE(next.kept.isEmpty());
    EXPECT_TRUE(Journals().isEmpty());
    for (const sKeptWrite& write : writes)
        EXPECT_EQ(Held(write), 1) << write.line.toStdString();
    EXPECT_TRUE(theApp.FinishInterruptedWrites().recorded.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Histories, MeterHistoryUntakingTest,
                         ::testing::Values(sUntakingHistory{"a full disk", 0},
                                           sUntakingHistory{"room for one line", 1},
                                           sUntakingHistory{"a folder in its place", 0}),
                         [](const ::testing::TestParamInfo<sUntakingHistory>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A run killed after an answered write's line went into the history, before the write left
// its journal: the next start records the write still on its way, and the answered one not
// again.
TEST_F(MeterHistoryTest, AnAnsweredWriteWhoseLineIsInTheHistoryIsNotRecordedAgain)
{
    const sKeptWrite answer{"2041-01-02 03:04:07", "Nord-1", "erin", "K-Faktor (Kv_R1) neuer Wert: 1200", true};
    ASSERT_NO_FATAL_FAILURE(KilledWhileWriting(&answer));
    const sInterruptedWrites taken = theApp.FinishInterruptedWrites();
    EXPECT_EQ(taken.recorded, QStringList{"Nord;2: Druck (Druck) neuer Wert: 41.5 (vom USM nicht bestätigt)"});
    EXPECT_TRUE(taken.kept.isEmpty());
    EXPECT_EQ(Held(answer), 1);
    EXPECT_EQ(Held(Writes()[0]), 0);
    EXPECT_EQ(Held(Writes()[1]), 1);
    EXPECT_TRUE(Journals().isEmpty());
}

// The meter's answer is kept before its line goes into the history: a run killed when the
// history did not take that line leaves the answer, which the next start writes, not the
// line of a write without an answer.
TEST_F(MeterHistoryTest, AnAnswerTheHistoryDidNotTakeIsWrittenAtTheNextStart)
{
    Clock::SetFixed(QDateTime(QDate(2041, 1, 2), QTime(3, 4, 5)));
    const QString history = theApp.GetHistoryPath();
    const std::uint64_t mark = theApp.BeginMeterWrite("Nord-1", "VwUg neuer Wert: 0.3 (vom USM nicht bestätigt)");
    ASSERT_TRUE(QDir().mkpath(history));
    // The box of the line that was not written comes before the write leaves the journal:
    // the journal as a kill then would leave it.
    m_boxes.onBox = [&history] {
        const QStringList journals = Journals();
        EXPECT_EQ(journals.size(), 1);
        EXPECT_TRUE(QFile::copy(QFileInfo(history).dir().filePath(journals.value(0)),
                                history + ".writing" + GoneProcessId() + "-0"));
        return IDOK;
    };
    theApp.EndMeterWrite(mark, "Nord-1", "VwUg neuer Wert: 0.3");
    Clock::Release();
    m_boxes.onBox = nullptr;
    ASSERT_EQ(m_boxes.texts.size(), 1);
    ASSERT_TRUE(QDir().rmdir(history));

    const sInterruptedWrites taken = theApp.FinishInterruptedWrites();
    EXPECT_TRUE(taken.recorded.isEmpty()) << taken.recorded.join(u'|').toStdString();
    EXPECT_TRUE(taken.kept.isEmpty());
    EXPECT_TRUE(Bytes().startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(Bytes().mid(3)), "time;usm;op;msg\n2041-01-02 03:04:05;Nord-1;;VwUg neuer Wert: 0.3\n");
}

} // namespace
