/*
 * Tests the horizontal bar graph by setting it up with a mode, limits and bar values, then reading
 * the computed axis and bar rectangles or the pixels of a drawn image. Layout computes the
 * geometry without painting, while Canvas paints into a bitmap for the pixel checks. The range
 * depends on the time as well as on the values, so the fixture holds the clock still and single
 * tests move it on by hand.
 */
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/widgets/bargraph/BarGraph.h"
#include "gui/ui/draw/ScreenDC.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace {

// A COLORREF keeps red in the lowest byte, so 0x0000FF is red.
constexpr COLORREF kWhite = 0xFFFFFF, kRed = 0x0000FF, kAmber = 0x00CCFF, kGreen = 0x00BD84;

// The layout of a flow-profile bar widget.
void SetFlowLayout(CBarGraph& g)
{
    // The plot spans x 81 to 207 and y 49 to 172, and the value texts start at x 214. On a
    // symmetric axis zero therefore falls on (81 + 207) / 2 = 144.
    g.SetLayout(81, 49, 207, 172, 214);
    g.SetCaption(QStringLiteral("Caption"), 75, 40);
    g.SetUnitLabel(QStringLiteral("m/s"));
}

// A white bitmap to draw on, so any pixel of another colour was put there by the graph.
struct Canvas
{
    QImage image{300, 200, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::white); }
    void Draw(CBarGraph& g)
    {
        // The painter ends with this scope, before a test reads pixels from the image.
        QPainter p(&image);
        CScreenDC dc(&p, image.rect(), true);
        g.Draw(dc);
    }
    COLORREF at(int x, int y) const { return ToColorRef(QColor(image.pixel(x, y))); }
    bool Blank() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(x, y) != kWhite)
                    return false;
        return true;
    }
};

// Mode 0 with alarm limits at +-5 and warning limits at +-2, all enabled.
void AddSymmetricLimits(CBarGraph& g, bool enabled)
{
    // Order matters: the first violated limit colours the bar, so the alarm limits stand before
    // the warning limits.
    const struct { double value; COLORREF colour; bool below; } limits[] = {
        {-5, kRed, true}, {-2, kAmber, true}, {5, kRed, false}, {2, kAmber, false}};
    for (const auto& l : limits)
        g.SetLimit(g.AddLimit(l.colour, l.below), l.value, enabled, static_cast<COLORREF>(-1));
}

class BarGraphTest : public testing::Test
{
protected:
    // This time is 30 seconds past a whole minute, so a test has room on both sides before the
    // range may shrink.
    void SetUp() override { Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1800000030)); }
    // The fixed time applies to the whole process and would otherwise reach the tests that follow.
    void TearDown() override { Clock::Release(); }
};

} // namespace

// Caption, unit label and background are all set, yet without a bar none of them appears.
TEST_F(BarGraphTest, WithoutBarsNothingIsDrawn)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetBackgroundPng(650, 0, 0);
    Canvas c;
    c.Draw(g);
    EXPECT_TRUE(c.Blank());
}

TEST_F(BarGraphTest, SymmetricAxisWithLimitsDrawsAtExactPixels)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.2f"));
    AddSymmetricLimits(g, true);
    // The value lies outside the axis on purpose: with limits present the range comes from them,
    // so 15 still gives -10 to 10.
    g.SetBarValue(g.AddBar(QStringLiteral("1"), kGreen, 60, 10), 15);
    Canvas c;
    c.Draw(g);

    EXPECT_DOUBLE_EQ(g.Axis().GetMin(), -10);
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 10);
    // Reference line at 0, grid lines at both ends, above the bar.
    EXPECT_EQ(c.at(144, 100), CBarGraph::kLineColour);
    EXPECT_EQ(c.at(144, 171), CBarGraph::kLineColour);
    EXPECT_EQ(c.at(81, 100), CBarGraph::kGridColour);
    EXPECT_EQ(c.at(207, 100), CBarGraph::kGridColour);
    // Minor strokes are 3 pixels high, standing on the axis line.
    for (int x : {93, 106, 118, 131, 156, 169, 181, 194}) {
        // Strokes stand every 2 units. The axis has 126 pixels for 20 units, 6.3 per unit, so -8
        // falls on 144 - 50.4 = 93.6 and is cut to 93.
        EXPECT_EQ(c.at(x, 170), CBarGraph::kLineColour) << x;
        EXPECT_NE(c.at(x, 168), CBarGraph::kLineColour) << x;
    }
    // Dotted limit lines from y0 down to 8 pixels above the axis.
    for (int x : {112, 156, 175}) {
        // The columns are the limits -5, 2 and 5: 144 - 31.5 gives 112, 144 + 12.6 gives 156 and
        // 144 + 31.5 gives 175. A dotted line colours some of the 115 rows but not all. At 156 and
        // 175 the bar's own ten rows count too, which alone would not exceed 20.
        int coloured = 0;
        for (int y = 49; y < 164; ++y)
            coloured += c.at(x, y) != kWhite && c.at(x, y) != CBarGraph::kLineColour ? 1 : 0;
        EXPECT_GT(coloured, 20) << x;
        EXPECT_LT(coloured, 115) << x;
        EXPECT_EQ(c.at(x, 166), kWhite) << x;
    }
    // The bar of 15 grows from 0 and stops 5 pixels past the axis end, in the alarm colour.
    const QRect bar = g.Bars().front().rect;
    EXPECT_EQ(bar.left(), 144);
    // Drawn to scale, 15 would end near x 238. The bar is cut at 207 + 5 = 212, the first column
    // that stays white.
    EXPECT_EQ(bar.right() + 1, 212);
    EXPECT_EQ(c.at(150, 65), kRed);
    EXPECT_EQ(c.at(211, 65), kRed);
    EXPECT_EQ(c.at(212, 65), kWhite);
    // The text shows the real value, not the length at which the bar was cut.
    EXPECT_EQ(g.ValueText(0), Sprintf(u"%.2f", 15.0));
}

TEST_F(BarGraphTest, BarColourIsTheFirstViolatedEnabledLimit)
{
    // 15 breaks both upper limits and takes the alarm colour because that limit was added first; 3
    // breaks just the warning limit. With the limits disabled the bar keeps its own colour.
    struct { double value; bool enabled; COLORREF colour; } cases[] = {
        {15, true, kRed}, {3, true, kAmber}, {-3, true, kAmber}, {-6, true, kRed}, {1, true, kGreen},
        {15, false, kGreen}, {-6, false, kGreen},
    };
    for (const auto& k : cases) {
        CBarGraph g;
        SetFlowLayout(g);
        g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.2f"));
        AddSymmetricLimits(g, k.enabled);
        g.SetBarValue(g.AddBar(QString(), kGreen, 60, 10), k.value);
        ASSERT_TRUE(g.Layout());
        EXPECT_EQ(g.BarFillColour(0), k.colour) << k.value << " " << k.enabled;
        // Disabled limits still set the range.
        EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 10);
    }
}

TEST_F(BarGraphTest, ModesSetRangeAndReference)
{
    // From zero, the largest value 1.5 is raised to the minimum span 2, and negative values mirror
    // that to -2 to 0. Values on both sides of zero give an axis of equal halves, here -6 to 6 for
    // -3 and 3. From the minimum, the smallest value 12 is both the axis start and the reference.
    struct { int mode; double minSpan; std::vector<double> values; double min, max, reference; } cases[] = {
        {CBarGraph::MODE_FROM_ZERO, 2, {0, 1.5, 0.7}, 0, 2, 0},
        {CBarGraph::MODE_FROM_ZERO, 2, {-0.5, -1.5}, -2, 0, 0},
        {CBarGraph::MODE_FROM_ZERO, 2, {-3, 3}, -6, 6, 0},
        {CBarGraph::MODE_SYMMETRIC, 10, {0, 0}, -10, 10, 0},
        {CBarGraph::MODE_FROM_MINIMUM, 1, {12, 20}, 12, 20, 12},
    };
    for (const auto& k : cases) {
        CBarGraph g;
        SetFlowLayout(g);
        g.SetMode(k.mode, k.minSpan, QStringLiteral("%.1f"));
        for (double v : k.values)
            g.SetBarValue(g.AddBar(QString(), kGreen, 60, 10), v);
        ASSERT_TRUE(g.Layout());
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " first " << k.values.front());
        EXPECT_DOUBLE_EQ(g.Axis().GetMin(), k.min);
        EXPECT_DOUBLE_EQ(g.Axis().GetMax(), k.max);
        EXPECT_DOUBLE_EQ(g.ReferenceValue(), k.reference);
    }
}

TEST_F(BarGraphTest, ReferenceBarHasNoRectangleButItsTexts)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.1f"));
    // No value is set, so the bar stands at the reference 0 and has no length.
    g.AddBar(QStringLiteral("P1"), kGreen, 60, 20);
    Canvas c;
    c.Draw(g);
    EXPECT_TRUE(g.Bars().front().rect.isEmpty());
    int textPixels = 0;
    // Looks to the right of x 214, where the value text begins, in rows around the bar.
    for (int x = 214; x < 260; ++x)
        for (int y = 55; y < 85; ++y)
            textPixels += c.at(x, y) != kWhite ? 1 : 0;
    EXPECT_GT(textPixels, 0);
}

TEST_F(BarGraphTest, RangeGrowsAtOnceAndShrinksOnlyAtWholeMinutes)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetMode(CBarGraph::MODE_FROM_ZERO, 10, QStringLiteral("%.1f"));
    const int bar = g.AddBar(QString(), kGreen, 60, 10);
    g.SetBarValue(bar, 40);
    ASSERT_TRUE(g.Layout());
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 40);
    g.SetBarValue(bar, 90);
    g.Layout();
    // 90 does not fit the range of 40, so the axis grows in the same minute.
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 100);

    // The value falls first and the clock moves afterwards; each Layout then decides with the time
    // set just before it.
    g.SetBarValue(bar, 5);
    Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1800000050));
    g.Layout();
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 100) << "no shrink between whole minutes";
    // The first whole minute still remembers the 90 seen since the last one.
    Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1800000060));
    g.Layout();
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 100);
    Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1800000120));
    g.Layout();
    // The minute that ends here saw nothing above 5, so the range drops to the minimum span of 10.
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 10);

    // A change of sign resets the range at once.
    g.SetBarValue(bar, -3);
    Clock::SetFixed(QDateTime::fromSecsSinceEpoch(1800000125));
    g.Layout();
    EXPECT_DOUBLE_EQ(g.Axis().GetMin(), -10);
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 0);
}

TEST_F(BarGraphTest, LimitsAndUnitLabelRescale)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.1f"));
    const int limit = g.AddLimit(kRed, false);
    g.SetLimit(limit, 40, true, static_cast<COLORREF>(-1));
    g.AddBar(QString(), kGreen, 60, 10);
    g.Layout();
    // The bar has no value, so the limit alone stretches the axis beyond the minimum span.
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 90);
    // A lower limit is a changed value: the range follows it down at once.
    g.SetLimit(limit, 4, true, static_cast<COLORREF>(-1));
    g.Layout();
    // With a limit present the minimum span of 10 is no lower bound: the axis goes down to 9.
    EXPECT_DOUBLE_EQ(g.Axis().GetMax(), 9);

    CBarGraph h;
    SetFlowLayout(h);
    h.SetMode(CBarGraph::MODE_FROM_ZERO, 1, QStringLiteral("%.1f"));
    const int bar = h.AddBar(QString(), kGreen, 60, 10);
    h.SetBarValue(bar, 40);
    h.Layout();
    // The clock stands still within a minute, so the smaller value cannot shrink the range by
    // itself. Any change below is due to the unit label.
    h.SetBarValue(bar, 2);
    h.UpdateUnitLabel(QStringLiteral("m/s"));
    h.Layout();
    EXPECT_DOUBLE_EQ(h.Axis().GetMax(), 40) << "the same unit label keeps the range";
    h.UpdateUnitLabel(QStringLiteral("ft/s"));
    h.Layout();
    // A new unit makes the old range meaningless, so it is computed afresh from the value 2.
    EXPECT_DOUBLE_EQ(h.Axis().GetMax(), 2);
}

TEST_F(BarGraphTest, ValuesAreClampedAndBadIndicesIgnored)
{
    CBarGraph g;
    g.SetMode(CBarGraph::MODE_FROM_ZERO, 10, QStringLiteral("%.1f"));
    g.SetClampRange(0, 100);
    const int bar = g.AddBar(QString(), kGreen, 60, 10);
    g.SetBarValue(bar, 130);
    // Indices past the end or negative must change nothing. The graph has one bar and no limit, so
    // limit 3 does not exist either.
    g.SetBarValue(5, 1);
    g.SetBarValue(-1, 1);
    g.SetBarColor(7, kRed);
    g.SetLimit(3, 1, true, kRed);
    // 130 is cut to the upper end of the clamp range, and the text shows the cut value.
    EXPECT_EQ(g.ValueText(bar), Sprintf(u"%.1f", 100.0));
    EXPECT_EQ(g.BarFillColour(bar), kGreen);
}

// A value that rounds to zero shows no minus sign; one that rounds to a negative keeps it.
TEST_F(BarGraphTest, ValueRoundingToZeroHasNoSign)
{
    const struct
    {
        double value;
        // Plain formatting would print -0.001 as -0.00, so the expected text is built from 0.0.
        // -0.006 rounds to -0.01 and keeps its sign.
        double shown;
    } cases[] = {{-0.001, 0.0}, {-0.0, 0.0}, {0.004, 0.0}, {-0.006, -0.01}, {-12.0, -12.0}};
    for (const auto& c : cases) {
        CBarGraph g;
        g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.2f"));
        g.SetBarValue(g.AddBar(QString(), kGreen, 60, 10), c.value);
        EXPECT_EQ(g.ValueText(0), Sprintf(u"%.2f", c.shown)) << c.value;
    }
}

TEST_F(BarGraphTest, TextsStandAtTheirAnchors)
{
    CBarGraph g;
    SetFlowLayout(g);
    g.SetMode(CBarGraph::MODE_SYMMETRIC, 10, QStringLiteral("%.1f"));
    g.SetBarValue(g.AddBar(QStringLiteral("Pfad 1"), kGreen, 100, 20), 1);
    Canvas c;
    c.Draw(g);
    // Counts the pixels that are not white; the right and bottom edges are exclusive.
    const auto inked = [&](int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += c.at(x, y) != kWhite ? 1 : 0;
        return n;
    };
    // Caption: right and bottom edge at (75, 40).
    EXPECT_GT(inked(0, 0, 75, 40), 0);
    // The strip between the caption's right edge and the plot must stay empty, which shows the
    // text is right-aligned at 75 and does not run over.
    EXPECT_EQ(inked(75, 0, 81, 49), 0);
    EXPECT_EQ(inked(0, 40, 81, 49), 0);
    // Unit label: from (217, 180) on; tick labels centred under their ticks from y 180.
    EXPECT_GT(inked(217, 180, 300, 200), 0);
    // The label starts 8 pixels below the axis at 172, so the rows just above it are free.
    EXPECT_EQ(inked(217, 173, 300, 180), 0);
    // The label of the tick at 0, centred on x 144.
    EXPECT_GT(inked(134, 180, 154, 200), 0);
    // Bar label right-aligned at the caption's x, value text from value x, both beside the bar.
    EXPECT_GT(inked(0, 100, 75, 120), 0);
    EXPECT_EQ(inked(75, 100, 81, 120), 0);
    EXPECT_GT(inked(214, 100, 300, 120), 0);
}

TEST_F(BarGraphTest, NonFiniteValuesAreSkipped)
{
    // A meter delivers NaN for an invalid value: it draws no bar and leaves the range to
    // the other bars, also at the next rescale, in every mode.
    for (int mode : {CBarGraph::MODE_SYMMETRIC, CBarGraph::MODE_FROM_ZERO, CBarGraph::MODE_FROM_MINIMUM}) {
        SCOPED_TRACE(mode);
        CBarGraph g;
        SetFlowLayout(g);
        g.SetMode(mode, 10, QStringLiteral("%.1f"));
        const int good = g.AddBar(QStringLiteral("1"), kGreen, 60, 10);
        const int bad = g.AddBar(QStringLiteral("2"), kGreen, 80, 10);
        g.SetBarValue(good, 4);
        // Covers NaN and both infinities, which compare differently: NaN fails every ordering
        // test, while an infinity would win a search for the largest or smallest value.
        for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            g.SetBarValue(bad, v);
            // Discards the range kept from earlier values. With the clock standing still no whole
            // minute would come to do that.
            g.Rescale();
            ASSERT_TRUE(g.Layout());
            EXPECT_TRUE(std::isfinite(g.Axis().GetMin()) && std::isfinite(g.Axis().GetMax()));
            EXPECT_LT(g.Axis().GetMin(), g.Axis().GetMax());
            EXPECT_TRUE(g.Bars()[bad].rect.isEmpty());
            const QRect drawn = g.Bars()[good].rect;
            // In the mode that starts at the minimum, the one valid value 4 is itself the
            // reference, so its bar has no length and the pixel check below is skipped.
            EXPECT_EQ(drawn.isEmpty(), mode == CBarGraph::MODE_FROM_MINIMUM) << "only mode 2 starts at the value";
            Canvas c;
            c.Draw(g);
            if (!drawn.isEmpty()) {
                EXPECT_EQ(c.at(drawn.center().x(), drawn.center().y()), kGreen);
            }
        }
        // Only invalid values: the axis keeps a usable range and no bar is drawn.
        g.SetBarValue(good, std::nan(""));
        g.Rescale();
        ASSERT_TRUE(g.Layout());
        // An axis of zero width could not map values to pixels, so minimum and maximum must differ
        // even without a valid value.
        EXPECT_LT(g.Axis().GetMin(), g.Axis().GetMax());
        EXPECT_TRUE(g.Bars()[good].rect.isEmpty());
    }
}
