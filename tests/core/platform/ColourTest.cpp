/*
 * Checks conversions between QColor and packed colours that hold red in the lowest byte, so
 * 0x00CCFF is red 255, green 204.
 */
#include "core/platform/Colour.h"

#include <gtest/gtest.h>

TEST(ColourTest, ColorRefIsBlueGreenRed)
{
    EXPECT_EQ(QColor(255, 0, 0), ToQColor(0x0000FF));
    EXPECT_EQ(QColor(255, 204, 0), ToQColor(0x00CCFF));
    EXPECT_EQ(QColor(132, 189, 0), ToQColor(0x00BD84));
    EXPECT_EQ(0x483F33u, ToColorRef(QColor(0x33, 0x3F, 0x48)));
    EXPECT_EQ(0xBA7D38u, RGB(0x38, 0x7D, 0xBA));
}
