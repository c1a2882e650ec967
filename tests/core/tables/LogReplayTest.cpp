// Replaying a log through its meter: steps, clamping at both ends, rewind, and the meter's
// values following the replay time until the replay stops.
#include "core/tables/log/LogReplay.h"
#include "core/tables/log/LogData.h"
#include "LogTestSupport.h"

namespace {

constexpr int LOG_SECONDS = 20;
constexpr double LIVE_OFFSET = 5000.0;

class LogReplayTest : public LogTest
{
protected:
    // A log of the last LOG_SECONDS seconds; afterwards the live history moves on with
    // other values, so a value tells where it came from.
    void SetUp() override
    {
        LogTest::SetUp();
        FillHistory(LOG_SECONDS, PlainSample);
        m_replay = std::make_unique<CLogReplay>(&m_meter, CLogData::CreateFromUsm(&m_meter, LOG_SECONDS));
        m_newest = m_replay->GetLog()->GetNewestTime();
        m_oldest = m_replay->GetLog()->GetOldestTime();
        FillHistory(LOG_SECONDS, [](int slot, int age) { return LIVE_OFFSET + PlainSample(slot, age); });
    }

    // The meter's newest value of a slot is the log's value of the second it shows.
    void ExpectMeterShows(std::int64_t time)
    {
        const int age = static_cast<int>(m_newest - time);
        EXPECT_EQ(m_meter.GetValue(SLOT_CM, 0), PlainSample(SLOT_CM, age));
        EXPECT_EQ(m_meter.GetValue(SLOT_CM, 1), PlainSample(SLOT_CM, std::min(age + 1, LOG_SECONDS - 1)));
        QString text;
        m_meter.GetValueText(text, SLOT_CM, 0);
        EXPECT_EQ(text, Sprintf(u"%.2f", PlainSample(SLOT_CM, age)));
    }

    std::unique_ptr<CLogReplay> m_replay;
    std::int64_t m_newest = 0;
    std::int64_t m_oldest = 0;
};

TEST_F(LogReplayTest, MeterShowsTheLogAtTheReplayTimeUntilTheReplayStops)
{
    EXPECT_EQ(m_meter.GetValue(SLOT_CM, 0), LIVE_OFFSET + PlainSample(SLOT_CM, 0));
    EXPECT_EQ(m_replay->GetReplayTime(), m_oldest);
    m_replay->Start();
    EXPECT_TRUE(m_replay->IsRunning());
    ExpectMeterShows(m_oldest);
    QString reason;
    EXPECT_FALSE(m_meter.CanUseRefValues(&reason));
    EXPECT_EQ(reason, "nicht benutzt, Logplayer läuft");

    m_replay->Tick();
    m_replay->Tick();
    ExpectMeterShows(m_oldest + 2);
    EXPECT_EQ(m_replay->GetPosition(), 2);

    m_replay->Stop();
    EXPECT_EQ(m_meter.GetValue(SLOT_CM, 0), LIVE_OFFSET + PlainSample(SLOT_CM, 0));
    EXPECT_TRUE(m_meter.CanUseRefValues(nullptr));
    // A stopped replay never touches the meter again, even when it is moved or stopped twice.
    m_replay->Tick();
    m_replay->Stop();
    EXPECT_EQ(m_meter.GetValue(SLOT_CM, 0), LIVE_OFFSET + PlainSample(SLOT_CM, 0));
}

TEST_F(LogReplayTest, StepsMoveTheReplayTimeAndStopAtTheEnds)
{
    m_replay->Start();
    const struct
    {
        const char* what;
        int step;
        int ticks;
        std::int64_t expected; // seconds after the oldest sample
    } cases[] = {
        {"fast rewind at the oldest sample stays there", REPLAY_STEP_FAST_REWIND, 1, 0},
        {"play moves one second a tick", REPLAY_STEP_PLAY, 3, 3},
        {"fast forward moves five", REPLAY_STEP_FAST_FORWARD, 2, 13},
        {"pause keeps the time", REPLAY_STEP_PAUSE, 4, 13},
        {"fast forward past the newest sample stops there", REPLAY_STEP_FAST_FORWARD, 3, LOG_SECONDS - 1},
        {"and keeps ticking there", REPLAY_STEP_PLAY, 2, LOG_SECONDS - 1},
        {"fast rewind moves back five", REPLAY_STEP_FAST_REWIND, 1, LOG_SECONDS - 6},
        {"fast rewind before the oldest sample stops there", REPLAY_STEP_FAST_REWIND, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_replay->SetStep(c.step);
        for (int i = 0; i < c.ticks; ++i)
            m_replay->Tick();
        EXPECT_EQ(m_replay->GetReplayTime(), m_oldest + c.expected);
        EXPECT_EQ(m_replay->GetPosition(), c.expected);
        ExpectMeterShows(m_oldest + c.expected);
    }
}

TEST_F(LogReplayTest, RewindGoesToTheOldestSampleAtNormalSpeedOnTheNextTick)
{
    m_replay->Start();
    m_replay->SetStep(REPLAY_STEP_FAST_FORWARD);
    m_replay->Tick();
    m_replay->Tick();
    m_replay->Rewind();
    EXPECT_EQ(m_replay->GetReplayTime(), m_oldest);
    EXPECT_EQ(m_replay->GetStep(), REPLAY_STEP_PLAY);
    ExpectMeterShows(m_oldest + 10); // the meter follows at the next tick
    m_replay->Tick();
    ExpectMeterShows(m_oldest + 1);

    // Moving to a time directly clamps as well.
    m_replay->SetReplayTime(m_newest + 1000);
    EXPECT_EQ(m_replay->GetReplayTime(), m_newest);
    m_replay->SetReplayTime(m_oldest - 1000);
    EXPECT_EQ(m_replay->GetReplayTime(), m_oldest);
}

TEST_F(LogReplayTest, ErrorsAndStatusWordFollowTheReplayAtOnce)
{
    CUsmValueStore& store = *m_meter.GetValueStore();
    ASSERT_TRUE(store.IsLinkFailed()); // the live meter has no link
    m_replay->Start();
    const int oldestAge = LOG_SECONDS - 1;
    const auto errorWord = static_cast<int>(PlainSample(SLOT_ERRORTAB0, oldestAge));
    EXPECT_FALSE(store.IsLinkFailed());
    for (int bit = 0; bit < 16; ++bit)
        EXPECT_EQ(store.IsErrorActive(bit), (errorWord & (1 << bit)) != 0) << bit;
    EXPECT_EQ(m_meter.GetStatusWord(), PlainSample(SLOT_USE09STATUS, oldestAge));

    m_replay->SetReplayTime(m_newest);
    EXPECT_EQ(m_meter.GetStatusWord(), PlainSample(SLOT_USE09STATUS, 0));
    m_replay->Stop();
    EXPECT_TRUE(store.IsLinkFailed());
}

TEST_F(LogReplayTest, TheMetersOwnHistoryGoesOnWithItsOwnDerivedValuesDuringAReplay)
{
    CUsmValueStore& store = *m_meter.GetValueStore();
    m_replay->Start();
    // A live second without values from the meter: nothing to derive from, whatever the log
    // holds, and the log's path weights are no byte-order fault of the meter.
    store.Sample(Clock::NowSecs() + 1);
    for (int slot : {SLOT_SWIRLAVERAGE, SLOT_VE0, SLOT_VRATIO_12})
        EXPECT_EQ(store.Slot(slot).GetAt(0), NO_VALUE) << slot;
    EXPECT_TRUE(m_meter.IsByteOrderOk());
    // Meanwhile the screens see the log's derived values.
    EXPECT_EQ(m_meter.GetValue(SLOT_SWIRLAVERAGE, 0), PlainSample(SLOT_SWIRLAVERAGE, LOG_SECONDS - 1));
    m_replay->Stop();
    EXPECT_EQ(m_meter.GetValue(SLOT_SWIRLAVERAGE, 0), NO_VALUE);
}

TEST_F(LogReplayTest, DeletingARunningReplayGivesTheMeterItsLiveValuesBack)
{
    m_replay->Start();
    m_replay->Tick();
    m_replay.reset();
    EXPECT_EQ(m_meter.GetValue(SLOT_CM, 0), LIVE_OFFSET + PlainSample(SLOT_CM, 0));
}

} // namespace
