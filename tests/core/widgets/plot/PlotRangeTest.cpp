#include "core/widgets/plot/PlotRange.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotRange, WidensOnlyWhenAValueLeavesTheInnerBand)
{
    const struct
    {
        double x, minimum, maximum;
        bool changed;
        double newMinimum, newMaximum;
        double tolerance = 1e-5; // the ends are cut to steps of four digits
    } cases[] = {
        {120, 0, 100, true, -1.25, 126.3},
        {50, 0, 100, false, 0, 100},
        {96, 0, 100, true, -0.05, 101.1},   // above the band by 1: span 101
        {-20, 0, 100, true, -26.26, 101.3, 0.011}, // below the band by 25: span 125
        {0, 0, 0, true, -0.05, 0.05},
        {PLOT_NULL_VALUE, 0, 100, false, 0, 100},
        {PLOT_NULL_VALUE, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        double minimum = c.minimum, maximum = c.maximum;
        EXPECT_EQ(c.changed, ExpandPlotRange(c.x, minimum, maximum)) << c.x;
        EXPECT_NEAR(c.newMinimum, minimum, c.tolerance) << c.x;
        EXPECT_NEAR(c.newMaximum, maximum, c.tolerance) << c.x;
    }
}

TEST(PlotRange, PercentBothWaysKeepsMissingValuesAndEmptyRanges)
{
    EXPECT_DOUBLE_EQ(25.0, ToPlotPercent(5, 0, 20));
    EXPECT_DOUBLE_EQ(5.0, FromPlotPercent(25, 0, 20));
    EXPECT_DOUBLE_EQ(-50.0, ToPlotPercent(-10, 0, 20));
    EXPECT_DOUBLE_EQ(7.0, ToPlotPercent(7, 3, 3));
    EXPECT_DOUBLE_EQ(7.0, FromPlotPercent(7, 3, 3));
    EXPECT_EQ(PLOT_NULL_VALUE, ToPlotPercent(PLOT_NULL_VALUE, 0, 20));
    EXPECT_EQ(PLOT_NULL_VALUE, FromPlotPercent(PLOT_NULL_VALUE, 0, 20));
}

} // namespace
