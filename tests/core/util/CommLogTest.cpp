/*
 * Tests the communication log and the queue of user messages, both shared by the whole process.
 * The fixture therefore empties them around each test, and the entries are read with CommLogMutex
 * held.
 */
#include "core/util/CommLog.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class CommLogTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearCommLogAndQueue(); }
    void TearDown() override { ClearCommLogAndQueue(); }

    static std::vector<QString> Texts()
    {
        // Copies the texts under the lock, so the result stays valid after the lock is released.
        std::lock_guard guard(CommLogMutex());
        std::vector<QString> texts;
        for (const sLog& e : CommLogEntries())
            texts.push_back(e.source + ": " + e.text);
        return texts;
    }
};

TEST_F(CommLogTest, RepeatedTextOfASourceIsLoggedOnce)
{
    for (int i = 0; i < 5; ++i)
        CommLog("M1", u"timeout %d", 3);
    CommLog("M2", u"timeout %d", 3);
    // A different text from M1 lets its earlier text be logged again afterwards, and the line
    // break becomes a space.
    CommLog("M1", u"crc\nerror");
    CommLog("M1", u"timeout %d", 3);
    const std::vector<QString> expected{"M1: timeout 3", "M2: timeout 3", "M1: crc error", "M1: timeout 3"};
    EXPECT_EQ(expected, Texts());
}

TEST_F(CommLogTest, BoundedAndRepeatsStillSignalRemovals)
{
    for (int i = 0; i < 101; ++i)
        CommLog("M1", u"entry %d", i);
    {
        std::lock_guard guard(CommLogMutex());
        // Trimming comes before adding, so the log can hold 101 entries until the next call.
        EXPECT_EQ(101u, CommLogEntries().size());
        EXPECT_TRUE(TakeCommLogChanged());
    }
    CommLog("M1", u"entry %d", 100); // repeated, but the oldest goes first
    std::lock_guard guard(CommLogMutex());
    EXPECT_EQ(100u, CommLogEntries().size());
    EXPECT_EQ(QString("entry 1"), CommLogEntries().front().text);
    // Reading the flag clears it, so this change comes from the removal alone.
    EXPECT_TRUE(TakeCommLogChanged());
    EXPECT_FALSE(TakeCommLogChanged());
}

TEST_F(CommLogTest, QueueKeepsTheNewestFour)
{
    for (int i = 1; i <= 5; ++i)
        QueueUserMessage("M1", u"warning %d", i);
    std::vector<QString> shown;
    while (auto entry = TakeUserMessage())
        shown.push_back(entry->text);
    EXPECT_EQ((std::vector<QString>{"warning 2", "warning 3", "warning 4", "warning 5"}), shown);
}

TEST_F(CommLogTest, ManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // Each thread captures t by value, as the loop changes it. The texts of one source differ, so
    // repeats do not lower the counts.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                CommLog(QString("M%1").arg(t), u"message %d", i);
                QueueUserMessage(QString("M%1").arg(t), u"warning %d", i);
            }
        });
    for (auto& th : threads)
        th.join();
    std::lock_guard guard(CommLogMutex());
    EXPECT_EQ(101u, CommLogEntries().size());
    int queued = 0;
    while (TakeUserMessage())
        ++queued;
    EXPECT_EQ(4, queued);
}

} // namespace
