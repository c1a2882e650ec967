// The recorded log: snapshot depth, reading by age and by time with clamping, means.
#include "core/tables/log/LogData.h"
#include "LogTestSupport.h"

namespace {

class LogDataTest : public LogTest
{
};

TEST_F(LogDataTest, SnapshotTakesTheWantedOrTheAvailableSecondsStampedNow)
{
    FillHistory(10, PlainSample);
    Clock::Advance(1500); // the snapshot's time is its own, not the last sample's
    // The depth is the smaller of the seconds wanted and the ten recorded, so a request for 50
    // gives 10 and a request for 0 gives an empty log.
    const struct
    {
        int wanted;
        int depth;
    } cases[] = {{5, 5}, {10, 10}, {50, 10}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        const auto log = CLogData::CreateFromUsm(&m_meter, c.wanted);
        EXPECT_EQ(log->GetSampleCount(), c.depth);
        EXPECT_EQ(log->GetDepth(), c.depth);
        EXPECT_EQ(log->GetNewestTime(), Clock::NowSecs());
        // Samples are one second apart and both ends count, so a log of 10 samples starts 9
        // seconds before its newest time. An empty log reports 0.
        EXPECT_EQ(log->GetOldestTime(), c.depth ? Clock::NowSecs() - c.depth + 1 : 0);
        EXPECT_TRUE(log->GetFileName().isEmpty());
        // Ages count back from the snapshot's own time, so the sample of age 0 is found at that
        // time although the clock has moved 1.5 seconds since the history was filled.
        for (int age = 0; age < c.depth; ++age)
            EXPECT_EQ(log->GetValueAtTime(SLOT_CM, log->GetNewestTime() - age), PlainSample(SLOT_CM, age));
    }
}

TEST_F(LogDataTest, FirstLastAndSingleValueSlotsKeepTheEndsOfTheSnapshot)
{
    FillHistory(20, PlainSample);
    // Only the last 8 of the 20 seconds are taken, so the start of the log is age 7 and the
    // counter there is 820 + 7 = 827. In the slot, index 0 is the value at the end and index 1 the
    // one at the start.
    const auto log = CLogData::CreateFromUsm(&m_meter, 8);
    // VB_R1: the counter at the end and at the start of the log.
    EXPECT_EQ(log->GetNewestText(SLOT_VB_R1), "820,00");
    EXPECT_EQ(log->GetSecondText(SLOT_VB_R1), "827,00");
    EXPECT_EQ(log->GetNewestValue(SLOT_VB_R1), 820.0);
    EXPECT_EQ(log->Slot(SLOT_VB_R1).GetAt(1), 827.0);
    EXPECT_EQ(log->GetStoredUnit(SLOT_VB_R1), "m3");
    // AGA10VOS: the meter's value at the moment of the snapshot.
    EXPECT_EQ(log->GetNewestValue(SLOT_AGA10VOS), 920.0);
    EXPECT_EQ(log->GetMeanText(SLOT_AGA10VOS), "920,00");
    EXPECT_EQ(log->GetNewestText(SLOT_AGA10VOS), "920,00");
    EXPECT_EQ(log->GetSlotLabel(SLOT_AGA10VOS), "Schallgeschwindigkeit AGA 10");
    EXPECT_EQ(log->GetStoredUnit(SLOT_AGA10VOS), "m/s");
    // A history slot's newest text is its value at age 0; a text value keeps its text.
    EXPECT_EQ(log->GetNewestText(SLOT_CM), "80,00");
    EXPECT_TRUE(log->Slot(SLOT_PFADFREIGABE).history.empty());
    EXPECT_EQ(log->GetSlotLabel(SLOT_SWIRLAVERAGE), "Drall Mittelwert");
    EXPECT_EQ(log->GetStoredUnit(SLOT_SWIRLAVERAGE), "°");
}

TEST_F(LogDataTest, ValueAtTimeIsClampedIntoTheLog)
{
    // The meter has 30 seconds but the log takes 10, so a read that ran past the log's start into
    // older samples would show up as an age above 9.
    FillHistory(30, PlainSample);
    const auto log = CLogData::CreateFromUsm(&m_meter, 10);
    const std::int64_t newest = log->GetNewestTime();
    const std::int64_t oldest = log->GetOldestTime();
    ASSERT_EQ(oldest, newest - 9);
    const struct
    {
        std::int64_t time;
        int age;
    } cases[] = {
        {newest, 0},           {newest + 1, 0},      {newest + 100000, 0}, // after the newest sample
        {oldest, 9},           {oldest - 1, 9},      {oldest - 100000, 9}, // before the oldest
        {newest - 3, 3},                                                   // inside: that second's sample
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time - newest);
        EXPECT_EQ(log->GetValueAtTime(SLOT_VWK, c.time), PlainSample(SLOT_VWK, c.age));
        // GetTextAtTime prints in the slot's own format, which differs between these two slots.
        EXPECT_EQ(log->GetTextAtTime(SLOT_VWK, c.time), Sprintf(u"%.3f", PlainSample(SLOT_VWK, c.age)));
        EXPECT_EQ(log->GetTextAtTime(SLOT_SWIRLAVERAGE, c.time), Sprintf(u"%g", PlainSample(SLOT_SWIRLAVERAGE, c.age)));
    }
}

TEST_F(LogDataTest, MeansSkipMissingSamples)
{
    FillHistory(6, [](int slot, int age) {
        if (slot == SLOT_VK0)
            return NO_VALUE;
        if (slot == SLOT_CM || slot == SLOT_SWIRLAVERAGE)
            return age % 2 ? 100.0 + age : NO_VALUE; // 101, 103, 105 are there
        return PlainSample(slot, age);
    });
    const auto log = CLogData::CreateFromUsm(&m_meter, 6);
    // Ages 1, 3 and 5 count: (101 + 103 + 105) / 3 = 103. Taking the three gaps as zeros would
    // give 51.5 instead.
    EXPECT_EQ(log->GetMean(SLOT_CM), 103.0);
    EXPECT_EQ(log->GetMeanText(SLOT_CM), "103,00");
    // Age 0 is even and therefore missing, so the newest text is a dash even though the mean
    // exists.
    EXPECT_EQ(log->GetNewestText(SLOT_CM), "-");
    EXPECT_EQ(log->GetMean(SLOT_SWIRLAVERAGE), 103.0);
    EXPECT_EQ(log->GetMeanText(SLOT_SWIRLAVERAGE), "103,00");
    EXPECT_EQ(log->GetMean(SLOT_VK0), NO_VALUE);
    EXPECT_EQ(log->GetMeanText(SLOT_VK0), "-");
    // This slot has no gaps: ages 0 to 5 hold 10 to 15, and their mean is 12.5.
    EXPECT_EQ(log->GetMean(SLOT_VWK), 10.0 + 2.5);
}

TEST_F(LogDataTest, SnapshotOfAnUnsampledMeterHoldsTextsAndUnitsOnly)
{
    PrepareStore();
    const auto log = CLogData::CreateFromUsm(&m_meter, 60);
    EXPECT_FALSE(log->HasHistory());
    EXPECT_EQ(log->GetSampleCount(), 0);
    EXPECT_EQ(log->GetOldestTime(), 0);
    // With no sample there is no end to clamp to, so the read gives NO_VALUE and must not index
    // the empty history.
    EXPECT_EQ(log->GetValueAtTime(SLOT_CM, log->GetNewestTime()), NO_VALUE);
    EXPECT_EQ(log->GetNewestValue(SLOT_AGA10VOS), NO_VALUE);
    EXPECT_EQ(log->GetStoredUnit(SLOT_CM), "m/s");
}

} // namespace
