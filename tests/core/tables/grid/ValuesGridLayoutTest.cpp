// The column widths of the values grid.
#include "core/tables/grid/ValuesGridLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ValuesGridLayout, ValueTakesAThirdOfTheRestFrom303PixelsOn)
{
    using W = std::array<int, VGC_COUNT>;
    const struct
    {
        int width;
        bool usm, address;
        W expected;
    } cases[] = {
        {1000, true, false, {155, 100, 430, 215, 100, 0}},
        {1000, true, true, {155, 100, 350, 175, 100, 120}},
        {1000, false, false, {0, 100, 534, 266, 100, 0}},
        // A rest of 303 is the first that gives a third; below it the value is 100 wide.
        {658, true, false, {155, 100, 202, 101, 100, 0}},
        {657, true, false, {155, 100, 202, 100, 100, 0}},
        {605, true, false, {155, 100, 150, 100, 100, 0}},
        // The name never gets less than 100 pixels.
        {300, true, true, {155, 100, 100, 100, 100, 120}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeValuesGridWidths(c.width, c.usm, c.address), c.expected) << c.width << c.usm << c.address;
}

} // namespace
