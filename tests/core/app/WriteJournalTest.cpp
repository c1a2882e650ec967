// The journal of writes on their way: what a killed program left is taken once, in the order
// kept, with what was ended left out and what was answered with its answer's line; it goes
// only once the history holds it; a running program's journal is left alone, and an empty
// one only once its program is gone.
#include "core/app/WriteJournal.h"
#include "support/GoneProcess.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class WriteJournalTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString History() const { return m_dir.filePath("wynhist.csv"); }

    // The journals beside the history.
    QStringList Journals() const { return QDir(m_dir.path()).entryList({"wynhist.csv.writing*"}, QDir::Files); }

    // The writes handed; held tells whether the history took them.
    std::vector<sKeptWrite> Take(bool held = true) const
    {
        std::vector<sKeptWrite> taken;
        TakeInterruptedWrites(History(), [&taken, held](const std::vector<sKeptWrite>& writes) {
            taken = writes;
            return held;
        });
        return taken;
    }

    // A child process that keeps the writes, ends the first, answers the last when asked, and
    // is killed with the others on their way.
    int KilledWhileWriting(const std::vector<sKeptWrite>& writes, const sKeptWrite* answer = nullptr)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            CWriteJournal journal;
            std::vector<std::uint64_t> marks;
            for (const sKeptWrite& write : writes)
                marks.push_back(journal.Begin(History(), write));
            journal.End(marks.front());
            if (answer)
                journal.Answer(marks.back(), *answer);
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    QTemporaryDir m_dir;
};

TEST_F(WriteJournalTest, TheWritesOfAKilledProgramAreTakenOnceInTheOrderKept)
{
    const std::vector<sKeptWrite> writes = {
        {"2041-01-02 03:04:05", "Nord-1", "erin", "Druck (Druck): alter Wert: 40.000 neuer Wert: 41.5 (vom USM nicht bestätigt)"},
        {"2041-01-02 03:04:06", "Nord;2\tx", "", "K-Faktor (Kv_R1) Kennlinie neuer Wert: 1200 (vom USM nicht bestätigt)"},
        {"2041-01-02 03:04:07", "Süd 3", "Xov Experte", "Messstelle (Messstelle): geändert\n%0A (vom USM nicht bestätigt)"},
    };
    const int status = KilledWhileWriting(writes);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_EQ(Journals().size(), 1);

    const std::vector<sKeptWrite> taken = Take();
    ASSERT_EQ(taken.size(), 2u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].time, writes[i + 1].time);
        EXPECT_EQ(taken[i].meter, writes[i + 1].meter);
        EXPECT_EQ(taken[i].op, writes[i + 1].op);
        EXPECT_EQ(taken[i].line, writes[i + 1].line);
    }
    EXPECT_TRUE(Journals().isEmpty());
    EXPECT_TRUE(Take().empty());
}

// Two killed programs' journals: the writes of both are handed at once; while the history
// does not hold them, both journals stay and are handed again; an answered write comes with
// its answer's line.
TEST_F(WriteJournalTest, JournalsStayUntilTheHistoryHoldsTheirWrites)
{
    const sKeptWrite answer{"2041-01-02 03:04:09", "Nord-1", "erin", "Druck (Druck) neuer Wert: 41.5", true};
    ASSERT_TRUE(WIFSIGNALED(KilledWhileWriting({{"t", "M1", "", "eins"}, {"t", "M1", "", "zwei"}})));
    ASSERT_TRUE(WIFSIGNALED(KilledWhileWriting(
        {{"t", "M2", "", "drei"}, {"t", "M2", "", "vier"}, {"2041-01-02 03:04:08", "Nord-1", "erin", "fünf"}}, &answer)));
    ASSERT_EQ(Journals().size(), 2);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the history holds them" : "the history does not take them");
        const std::vector<sKeptWrite> taken = Take(held);
        QStringList lines;
        for (const sKeptWrite& write : taken)
            lines << write.line;
        // Each journal's in the order kept; the journals in the order of their names.
        EXPECT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines.contains("zwei") && lines.indexOf("vier") + 1 == lines.indexOf(answer.line))
            << lines.join(u'|').toStdString();
        const qsizetype at = lines.indexOf(answer.line);
        ASSERT_GE(at, 0) << lines.join(u'|').toStdString();
        const sKeptWrite& answered = taken[static_cast<std::size_t>(at)];
        EXPECT_TRUE(answered.answered);
        EXPECT_EQ(answered.time, answer.time);
        EXPECT_EQ(answered.op, answer.op);
        EXPECT_EQ(Journals().size(), held ? 0 : 2);
    }
}

TEST_F(WriteJournalTest, ARunningProgramsJournalIsLeftAloneAndGoesWithIt)
{
    {
        CWriteJournal journal;
        const std::uint64_t first = journal.Begin(History(), {"t", "M1", "", "eins"});
        const std::uint64_t second = journal.Begin(History(), {"t", "M1", "", "zwei"});
        ASSERT_NE(first, 0u);
        ASSERT_NE(second, 0u);
        // Another start while this program writes: its locked journal is not taken.
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(Journals().size(), 1);
        journal.End(first);
        journal.End(second);
        // Nothing on its way: the journal is empty, and still this program's.
        EXPECT_TRUE(Take().empty());
        ASSERT_EQ(Journals().size(), 1);
        QFile file(m_dir.filePath(Journals().first()));
        EXPECT_EQ(file.size(), 0);
    }
    // An ordinary end with nothing on its way leaves nothing.
    EXPECT_TRUE(Journals().isEmpty());

    // One that ends with a write still on its way leaves it for the next start.
    {
        CWriteJournal journal;
        journal.Begin(History(), {"t", "M1", "", "offen"});
    }
    const std::vector<sKeptWrite> taken = Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].line, "offen");
}

// A journal that cannot be written keeps its writes for their answers all the same.
TEST_F(WriteJournalTest, AWriteTheFileCannotTakeIsKeptForItsAnswer)
{
    CWriteJournal journal;
    const QString nowhere = m_dir.filePath("gone/wynhist.csv");
    const std::uint64_t mark = journal.Begin(nowhere, {"t", "M1", "erin", "eins"});
    ASSERT_NE(mark, 0u);
    ASSERT_TRUE(journal.Kept(mark));
    EXPECT_EQ(journal.Kept(mark)->op, "erin");
    journal.End(mark);
    EXPECT_EQ(journal.Kept(mark), nullptr);
}

// A journal is made empty and locked a moment later: an empty one unlocked is left while its
// program may still run, and goes once that program is gone.
TEST_F(WriteJournalTest, AnEmptyJournalGoesOnlyWithItsProgram)
{
    const QString running = History() + ".writing" + QString::number(getpid()) + "-999";
    const QString gone = History() + ".writing" + GoneProcessId() + "-0";
    for (const QString& path : {running, gone}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_FALSE(QFile::exists(gone));
}

} // namespace
