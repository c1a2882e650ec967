// The trend widget: its value groups and time ranges, the plotted window live on a meter of
// the simulator, the per-second moving on, clock jumps, replaying through the log player,
// the axis title and the chart menu.
#include "TrendTestSupport.h"
#include "core/platform/AppEvent.h"
#include "core/tables/log/LogData.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/trend/TrendSet.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Reduces a group to its slot numbers, so that one comparison checks both which values it holds
// and their order.
std::vector<int> Slots(const CTrendSet& set)
{
    std::vector<int> result;
    for (const sTrendWert& v : set.values)
        result.push_back(v.slot);
    return result;
}

// Pins the group tables by position, because the trend's group combo uses the same positions. The
// flag passed to BuildTrendSets selects the three-path tables.
TEST(TrendSets, SixAndThreePathGroupsInTheirOrder)
{
    const std::vector<CTrendSet> six = BuildTrendSets(false);
    ASSERT_EQ(six.size(), 13u);
    EXPECT_EQ(six[0].nameId, IDS_TREND_FLOW);
    EXPECT_EQ(Slots(six[0]), (std::vector<int>{0}));
    EXPECT_EQ(Slots(six[1]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Slots(six[2]), (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(Slots(six[3]), (std::vector<int>{51, 52, 53, 136}));
    EXPECT_EQ(Slots(six[4]), (std::vector<int>{48, 49, 50}));
    EXPECT_EQ(Slots(six[5]), (std::vector<int>{15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Slots(six[6]), (std::vector<int>{21, 27, 22, 28, 25, 31, 26, 32}));
    EXPECT_EQ(Slots(six[7]), (std::vector<int>{23, 29, 24, 30}));
    EXPECT_EQ(Slots(six[10]), (std::vector<int>{133, 134, 135}));
    EXPECT_EQ(Slots(six[11]), (std::vector<int>{130, 131, 132}));
    EXPECT_EQ(Slots(six[12]), (std::vector<int>{119, 120, 121, 122, 123, 124}));
    // The fourth value of this group is slot 28 but has index 3, so the index here is the place
    // within the group and not the slot.
    EXPECT_EQ(six[6].values[3].index, 3);

    const std::vector<CTrendSet> three = BuildTrendSets(true);
    // Two groups fewer than with six paths: swirl and cross flow are left out, 13 - 2 = 11, and
    // the loop below checks that neither slipped in at another position.
    ASSERT_EQ(three.size(), 11u);
    EXPECT_EQ(Slots(three[1]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(three[3].nameId, IDS_TREND_PERFORMANCE);
    for (const CTrendSet& set : three)
        EXPECT_TRUE(set.nameId != IDS_TREND_SWIRL && set.nameId != IDS_TREND_CROSS_FLOW);
}

TEST_F(TrendTest, TimeRangesGroupsAndTheAxisTitle)
{
    ASSERT_TRUE(ConnectMeter(5));
    CWidgetTrend& trend = MakeTrend(1);
    QStringList ranges;
    for (int i = 0; i < trend.RangeCombo()->count(); ++i)
        ranges << trend.RangeCombo()->itemText(i);
    EXPECT_EQ(ranges, (QStringList{"1 min", "5 min", "10 min", "30 min", "60 min", "4 h"}));
    EXPECT_EQ(trend.RangeCombo()->currentIndex(), CWidgetTrend::DEFAULT_RANGE_INDEX);
    EXPECT_EQ(trend.GetRange(), 600);
    // The step is a fifth of the range: 600 s / 5 = 120 s.
    EXPECT_EQ(trend.GetStep(), 120);
    EXPECT_EQ(trend.GroupCombo()->currentText(), "Gasgeschwindigkeit");
    EXPECT_EQ(trend.GroupCombo()->count(), 13);
    EXPECT_EQ(trend.GetChart()->GetCurveCount(), 7);

    // Goes through the combo as a user would, so a combo entry that no longer matches its position
    // in GetSets shows up as a wrong curve count.
    for (int i = 0; i < trend.GroupCombo()->count(); ++i)
    {
        Choose(trend.GroupCombo(), i);
        EXPECT_EQ(trend.GetChart()->GetCurveCount(), static_cast<int>(trend.GetSets()[i].values.size()));
    }
    Choose(trend.GroupCombo(), 0);
    trend.UpdateData(Clock::NowSecs());
    QString unit;
    m_meter->GetValueUnit(unit, SLOT_VOLUMENSTROM);
    // The expected title is fixed text; the unit read from the meter is only printed when the
    // check fails.
    EXPECT_EQ(trend.GetChart()->GetYAxisTitle(), "Durchfluss (m3/h)") << unit.toStdString();
    QString label;
    m_meter->GetValueLabel(label, SLOT_VOLUMENSTROM);
    EXPECT_EQ(trend.GetChart()->Plot()->graph(0)->name(), label);

    for (int i = 0; i < trend.RangeCombo()->count(); ++i)
    {
        Choose(trend.RangeCombo(), i);
        EXPECT_EQ(trend.GetRange(), CWidgetTrend::RANGE_MINUTES[i] * 60);
        // Minutes times 60 give seconds, and a fifth of that is minutes times 12: 5 min make a
        // range of 300 s and a step of 60 s.
        EXPECT_EQ(trend.GetStep(), CWidgetTrend::RANGE_MINUTES[i] * 12);
        // The chart holds one point per second of the range, which is why the tests can use a
        // second's distance from the window start as a point index.
        EXPECT_EQ(trend.GetChart()->GetPointCount(), trend.GetRange());
    }
}

// Uses a meter built by hand on an empty catalogue in place of ConnectMeter, then checks that an
// update keeps the title that was set before it.
TEST_F(TrendTest, UnknownUnitLeavesTheAxisTitle)
{
    CMatrixCatalogue empty;
    SetMeterCatalogue(&empty);
    m_meter = std::make_unique<CUSM>("M0", 0, 0);
    m_meter->GetValueStore()->Init(USM_HISTORY_DEPTH);
    CWidgetTrend& trend = MakeTrend(0);
    trend.GetChart()->SetAxisTitles("", "vorher");
    trend.UpdateData(Clock::NowSecs() + 1);
    EXPECT_EQ(trend.GetChart()->GetYAxisTitle(), "vorher");
    // Both fixture members must go before the local catalogue does, since its address was handed
    // to SetMeterCatalogue and they would otherwise outlive it.
    m_trend.reset();
    m_meter.reset();
}

// Checks the plot as first made, before any tick. The end is exclusive: seconds from now - 31 up
// to now - 1 are plotted, which makes 31 points.
TEST_F(TrendTest, ThirtySecondsOfSamplesPlotFromTheLastWholeMinute)
{
    ASSERT_TRUE(ConnectMeter(30));
    CWidgetTrend& trend = MakeTrend(0);
    const std::int64_t now = Clock::NowSecs();
    EXPECT_EQ(trend.GetEnd(), now);
    EXPECT_EQ(trend.GetFirst(), now - 31);
    // The window starts at the last whole minute at or before the first point: a first point at
    // second 1000 gives 960, since 960 is a multiple of 60 and 1020 is already past 1000.
    EXPECT_EQ(trend.GetWindowStart() % 60, 0);
    EXPECT_LE(trend.GetWindowStart(), trend.GetFirst());
    EXPECT_GT(trend.GetWindowStart() + 60, trend.GetFirst());
    EXPECT_EQ(PlottedPoints(), 31);
    // The oldest of them is older than the meter's history: a point without a value.
    const int oldest = static_cast<int>(trend.GetFirst() - trend.GetWindowStart());
    EXPECT_EQ(trend.GetChart()->Data().GetY(0, oldest), CWidgetTrend::NULL_VALUE);
    EXPECT_NE(trend.GetChart()->Data().GetY(0, oldest + 2), CWidgetTrend::NULL_VALUE);
    const sChartRange x = trend.GetChart()->GetVisibleXRange();
    // The x axis counts in days, so the visible width is turned back into seconds before it is
    // compared with the ten-minute range.
    EXPECT_NEAR((x.max - x.min) * CChart::SECONDS_PER_DAY, 600, 1e-3);
}

// Ticks through 150 seconds in a one-minute window, long enough for it to fill and move on
// repeatedly, and checks each move as it happens.
TEST_F(TrendTest, EverySecondAddsAPointAndAFullWindowMovesOnByAFifth)
{
    ASSERT_TRUE(ConnectMeter(3));
    CWidgetTrend& trend = MakeTrend(0);
    Choose(trend.RangeCombo(), 0); // 1 min: 60 points, step 12
    ASSERT_EQ(trend.GetStep(), 12);
    const std::int64_t start = trend.GetWindowStart();
    const int replots = trend.GetReplotCount();
    std::int64_t lastStart = start;
    int moves = 0;
    for (int s = 0; s < 150; ++s)
    {
        Seconds(1);
        trend.OnTick();
        // The end lies one second past the newest plotted point, so after a tick it is the current
        // second plus one.
        EXPECT_EQ(trend.GetEnd(), Clock::NowSecs() + 1);
        EXPECT_LT(trend.GetEnd() - 1, trend.GetWindowStart() + 60);
        if (trend.GetWindowStart() != lastStart)
        {
            // With a start of 0 the window holds seconds 0 to 59. Second 60 no longer fits, so the
            // start moves to 12 and the window then reaches to 71; the next move comes with second
            // 72.
            EXPECT_EQ(trend.GetWindowStart() - lastStart, 12);
            // The newest point had reached the window's end.
            EXPECT_EQ(trend.GetEnd() - 1, lastStart + 60);
            lastStart = trend.GetWindowStart();
            ++moves;
        }
    }
    EXPECT_GE(moves, 10);
    // Moving on shifts the window without a new plot, so the count taken before the loop still
    // holds.
    EXPECT_EQ(trend.GetReplotCount(), replots);
    EXPECT_EQ(PlottedPoints(), trend.GetEnd() - trend.GetWindowStart());
}

// Tells the two reactions to a jump apart by the replot counter: a new plot when the time leaves
// the plotted span, and emptied points when it steps back inside it.
TEST_F(TrendTest, ClockJumpsReplotOnce)
{
    ASSERT_TRUE(ConnectMeter(3));
    CWidgetTrend& trend = MakeTrend(0);
    trend.UpdateData(Clock::NowSecs());
    int replots = trend.GetReplotCount();

    // Five hours ahead: one new plot, the window ends at the new time.
    Clock::Advance(5 * 3600 * 1000);
    // Polls the value store at the new time before the trend's tick looks at it.
    m_meter->GetValueStore()->Poll();
    trend.OnTick();
    EXPECT_EQ(trend.GetReplotCount(), replots + 1);
    EXPECT_EQ(trend.GetEnd(), Clock::NowSecs() + 1);
    EXPECT_LE(trend.GetWindowStart(), Clock::NowSecs());
    EXPECT_GT(trend.GetWindowStart() + trend.GetRange(), Clock::NowSecs());
    EXPECT_LE(PlottedPoints(), trend.GetRange());

    // A few seconds back inside the window: the points after it are emptied, no new plot.
    replots = trend.GetReplotCount();
    const std::int64_t end = trend.GetEnd();
    // The new last second is end - 5, so the exclusive end becomes end - 4 and the seconds from
    // there to end - 1 are emptied. The check below looks at end - 2, which lies among them.
    trend.UpdateData(end - 5);
    EXPECT_EQ(trend.GetReplotCount(), replots);
    EXPECT_EQ(trend.GetEnd(), end - 4);
    EXPECT_TRUE(trend.GetChart()->Data().IsNull(
        trend.GetChart()->Data().GetX(0, static_cast<int>(end - 2 - trend.GetWindowStart()))));

    // An hour back, before the first plotted time: one new plot.
    Clock::Advance(-3600 * 1000);
    trend.OnTick();
    EXPECT_EQ(trend.GetReplotCount(), replots + 1);
    EXPECT_EQ(trend.GetEnd(), Clock::NowSecs() + 1);
}

// Adds a paused log player on the same meter. The samples have their own number as value, so the
// expected flow at any replay time is simply its distance in seconds from the log's start.
class ReplayTest : public TrendTest
{
protected:
    static constexpr int LOG_SAMPLES = 1000;

    // A log of LOG_SAMPLES seconds ending ten days ago: flow = the sample's number.
    void OpenPlayer()
    {
        auto log = std::make_unique<CLogData>(m_meter.get());
        log->InitSamples(LOG_SAMPLES);
        for (int i = 0; i < LOG_SAMPLES; ++i)
            log->Slot(SLOT_VOLUMENSTROM).Push(i);
        // Ten days back keeps the log's times well apart from the live samples, so a trend that
        // still followed the clock would fail the checks.
        m_newest = Clock::NowSecs() - 10 * 86400;
        log->SetNewestTime(m_newest);
        m_player = std::make_unique<CDlgLogPlayer>(m_meter.get(), std::move(log));
        // Paused: the test moves the replay itself, whatever the player's own clock does.
        static_cast<QPushButton*>(FindCtrl(m_player.get(), CDlgLogPlayer::IDC_PAUSE))->click();
        SendReplayChanged();
    }

    // Tells the trend that a replay on this meter began or ended. sendEvent delivers before it
    // returns, so the event may live on the stack and the trend has handled it when the next line
    // runs.
    void SendReplayChanged()
    {
        CAppEvent changed(WM_APP_REPLAY_CHANGED, reinterpret_cast<std::uintptr_t>(m_meter.get()));
        QCoreApplication::sendEvent(m_trend.get(), &changed);
    }

    void TearDown() override
    {
        // The player was built on a plain pointer to m_meter, so it goes before the base fixture
        // takes down its own objects.
        m_player.reset();
        TrendTest::TearDown();
    }

    std::unique_ptr<CDlgLogPlayer> m_player;
    std::int64_t m_newest = 0;
};

TEST_F(ReplayTest, FollowsTheReplayTimeRewindsAndShowsAllLogData)
{
    ASSERT_TRUE(ConnectMeter(3));
    CWidgetTrend& trend = MakeTrend(0);
    OpenPlayer();
    ASSERT_EQ(trend.RangeCombo()->count(), 7);
    EXPECT_EQ(trend.RangeCombo()->itemText(6), "Alle Log Daten");
    const std::int64_t start = CDlgLogPlayer::GetStartTime(m_player.get());
    // The newest sample counts too: 1000 samples span 999 seconds, so the first lies at m_newest -
    // 999.
    EXPECT_EQ(start, m_newest - LOG_SAMPLES + 1);

    // The replay stands at the log's start; it moves on 300 s, the trend follows its time.
    m_player->SetReplayTime(start + 300);
    trend.OnTick();
    EXPECT_EQ(trend.GetEnd(), start + 301);
    const int at250 = static_cast<int>(start + 250 - trend.GetWindowStart());
    EXPECT_EQ(trend.GetChart()->Data().GetY(0, at250), 250.0);

    // Back 100 s: the points after the new time are emptied.
    int replots = trend.GetReplotCount();
    m_player->SetReplayTime(start + 200);
    trend.OnTick();
    EXPECT_EQ(trend.GetReplotCount(), replots);
    EXPECT_EQ(trend.GetEnd(), start + 201);
    EXPECT_TRUE(trend.GetChart()->Data().IsNull(trend.GetChart()->Data().GetY(0, at250)));
    // Sixty points earlier is second 190, which is before the new time of 200 and must keep its
    // value.
    EXPECT_EQ(trend.GetChart()->Data().GetY(0, at250 - 60), 190.0);

    // Forward past a window move, then back before the first plotted time: a new plot.
    m_player->SetReplayTime(start + 900);
    trend.OnTick();
    // Makes sure that second 100 has dropped out of the plot; otherwise the step back would only
    // empty points and the new plot would not be tested.
    ASSERT_GT(trend.GetFirst(), start + 100);
    replots = trend.GetReplotCount();
    m_player->SetReplayTime(start + 100);
    trend.OnTick();
    EXPECT_EQ(trend.GetReplotCount(), replots + 1);
    EXPECT_EQ(trend.GetEnd(), start + 101);
    EXPECT_EQ(trend.GetChart()->Data().GetY(0, static_cast<int>(start + 100 - trend.GetWindowStart())), 100.0);

    // All log data: the whole log at once.
    Choose(trend.RangeCombo(), 6);
    EXPECT_TRUE(trend.IsAllLogData());
    EXPECT_EQ(trend.GetRange(), LOG_SAMPLES);
    EXPECT_EQ(PlottedPoints(), LOG_SAMPLES);
    EXPECT_EQ(trend.GetChart()->Data().GetY(0, LOG_SAMPLES - 1), LOG_SAMPLES - 1.0);

    // The player stops: back to ten minutes, unzoomed, plotted over 600 points.
    ZoomBox();
    ASSERT_TRUE(trend.GetChart()->IsZoomed());
    // The player is destroyed before the event is sent, so the trend finds no replay when it
    // handles the change and returns to live data.
    m_player.reset();
    SendReplayChanged();
    EXPECT_EQ(trend.RangeCombo()->count(), 6);
    EXPECT_EQ(trend.RangeCombo()->currentIndex(), CWidgetTrend::DEFAULT_RANGE_INDEX);
    EXPECT_FALSE(trend.IsAllLogData());
    EXPECT_FALSE(trend.GetChart()->IsZoomed());
    EXPECT_EQ(trend.GetRange(), 600);
    EXPECT_EQ(trend.GetChart()->GetPointCount(), 600);
    EXPECT_EQ(trend.GetEnd(), Clock::NowSecs());
}

// Opens the menu's commands in both states and also checks that a tick leaves the user's zoom
// alone.
TEST_F(TrendTest, ChartMenuOffersUndoOnlyWhileZoomed)
{
    ASSERT_TRUE(ConnectMeter(3));
    CWidgetTrend& trend = MakeTrend(0);
    EXPECT_EQ(trend.ChartMenuCommands(), (QList<int>{333, 334}));
    CChart* chart = trend.GetChart();
    ZoomBox();
    ASSERT_TRUE(chart->IsZoomed());
    EXPECT_EQ(trend.ChartMenuCommands(), (QList<int>{333, 334, 335}));
    Seconds(1);
    trend.OnTick();
    EXPECT_TRUE(chart->IsZoomed());
    trend.OnChartCommand(CWidgetTrend::ID_UNDO_ZOOM);
    EXPECT_FALSE(chart->IsZoomed());

    // Export and print open their dialogs.
    trend.OnChartCommand(CWidgetTrend::ID_EXPORT);
    trend.OnChartCommand(CWidgetTrend::ID_PRINT);
    // The fixture's list holds the dialogs by class name in the order they were opened.
    EXPECT_EQ(m_dialogs, (QStringList{"CTrendExport", "CPEPrint"}));
}

} // namespace
