// The report's drawing classes on a recording target: text placement by flags, turned
// lines, the bar graph's range modes, ticks, limits, bars and picture, and the trend's step,
// gaps and range.
#include "core/inspection/report/PdfBarGraf.h"
#include "core/inspection/report/PdfPage.h"
#include "core/inspection/report/PdfTrend.h"
#include "core/inspection/report/ReportColours.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records what it is given; a text is half its size wide per character.
class CRecordingTarget : public CPdfDrawTarget
{
public:
    void Draw(const sPdfPrimitive& p) override { drawn.push_back(p); }
    double TextWidth(const QString& text, bool, double size) override { return 0.5 * size * text.size(); }

    std::vector<sPdfPrimitive> Of(EPdfPrimitive kind) const
    {
        std::vector<sPdfPrimitive> out;
        for (const sPdfPrimitive& p : drawn) {
            if (p.kind == kind)
                out.push_back(p);
        }
        return out;
    }
    std::vector<sPdfPrimitive> drawn;
};

TEST(PdfPageTest, TextsArePlacedByTheirFlags)
{
    const struct
    {
        int flags;
        double x, y;
    } at[] = {{0, 50, 20},         {TEXT_LEFT, 50, 20},          {TEXT_RIGHT, 46, 20},  {TEXT_CENTRE, 48, 20},
              {TEXT_BOTTOM, 50, 18}, {TEXT_MIDDLE, 50, 19},      {TEXT_MIDDLE | TEXT_RIGHT, 46, 19},
              {TEXT_TOP | TEXT_RIGHT, 46, 20}};
    for (const auto& c : at) {
        SCOPED_TRACE(c.flags);
        CRecordingTarget target;
        CPdfPage page(target);
        page.SetStyle(FONT_BOLD, 2, 1, 0.7);
        page.flags = c.flags;
        page.TextAt(QStringLiteral("abcd"), 50, 20);
        ASSERT_EQ(target.drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(target.drawn[0].x1, c.x);
        EXPECT_DOUBLE_EQ(target.drawn[0].y1, c.y);
        EXPECT_TRUE(target.drawn[0].bold);
        EXPECT_EQ(target.drawn[0].size, 2);
    }

    // The box (10, 20)-(30, 26) with the insets 1 and 0.7; "abcd" is 4 mm wide, 2 mm high.
    const struct
    {
        int flags;
        double inset;
        double x, y;
    } box[] = {{0, 0, 11, 20.7},
               {BOX_RIGHT, 0, 25, 20.7},
               {BOX_CENTRE, 0, 18, 20.7},
               {BOX_MIDDLE, 0, 11, 22},
               {BOX_RIGHT | BOX_MIDDLE, 0, 25, 22},
               {BOX_CENTRE | BOX_MIDDLE, 0, 18, 22},
               {BOX_BOTTOM, 0, 11, 23.3},
               {BOX_RIGHT | BOX_MIDDLE, 2, 24, 22},
               {BOX_MIDDLE, 0.7, 10.7, 22}};
    for (const auto& c : box) {
        SCOPED_TRACE(c.flags);
        CRecordingTarget target;
        CPdfPage page(target);
        page.SetStyle(FONT_REGULAR, 2, 1, 0.7);
        page.TextInBox(QStringLiteral("abcd"), 10, 20, 30, 26, c.flags, c.inset);
        ASSERT_EQ(target.drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(target.drawn[0].x1, c.x);
        EXPECT_DOUBLE_EQ(target.drawn[0].y1, c.y);
    }

    CRecordingTarget target;
    CPdfPage page(target);
    page.TextAt({}, 1, 1);
    page.TextInBox({}, 1, 1, 2, 2, 0);
    EXPECT_TRUE(target.drawn.empty());
}

// A label fitted into its box shrinks to four fifths of its size at most; a column is made
// as wide as its label needs for that.
TEST(PdfPageTest, FittedLabelsKeepFourFifthsOfTheirSize)
{
    // "abcd" at 2 mm is 4 mm wide; the box's inset is 1 mm a side.
    const struct
    {
        double right;
        double size;
    } boxes[] = {{16, 2}, {15.2, 1.6}, {15, 1.6}, {12.5, 1.6}};
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.right);
        CRecordingTarget target;
        CPdfPage page(target);
        page.SetStyle(FONT_BOLD, 2, 1, 0.7);
        page.TextInBox(QStringLiteral("abcd"), 10, 20, c.right, 26, BOX_CENTRE | BOX_FIT);
        ASSERT_EQ(target.drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(target.drawn[0].size, c.size);
        EXPECT_EQ(page.size, 2); // the style stays
    }
    CRecordingTarget target;
    CPdfPage page(target);
    page.SetStyle(FONT_BOLD, 2, 1, 0.7);
    EXPECT_DOUBLE_EQ(page.FittedColumnWidth(QStringLiteral("abcd"), 4), 5.2);
    EXPECT_DOUBLE_EQ(page.FittedColumnWidth(QStringLiteral("abcd"), 6), 6);
    EXPECT_DOUBLE_EQ(page.FittedColumnWidth(QStringLiteral("abcd"), 4, 0.5), 4.2);
}

// A value shrunk into its box keeps to the box however long it is.
TEST(PdfPageTest, ShrunkValuesKeepToTheirBox)
{
    // "abcd" at 2 mm is 4 mm wide; the box's inset is 1 mm a side.
    const struct
    {
        double right;
        double size;
    } boxes[] = {{16, 2}, {15, 1.5}, {13, 0.5}};
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.right);
        CRecordingTarget target;
        CPdfPage page(target);
        page.SetStyle(FONT_REGULAR, 2, 1, 0.7);
        page.TextInBox(QStringLiteral("abcd"), 10, 20, c.right, 26, BOX_MIDDLE | BOX_SHRINK);
        ASSERT_EQ(target.drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(target.drawn[0].size, c.size);
        EXPECT_DOUBLE_EQ(target.drawn[0].x1, 11);
        EXPECT_DOUBLE_EQ(target.drawn[0].y1, 23 - c.size / 2);
        EXPECT_EQ(page.size, 2); // the style stays
    }
}

TEST(PdfPageTest, TurnedLinesReadUpwardsEndingAtY)
{
    // Title column: flags 12, the last line at x - size, the first one spacing + size left of it.
    CRecordingTarget target;
    CPdfPage page(target);
    page.SetStyle(FONT_REGULAR, 2, 0.7, 2.5);
    page.flags = LINES_END_AT_Y | TEXT_RIGHT;
    page.MultiLineText(QStringLiteral("ab\ncdef"), 27, 50, 2);
    ASSERT_EQ(target.drawn.size(), 2u);
    EXPECT_EQ(target.drawn[0].text, "cdef");
    EXPECT_DOUBLE_EQ(target.drawn[0].x1, 25);
    EXPECT_DOUBLE_EQ(target.drawn[0].y1, 54); // 50 + the widest line
    EXPECT_EQ(target.drawn[1].text, "ab");
    EXPECT_DOUBLE_EQ(target.drawn[1].x1, 21);
    EXPECT_EQ(target.drawn[1].angle, 90);

    CRecordingTarget forward;
    CPdfPage page2(forward);
    page2.SetStyle(FONT_REGULAR, 2, 0, 0);
    page2.flags = LINES_FORWARD;
    page2.MultiLineText(QStringLiteral("ab\ncdef"), 27, 50, 2);
    ASSERT_EQ(forward.drawn.size(), 2u);
    EXPECT_EQ(forward.drawn[0].text, "ab");
    EXPECT_DOUBLE_EQ(forward.drawn[0].x1, 27);
    EXPECT_DOUBLE_EQ(forward.drawn[1].x1, 31);
    EXPECT_DOUBLE_EQ(forward.drawn[1].y1, 50);
}

// Tick labels follow the runtime locale: German, as the report's own language.
class PdfBarGrafTest : public ::testing::Test
{
protected:
    void SetUp() override { SelectRuntimeLocale(0); }
};

// The graph of a chart cell at (13, 13): plot (25, 23)-(56, 55.2).
constexpr double PX1 = 25, PY1 = 23, PX2 = 56, PY2 = 55.2;

struct sAxisSeen
{
    QStringList labels;
    std::vector<sPdfPrimitive> fullLines; // ticks and limits across the plot
    std::vector<sPdfPrimitive> bars;
};

sAxisSeen DrawGraph(int mode, const std::vector<double>& values, const std::vector<double>& limits = {})
{
    CRecordingTarget target;
    CPdfPage page(target);
    CPdfBarGraf graph(page, PX1, PY1, PX2, PY2, mode, 2.0);
    for (double limit : limits)
        graph.AddLimit(limit, REPORT_AMBER);
    for (std::size_t i = 0; i < values.size(); ++i)
        graph.AddBar(values[i], QStringLiteral("v"), QStringLiteral("  %1").arg(i + 1), REPORT_PLANE_COLOURS[0],
                     6.4 + 8.4 * static_cast<double>(i));
    graph.Draw(QStringLiteral("m/s"), QStringLiteral("Pfad"));
    sAxisSeen seen;
    for (const sPdfPrimitive& p : target.drawn) {
        if (p.kind == EPdfPrimitive::Text && CPrimitives::Near(p.y1, PY2 + 0.5) && p.text != "m/s")
            seen.labels << p.text;
        if (p.kind == EPdfPrimitive::Line && CPrimitives::Near(std::min(p.y1, p.y2), PY1)
            && CPrimitives::Near(std::max(p.y1, p.y2), PY2))
            seen.fullLines.push_back(p);
        if (p.kind == EPdfPrimitive::Rect)
            seen.bars.push_back(p);
    }
    return seen;
}

double XOf(double value, double low, double high)
{
    return PX1 + (value - low) / (high - low) * (PX2 - PX1);
}

TEST_F(PdfBarGrafTest, RangeModesSetTheAxisAndTheBase)
{
    const struct
    {
        int mode;
        std::vector<double> values;
        QStringList labels;
        double low, high, base;
    } cases[] = {
        // Anchored at zero: 0 .. 5.5 rounds to 0 .. 6, bars grow from 0.
        {CPdfBarGraf::MODE_FROM_ZERO, {2, 3, 5}, {"0", "2", "4", "6"}, 0, 6, 0},
        // All negative: -5.5 .. 0 rounds to -6 .. 0, bars grow from the axis maximum.
        {CPdfBarGraf::MODE_FROM_ZERO, {-2, -5}, {"-6", "-4", "-2", "0"}, -6, 0, 0},
        // Signs differ: -1.5 .. 4.5 rounds to -2 .. 6 and bars grow from 0.
        {CPdfBarGraf::MODE_FROM_ZERO, {-1, 4}, {"-2", "0", "2", "4", "6"}, -2, 6, 0},
        // Symmetric: the larger magnitude on both sides.
        {CPdfBarGraf::MODE_SYMMETRIC, {-1, 3}, {"-4", "-2", "0", "2", "4"}, -4, 4, 0},
        // From the smallest value: 2 .. 5 widened by 10 % of the span each side, 1.7 .. 5.3,
        // rounded to 0 .. 6; bars grow from the axis minimum.
        {2, {2, 5}, {"0", "2", "4", "6"}, 0, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.join(' ').toStdString());
        const sAxisSeen seen = DrawGraph(c.mode, c.values);
        EXPECT_EQ(seen.labels, c.labels);
        ASSERT_EQ(seen.bars.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_NEAR(seen.bars[i].x1, XOf(c.base, c.low, c.high), 1e-9);
            EXPECT_NEAR(seen.bars[i].x2, XOf(c.values[i], c.low, c.high), 1e-9);
            EXPECT_NEAR(seen.bars[i].y1, PY1 + 6.4 + 8.4 * static_cast<double>(i), 1e-9);
            EXPECT_NEAR(seen.bars[i].y2 - seen.bars[i].y1, 2.0, 1e-9);
        }
    }
}

TEST_F(PdfBarGrafTest, SymmetricZeroGraphHasABlackZeroLineBetweenGreyEnds)
{
    const sAxisSeen seen = DrawGraph(CPdfBarGraf::MODE_SYMMETRIC, {0, 0, 0});
    EXPECT_EQ(seen.labels, QStringList({"-2", "-1", "0", "1", "2"}));
    ASSERT_EQ(seen.fullLines.size(), 3u);
    EXPECT_EQ(seen.fullLines[0].colour, REPORT_GREY);
    EXPECT_DOUBLE_EQ(seen.fullLines[0].x1, PX1);
    EXPECT_EQ(seen.fullLines[1].colour, REPORT_BLACK);
    EXPECT_DOUBLE_EQ(seen.fullLines[1].x1, (PX1 + PX2) / 2);
    EXPECT_EQ(seen.fullLines[2].colour, REPORT_GREY);
    EXPECT_DOUBLE_EQ(seen.fullLines[2].x1, PX2);

    // Anchored graphs have black end lines.
    const sAxisSeen anchored = DrawGraph(CPdfBarGraf::MODE_FROM_ZERO, {1});
    for (const sPdfPrimitive& line : anchored.fullLines)
        EXPECT_EQ(line.colour, REPORT_BLACK);
}

TEST_F(PdfBarGrafTest, LimitsWidenTheRangeSoTheirLinesStayInside)
{
    const sAxisSeen seen = DrawGraph(CPdfBarGraf::MODE_SYMMETRIC, {0.5, -0.25}, {-4, 4, -2, 2});
    std::vector<sPdfPrimitive> dashed;
    for (const sPdfPrimitive& line : seen.fullLines) {
        if (line.dashed)
            dashed.push_back(line);
    }
    ASSERT_EQ(dashed.size(), 4u);
    for (const sPdfPrimitive& line : dashed) {
        EXPECT_GT(line.x1, PX1);
        EXPECT_LT(line.x1, PX2);
        EXPECT_EQ(line.colour, REPORT_AMBER);
    }
    EXPECT_NEAR(dashed[0].x1 - PX1, PX2 - dashed[1].x1, 1e-9); // ±4 symmetric about the middle
}

TEST_F(PdfBarGrafTest, BarsShowTheirValuesInTheirJudgedColourAndMissingOnesOnlyTheirLabel)
{
    CRecordingTarget target;
    CPdfPage page(target);
    CPdfBarGraf graph(page, PX1, PY1, PX2, PY2, CPdfBarGraf::MODE_FROM_ZERO, 2.0);
    graph.AddBar(3, QStringLiteral("3,0"), QStringLiteral("  1"), REPORT_AMBER, 4.6);
    graph.AddBar(4, QStringLiteral("4,0"), QStringLiteral("  2"), REPORT_RED, 8.3);
    graph.AddBar(2, QStringLiteral("2,0"), QStringLiteral("  3"), REPORT_PLANE_COLOURS[1], 13.25);
    graph.AddBar(NO_VALUE, QStringLiteral("-"), QStringLiteral("  4"), REPORT_PLANE_COLOURS[1], 16.95);
    graph.AddBar(1, QStringLiteral("1,0"), QStringLiteral("  5"), REPORT_WHITE, 21.9);
    graph.Draw(QStringLiteral("%"), QStringLiteral("Pfad"));
    EXPECT_EQ(graph.GetMax(), 4.4); // the anchored range written back

    std::map<QString, COLORREF> colours;
    for (const sPdfPrimitive& p : target.Of(EPdfPrimitive::Text))
        colours[p.text] = p.colour;
    EXPECT_EQ(colours.at("3,0"), REPORT_AMBER);
    EXPECT_EQ(colours.at("4,0"), REPORT_RED);
    EXPECT_EQ(colours.at("2,0"), REPORT_BLACK);
    EXPECT_EQ(colours.count("-"), 0u);
    EXPECT_EQ(colours.at("  4"), REPORT_BLACK);
    EXPECT_EQ(colours.at("1,0"), REPORT_BLACK);
    // Three bars filled: white means no bar, and the missing one has none.
    EXPECT_EQ(target.Of(EPdfPrimitive::Rect).size(), 3u);
    const auto label = std::find_if(target.drawn.begin(), target.drawn.end(), [](const sPdfPrimitive& p) { return p.text == "  4"; });
    ASSERT_NE(label, target.drawn.end());
    EXPECT_DOUBLE_EQ(label->y1, PY1 + 16.95 + 1.0 - 1.7 / 2); // centred on the bar's middle
}

TEST_F(PdfBarGrafTest, PictureSourceRectangleFillsThePlot)
{
    CRecordingTarget target;
    CPdfPage page(target);
    CPdfBarGraf graph(page, PX1, PY1, PX2, PY2, CPdfBarGraf::MODE_FROM_ZERO, 2.0);
    graph.DrawImage(3, 24, 8, 154, 138, 150, 150);
    graph.DrawImage(PDF_NO_IMAGE, 24, 8, 154, 138, 150, 150);
    graph.DrawImage(3, 24, 8, 24, 138, 150, 150);
    ASSERT_EQ(target.drawn.size(), 1u);
    const double sx = (PX2 - PX1) / 130, sy = (PY2 - PY1) / 130;
    const sPdfPrimitive& image = target.drawn[0];
    EXPECT_NEAR(image.x1 + 24 * sx, PX1, 1e-9);
    EXPECT_NEAR(image.y1 + 8 * sy, PY1, 1e-9);
    EXPECT_NEAR(image.x1 + 154 * sx, PX2, 1e-9);
    EXPECT_NEAR(image.y1 + 138 * sy, PY2, 1e-9);
    EXPECT_NEAR(image.x2 - image.x1, 150 * sx, 1e-9);
}

class PdfTrendTest : public ReportTest
{
protected:
    // The curve segments of a drawn trend of one slot.
    std::vector<sPdfPrimitive> Segments(const CLogData& log, int slot)
    {
        m_target.drawn.clear();
        CPdfPage page(m_target);
        CPdfTrend trend(page, 13, 185.7, 113, 228.8, log, QStringLiteral("Gasgeschwindigkeit"));
        trend.AddCurve(slot);
        m_step = trend.GetStep();
        m_min = trend.GetMin();
        m_max = trend.GetMax();
        trend.Draw();
        std::vector<sPdfPrimitive> out;
        for (const sPdfPrimitive& p : m_target.Of(EPdfPrimitive::Line)) {
            if (p.lineWidth == TREND_LINE_WIDTH && std::max(p.y1, p.y2) <= PLOT_BOTTOM + 1e-9)
                out.push_back(p);
        }
        return out;
    }
    static constexpr double PLOT_BOTTOM = 228.8 - 9.3;
    CRecordingTarget m_target;
    int m_step = 0;
    double m_min = 0, m_max = 0;
};

TEST_F(PdfTrendTest, ThreeThousandSixHundredSamplesAreDrawnEveryThreeSeconds)
{
    const auto log = MakeLog({}, 3600);
    const auto segments = Segments(*log, SLOT_CM);
    EXPECT_EQ(m_step, 3);
    EXPECT_EQ(segments.size(), 1199u); // 1200 points
    EXPECT_EQ(segments.front().colour, TREND_CURVE_COLOURS[0]);
    // The caption reads upwards, centred on the axis, with the slot's unit.
    const auto caption = std::find_if(m_target.drawn.begin(), m_target.drawn.end(),
                                      [](const sPdfPrimitive& p) { return p.angle == 90; });
    ASSERT_NE(caption, m_target.drawn.end());
    EXPECT_EQ(caption->text, "Gasgeschwindigkeit (m/s)");
}

TEST_F(PdfTrendTest, SingleSampleDrawsAxesLegendAndFrameButNoSegment)
{
    const auto log = MakeLog({}, 1);
    const auto segments = Segments(*log, SLOT_CM);
    EXPECT_TRUE(segments.empty());
    int legend = 0, frame = 0;
    for (const sPdfPrimitive& p : m_target.Of(EPdfPrimitive::Line)) {
        legend += p.lineWidth == TREND_LINE_WIDTH && CPrimitives::Near(p.x2 - p.x1, 2) ? 1 : 0;
        frame += p.colour == REPORT_BLACK ? 1 : 0;
    }
    EXPECT_EQ(legend, 1);
    EXPECT_EQ(frame, 3);
    EXPECT_FALSE(m_target.Of(EPdfPrimitive::Text).empty());
}

TEST_F(PdfTrendTest, MissingSamplesLeaveGapsAndStayOutOfTheRange)
{
    // Cm is 80 + age; ages 3 to 5 are missing.
    FillHistory(10, [](int slot, int age) {
        return slot == SLOT_CM && age >= 3 && age <= 5 ? NO_VALUE : PlainSample(slot, age);
    });
    const auto log = CLogData::CreateFromUsm(&m_meter, 10);
    const auto segments = Segments(*log, SLOT_CM);
    EXPECT_EQ(m_min, 80);
    EXPECT_EQ(m_max, 89);
    // Points at ages 9..6 and 2..0: three segments and two.
    EXPECT_EQ(segments.size(), 5u);
    for (const sPdfPrimitive& s : segments) {
        EXPECT_GE(std::min(s.y1, s.y2), 185.7);
        EXPECT_LE(std::max(s.y1, s.y2), PLOT_BOTTOM + 1e-9);
    }
}

TEST_F(PdfTrendTest, LegendEntriesMakeRoomForLongLabelsWithinTheRectangle)
{
    // Seven curves of long labels in a 100 mm trend: no label runs into the next entry, and
    // the third legend line still lies inside the rectangle, the plot above it.
    const auto log = MakeLog();
    CPdfPage page(m_target);
    CPdfTrend trend(page, 13, 185.7, 113, 228.8, *log, QStringLiteral("SoS"));
    for (int slot = SLOT_CM; slot < SLOT_CM + 7; ++slot)
        trend.AddCurve(slot);
    trend.Draw();
    std::vector<sPdfPrimitive> labels;
    double plotBottom = 0;
    for (const sPdfPrimitive& p : m_target.drawn) {
        if (p.kind == EPdfPrimitive::Text && p.text.startsWith(log->GetSlotLabel(SLOT_CM)))
            labels.push_back(p);
        if (p.kind == EPdfPrimitive::Line && p.colour == REPORT_BLACK && p.y1 == p.y2)
            plotBottom = p.y1;
    }
    ASSERT_EQ(labels.size(), 7u);
    int lines = 1;
    for (std::size_t k = 0; k + 1 < labels.size(); ++k) {
        const bool sameLine = labels[k + 1].y1 == labels[k].y1;
        lines += sameLine ? 0 : 1;
        EXPECT_TRUE(!sameLine || labels[k].x1 + 0.5 * labels[k].size * labels[k].text.size() < labels[k + 1].x1) << k;
    }
    EXPECT_EQ(lines, 3);
    for (const sPdfPrimitive& label : labels) {
        EXPECT_LE(label.x1 + 0.5 * label.size * label.text.size(), 113 - 6.5 + 1e-9);
        EXPECT_LE(label.y1 + label.size, 228.8);
        EXPECT_GT(label.y1, plotBottom);
    }
}

} // namespace
