/*
 * Checks the chart axis and the step functions under it. An axis gets a value or time range,
 * rounds it outwards to whole steps if it was created to snap, and then hands out its ticks one by
 * one through NextTick. The helpers Ticks and MajorLabels run that iteration to the end, so tests
 * can compare whole lists. Labels depend on two outside settings, the runtime language for the
 * decimal sign and the TZ variable for local time, so tests that compare such labels set them
 * before filling the axis.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/widgets/axis/ChartAxis.h"
#include "core/widgets/axis/ChartNiceStep.h"

#include <QDateTime>
#include <QTimeZone>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One step of the iteration. A minor tick has an empty label, which is how MajorLabels tells the
// two kinds apart.
struct sTick
{
    double value;
    std::string label;
};

std::vector<sTick> Ticks(CChartAxis& axis)
{
    std::vector<sTick> ticks;
    double pixel = 0;
    QString label;
    // The argument true starts the iteration afresh, false continues it, and the result says
    // whether a tick was delivered.
    for (bool more = axis.NextTick(true, &pixel, &label); more; more = axis.NextTick(false, &pixel, &label)) {
        ticks.push_back({axis.GetTickValue(), label.toStdString()});
        // A step that fails to advance would iterate for ever; the limit turns that into a failed
        // comparison.
        if (ticks.size() > 1000)
            break;
    }
    return ticks;
}

std::vector<std::string> MajorLabels(CChartAxis& axis)
{
    std::vector<std::string> labels;
    for (const sTick& t : Ticks(axis))
        if (!t.label.empty())
            labels.push_back(t.label);
    return labels;
}

// Runs a test in a time zone and restores the previous one.
class TimeZone
{
public:
    explicit TimeZone(const char* tz)
    {
        // The old value is copied into a string, because the pointer from getenv may become
        // invalid once setenv changes the variable. m_had separates an unset variable from an
        // empty one, so the destructor can remove it again.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", tz, 1);
        // The C library reads TZ into its own state, so a changed variable is applied by tzset,
        // here and in the destructor.
        tzset();
    }
    ~TimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Seconds since the epoch for a UTC date and time, independent of the zone a test has set.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch();
}

} // namespace

// The count is an upper bound rather than a goal. 3600 with a count of 20 gives a step of 500,
// which is 7.2 intervals, and a count of 10 gives 1000, which is 3.6.
TEST(ChartNiceStep, PicksPleasantSteps)
{
    EXPECT_DOUBLE_EQ(ChartNiceStep(1.0, 3), 1.0);
    EXPECT_NEAR(ChartNiceStep(0.63, 3), 0.7, 1e-12);
    EXPECT_DOUBLE_EQ(ChartNiceStep(10.5, 3), 10.0);
    EXPECT_DOUBLE_EQ(ChartNiceStep(100, 5), 50.0);
    EXPECT_DOUBLE_EQ(ChartNiceStep(3600, 10), 1000.0);
    EXPECT_DOUBLE_EQ(ChartNiceStep(3600, 20), 500.0);
    // The second function also picks steps that suit units of twelve, such as 12, a quarter or a
    // sixth.
    EXPECT_DOUBLE_EQ(ChartNiceStep12(60, 6), 12.0);
    EXPECT_DOUBLE_EQ(ChartNiceStep12(1, 6), 0.25);
    EXPECT_DOUBLE_EQ(ChartNiceStep12(1, 7), 1.0 / 6);
}

TEST(ChartNiceStep, TimeMinorStepTakesTheLastRowThatHolds)
{
    // A minor step of 0 means that there is none. The rows test the edges: at level 4 a step of
    // 86400 still takes 21600, and one second more already takes 43200.
    struct { int level; double step; double minor; } cases[] = {
        {1, 4, 0}, {1, 5, 1}, {2, 900, 180}, {0, 60, 20}, {3, 3600, 1800}, {3, 1199, 0},
        {4, 7200, 0}, {4, 86400, 21600}, {4, 86401, 43200}, {5, 1209600, 604800}, {6, 2629800, 864000},
        {7, 31557600, 7889400}, {8, 31557600, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ChartTimeMinorStep(c.level, c.step), c.minor) << c.level << " " << c.step;
}

TEST(ChartAxis, LinearRangesSnapToPleasantSteps)
{
    SelectRuntimeLocale(1);
    // The step divides the range and the ends move outwards to its multiples: 0.7695 to 1.4805
    // with step 0.8 becomes 0 to 1.6. Equal ends are widened, so 3 to 3 becomes 2 to 4. The minor
    // step is a fifth of the step, except for the step 0.2, which is halved.
    struct {
        double a, b;
        int ticks;
        double min, max, step, minor;
        const char* format;
        std::vector<std::string> majors;
    } cases[] = {
        {3, 3, 3, 2, 4, 1, 0.2, "%.0f", {"2", "3", "4"}},
        {-0.315, 0.315, 3, -0.7, 0.7, 0.7, 0.14, "%.1f", {"-0.7", "0.0", "0.7"}},
        {-5.25, 5.25, 3, -10, 10, 10, 2, "%.0f", {"-10", "0", "10"}},
        {0.7695, 1.4805, 3, 0, 1.6, 0.8, 0.16, "%.1f", {"0.0", "0.8", "1.6"}},
        {0, 0.5, 5, 0, 0.6, 0.2, 0.1, "%.1f", {"0.0", "0.2", "0.4", "0.6"}},
        {0, 100, 5, 0, 100, 50, 10, "%.0f", {"0", "50", "100"}},
        {-2, 2, 10, -2, 2, 1, 0.2, "%.0f", {"-2", "-1", "0", "1", "2"}},
        // Summed steps would lose the last major tick of these two.
        {-0.05, 0.05, 3, -0.1, 0.1, 0.1, 0.02, "%.1f", {"-0.1", "0.0", "0.1"}},
        {0.7, 1.6, 3, 0, 1.8, 0.9, 0.18, "%.1f", {"0.0", "0.9", "1.8"}},
        // A mantissa of 3 that divides to 2.9999 still gets five minor intervals.
        {0, 0.3, 1, 0, 0.3, 0.3, 0.06, "%.1f", {"0.0", "0.3"}},
    };
    for (const auto& c : cases) {
        CChartAxis axis(true, c.ticks);
        axis.SetRange(c.a, c.b);
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        // The ends are computed as multiples of a decimal step and may differ in the last bits,
        // hence the small tolerance.
        EXPECT_NEAR(axis.GetMin(), c.min, 1e-12);
        EXPECT_NEAR(axis.GetMax(), c.max, 1e-12);
        EXPECT_NEAR(axis.GetStep(), c.step, 1e-12);
        EXPECT_NEAR(axis.GetMinorStep(), c.minor, 1e-12);
        EXPECT_EQ(axis.GetLabelFormat().toStdString(), c.format);
        EXPECT_EQ(MajorLabels(axis), c.majors);
    }
}

TEST(ChartAxis, IteratesMinorsAndKnowsTheLastTick)
{
    SelectRuntimeLocale(1);
    CChartAxis axis(true, 3);
    // The range becomes 2 to 4 with a minor step of 0.2. That is ten intervals on 100 pixels, so a
    // tick falls on every tenth pixel.
    axis.SetRange(3, 3);
    axis.SetPixelRangeInt(0, 100);
    std::vector<int> pixels;
    int pixel = 0;
    QString label;
    bool lastSeen = false;
    for (bool more = axis.NextTickInt(true, &pixel, &label); more; more = axis.NextTickInt(false, &pixel, &label)) {
        // IsLastTick must turn true on the final tick and not before: a tick that follows a true
        // answer fails here, and a final tick without one fails after the loop.
        EXPECT_FALSE(lastSeen) << "a tick after the last one";
        lastSeen = axis.IsLastTick();
        EXPECT_EQ(axis.ValueToPixelInt(axis.GetTickValue()), pixel);
        pixels.push_back(pixel);
    }
    EXPECT_TRUE(lastSeen);
    EXPECT_EQ(pixels, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(ChartAxis, WithoutSnapTicksBelowMinAreSkipped)
{
    CChartAxis axis(false, 3);
    // Without snapping the ends stay as given. Ticks still lie on multiples of the step, so the
    // major tick at 0 falls below 0.3 and is left out; the minor tick at 1 comes first, without a
    // label.
    axis.SetRange(0.3, 2.7);
    EXPECT_DOUBLE_EQ(axis.GetMin(), 0.3);
    EXPECT_DOUBLE_EQ(axis.GetMax(), 2.7);
    const std::vector<sTick> ticks = Ticks(axis);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks[0].value, 1.0);
    EXPECT_EQ(ticks[0].label, "");
    EXPECT_DOUBLE_EQ(ticks[1].value, 2.0);
    EXPECT_EQ(ticks[1].label, "2");
}

// A format set by the caller applies to plain value ranges, while a time range always brings its
// own. The comma in the label comes from language 0.
TEST(ChartAxis, CallerFormatSurvivesSetRangeButNotSetTimeRange)
{
    SelectRuntimeLocale(0);
    CChartAxis axis(true, 3);
    axis.SetLabelFormat(QStringLiteral("%.2f V"));
    axis.SetRange(0, 1);
    EXPECT_EQ(MajorLabels(axis).front(), "0,00 V");
    axis.SetTimeRange(0, 3600);
    EXPECT_NE(axis.GetLabelFormat(), QStringLiteral("%.2f V"));
}

TEST(ChartAxis, MapsValuesToPixels)
{
    CChartAxis axis(true, 3);
    axis.SetRange(-5.25, 5.25);
    // The range snaps to -10 to 10, so 126 pixels cover 20 units, 6.3 each, and 0 lies at 81 + 63
    // = 144. The fraction is dropped, not rounded: 5 gives 175.5 and becomes 175.
    axis.SetPixelRangeInt(81, 207);
    EXPECT_NEAR(axis.ValueToPixel(0), 144.0, 1e-9);
    EXPECT_EQ(axis.ValueToPixelInt(-5), 112);
    EXPECT_EQ(axis.ValueToPixelInt(-2), 131);
    EXPECT_EQ(axis.ValueToPixelInt(2), 156);
    EXPECT_EQ(axis.ValueToPixelInt(5), 175);
    // Values outside the int range are held at its ends and a NaN becomes 0, since converting such
    // a double to int is undefined in C++.
    EXPECT_EQ(axis.ValueToPixelInt(1e300), INT_MAX);
    EXPECT_EQ(axis.ValueToPixelInt(-1e300), INT_MIN);
    EXPECT_EQ(axis.ValueToPixelInt(std::nan("")), 0);
}

TEST(ChartAxis, ReversedOrNonFiniteRangesGiveNoTicks)
{
    // A reversed range, an infinite end and a NaN each leave the axis without ticks, so already
    // the first call returns false.
    const double bad[][2] = {{2, 1}, {0, INFINITY}, {std::nan(""), 1}};
    for (const auto& r : bad) {
        CChartAxis axis(true, 3);
        axis.SetRange(r[0], r[1]);
        axis.SetPixelRange(0, 100);
        double pixel = 0;
        QString label;
        EXPECT_FALSE(axis.NextTick(true, &pixel, &label)) << r[0] << ".." << r[1];
    }
}

TEST(ChartAxis, TimeRangesPickUnitsStepsAndFormats)
{
    TimeZone tz("UTC");
    const std::int64_t t0 = Utc(2026, 12, 14, 10, 0, 0);
    // A longer span moves to a coarser step, unit level and label. One hour gives steps of 900
    // seconds, and 60 days give steps of 1209600 seconds, which is 14 days.
    struct { std::int64_t span; double step; int level; double minor; const char* format; } cases[] = {
        {60, 15, 1, 5, "%M:%S"},
        {600, 120, 2, 60, "%M:%S"},
        {3600, 900, 2, 180, "%H:%M:%S"},
        {4 * 3600, 3600, 3, 1800, "%H:%M"},
        {3 * 86400, 86400, 4, 21600, "%x %H:%M"},
        {60 * 86400, 1209600, 5, 604800, "%x"},
    };
    for (const auto& c : cases) {
        CChartAxis axis(false, 10);
        axis.SetTimeRange(t0, t0 + c.span);
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(axis.GetStep(), c.step);
        EXPECT_EQ(axis.GetUnitLevel(), c.level);
        EXPECT_DOUBLE_EQ(axis.GetMinorStep(), c.minor);
        EXPECT_EQ(axis.GetLabelFormat().toStdString(), c.format);
    }
}

TEST(ChartAxis, TimeLabelsAreLocalTimes)
{
    SelectRuntimeLocale(0);
    const std::int64_t t0 = Utc(2026, 12, 14, 10, 0, 0);
    for (const char* zone : {"UTC", "Europe/Berlin"}) {
        // The zone is set before the axis is filled and restored at the end of each pass.
        TimeZone tz(zone);
        CChartAxis axis(false, 10);
        axis.SetTimeRange(t0, t0 + 3600);
        const std::vector<std::string> labels = MajorLabels(axis);
        const std::string hour = std::string(zone) == "UTC" ? "10" : "11";
        // One hour in steps of 15 minutes has five major ticks, both ends included. Berlin is one
        // hour ahead of UTC in December, so its first label shows 11.
        ASSERT_EQ(labels.size(), 5u);
        EXPECT_EQ(labels.front(), hour + ":00:00");
        EXPECT_EQ(labels[1], hour + ":15:00");
    }
}

TEST(ChartAxis, SnappedTimeRangeStartsOnTheLocalWholeHour)
{
    const std::int64_t t0 = Utc(2026, 12, 14, 10, 20, 0);
    const std::int64_t t1 = Utc(2026, 12, 14, 13, 40, 0);
    // All three zones are whole hours away from UTC in December, so the local whole hour is the
    // same instant in each: 10:20 goes back to 10:00 and 13:40 forward to 14:00.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York"}) {
        TimeZone tz(zone);
        CChartAxis axis(true, 10);
        axis.SetTimeRange(t0, t1);
        SCOPED_TRACE(zone);
        EXPECT_EQ(axis.GetUnitLevel(), 3);
        EXPECT_DOUBLE_EQ(axis.GetMin(), static_cast<double>(Utc(2026, 12, 14, 10, 0, 0)));
        EXPECT_DOUBLE_EQ(axis.GetMax(), static_cast<double>(Utc(2026, 12, 14, 14, 0, 0)));
        EXPECT_EQ(axis.GetLabelFormat().toStdString(), "%H:%M");
    }
}
