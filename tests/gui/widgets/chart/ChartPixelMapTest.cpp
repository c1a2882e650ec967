// The pixel map of the column drawing against the axis it stands for: the same pixels, and
// the same half columns also for coordinates right on a column's edge.
#include "gui/widgets/chart/ChartPixelMap.h"

#include <cmath>
#include <ostream>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

struct sAxisCase
{
    const char* why;
    double lower, upper;
    bool reversed;
};

const sAxisCase AXES[] = {
    {"points 0 .. 599 on a plain axis", 0, 599, false},
    {"a round range of as many units as pixels", 0, 1200, false},
    {"four hours of dates a second apart", 46000, 46000 + 14400 / 86400.0, false},
    {"a reversed axis", -3.5, 17.25, true},
};

void PrintTo(const sAxisCase& axis, std::ostream* out)
{
    *out << axis.why;
}

class ChartPixelMapTest : public ::testing::TestWithParam<sAxisCase>
{
protected:
    ChartPixelMapTest()
    {
        m_plot.resize(1200, 500);
        m_plot.replot(QCustomPlot::rpImmediateRefresh); // lays out the axis rectangle
        for (QCPAxis* axis : {m_plot.xAxis, m_plot.yAxis}) {
            axis->setRange(GetParam().lower, GetParam().upper);
            axis->setRangeReversed(GetParam().reversed);
        }
    }

    QCustomPlot m_plot;
};

TEST_P(ChartPixelMapTest, PixelsAreTheAxisOwn)
{
    for (QCPAxis* axis : {m_plot.xAxis, m_plot.yAxis}) {
        const CChartPixelMap map(*axis);
        const QCPRange range = axis->range();
        for (int i = -50; i <= 1050; ++i) {
            const double coordinate = range.lower + range.size() * i / 1000.0;
            EXPECT_EQ(map.Pixel(coordinate), axis->coordToPixel(coordinate)) << coordinate;
        }
    }
}

TEST_P(ChartPixelMapTest, HalfColumnsAreTheAxisOwnAlsoOnTheirEdges)
{
    QCPAxis& axis = *m_plot.xAxis;
    const CChartPixelMap map(axis);
    const QCPRange range = axis.range();
    const double left = axis.axisRect()->left(), width = axis.axisRect()->width();
    constexpr int FIRST = -10, LAST = 2 * 1200 + 20;
    int compared = 0;
    for (int edge = 2 * static_cast<int>(left) - 4; edge <= 2 * static_cast<int>(left + width) + 4; ++edge) {
        // The coordinate the axis puts on the edge, and its neighbours a unit in the last place away.
        const double share = (edge / 2.0 - left) / width;
        const double onEdge = GetParam().reversed ? range.upper - share * range.size() : range.lower + share * range.size();
        for (const double coordinate : {std::nextafter(onEdge, -INFINITY), onEdge, std::nextafter(onEdge, INFINITY)}) {
            const double twice = 2 * axis.coordToPixel(coordinate);
            const int expected = static_cast<int>(std::floor(std::clamp(twice, double(FIRST), LAST + 0.5)));
            ASSERT_EQ(map.Half(coordinate, FIRST, LAST), expected) << coordinate << " at the edge " << edge;
            ++compared;
        }
    }
    EXPECT_GT(compared, 3 * 2 * static_cast<int>(width));
    // Far outside, and not a number: the ends of the range asked for.
    EXPECT_EQ(map.Half(range.lower - 1e9 * range.size(), FIRST, LAST), GetParam().reversed ? LAST : FIRST);
    EXPECT_EQ(map.Half(range.upper + 1e9 * range.size(), FIRST, LAST), GetParam().reversed ? FIRST : LAST);
    EXPECT_EQ(map.Half(NAN, FIRST, LAST), FIRST);
}

INSTANTIATE_TEST_SUITE_P(Axes, ChartPixelMapTest, ::testing::ValuesIn(AXES),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
