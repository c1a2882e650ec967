// Where the flow-profile bars stand, their colours and the speed-of-sound deviation.
#include "core/meter/values/ValueSlots.h"
#include "core/widgets/flow/FlowBarLayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr COLORREF PLANE1 = 0xBA7D38, PLANE2 = 0x9D6300, PLANE3 = 0x764B16;

TEST(FlowBarLayoutTest, PathBarsOfSixAndThreePathMeters)
{
    const struct
    {
        bool threePath;
        int path;
        int top;
        COLORREF colour;
    } cases[] = {
        {false, 0, 60, PLANE1}, {false, 1, 75, PLANE1},  {false, 2, 97, PLANE2}, {false, 3, 112, PLANE2},
        {false, 4, 134, PLANE3}, {false, 5, 149, PLANE3}, {true, 0, 83, PLANE1},  {true, 1, 105, PLANE2},
        {true, 2, 127, PLANE3},
    };
    for (const auto& c : cases) {
        const sFlowBarPlace place = PathBarPlace(c.path, c.threePath);
        EXPECT_EQ(place.top, c.top) << c.threePath << " path " << c.path;
        EXPECT_EQ(place.height, 8);
        EXPECT_EQ(place.colour, c.colour) << c.threePath << " path " << c.path;
    }
    EXPECT_EQ(PathBarCount(true), 3);
    EXPECT_EQ(PathBarCount(false), 6);
}

TEST(FlowBarLayoutTest, PlaneBarsAndLabels)
{
    const int tops[] = {72, 102, 132};
    const COLORREF colours[] = {PLANE1, PLANE2, PLANE3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlaneBarPlace(i).top, tops[i]);
        EXPECT_EQ(PlaneBarPlace(i).height, 10);
        EXPECT_EQ(PlaneBarPlace(i).colour, colours[i]);
    }
    EXPECT_EQ(FlowBarLabel(0), "  1");
    EXPECT_EQ(FlowBarLabel(5), "  6");
}

TEST(FlowBarLayoutTest, SosDeviationInPerCent)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double c, cm, expected;
        const char* why;
    } cases[] = {
        {341.7, 340.0, 0.5, "half a per cent faster than the mean"},
        {338.3, 340.0, -0.5, "slower than the mean"},
        {341.7, NO_VALUE, 0.0, "missing mean"},
        {NO_VALUE, 340.0, 0.0, "missing path"},
        {341.7, 0.0, 0.0, "mean of 0"},
        {nan, 340.0, 0.0, "NaN from the meter"},
        {341.7, inf, 0.0, "infinite mean"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SosDeviationPercent(c.c, c.cm), c.expected, 1e-9) << c.why;
}

} // namespace
