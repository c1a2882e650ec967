// The profile indication's bounds, measured point, growing ranges and value colours.
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/ValueSlots.h"
#include "core/widgets/profile/ProfileDiagram.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF TEXT = 0x483F33, AMBER = 0x00CCFF, RED = 0x0000FF;

TEST(ProfileDiagramTest, DefaultLimitsGiveTheBoundsAndRanges)
{
    const sUsmLimits limits;
    const sProfileBounds pf = ProfileFactorBounds(limits);
    EXPECT_DOUBLE_EQ(pf.warningLo, 0.91);
    EXPECT_DOUBLE_EQ(pf.warningHi, 1.31);
    EXPECT_DOUBLE_EQ(pf.alarmLo, 0.81);
    EXPECT_DOUBLE_EQ(pf.alarmHi, 1.41);
    const sProfileRanges r = LimitRanges(pf, SymmetryBounds(limits));
    EXPECT_NEAR(r.pfLo, 0.7695, 1e-12);
    EXPECT_NEAR(r.pfHi, 1.4805, 1e-12);
    EXPECT_NEAR(r.symLo, 0.665, 1e-12);  // min(0.7, 0.8) * 0.95
    EXPECT_NEAR(r.symHi, 1.365, 1e-12);  // max(1.3, 1.2) * 1.05
}

TEST(ProfileDiagramTest, ZeroWarningHasNoWarningBounds)
{
    const sProfileBounds b = ProfileBounds(1.11, 0.0, 0.3);
    EXPECT_EQ(b.warningLo, 0.0);
    EXPECT_EQ(b.warningHi, 0.0);
    // Just inside the alarm bounds is never amber without warning bounds.
    EXPECT_EQ(ProfileValueColour(1.40, b, true), TEXT);
    EXPECT_EQ(ProfileValueColour(0.82, b, true), TEXT);
}

TEST(ProfileDiagramTest, RangesGrowAndShrinkOnlyOnReset)
{
    sProfileRanges stored;
    GrowRanges(stored, {0.7, 1.5, 0.6, 1.4}, true);
    GrowRanges(stored, {0.8, 1.4, 0.5, 1.6}, false);
    EXPECT_EQ(stored.pfLo, 0.7);
    EXPECT_EQ(stored.pfHi, 1.5);
    EXPECT_EQ(stored.symLo, 0.5);
    EXPECT_EQ(stored.symHi, 1.6);
    GrowRanges(stored, {0.8, 1.4, 0.7, 1.3}, true);
    EXPECT_EQ(stored.pfLo, 0.8);
    EXPECT_EQ(stored.symHi, 1.3);
}

TEST(ProfileDiagramTest, MeasuredPointFromTheMeterOrThePaths)
{
    const struct
    {
        bool threePath;
        double pf, sym, vk0, vk1, vk2;
        bool hasData;
        double expectPf, expectSym;
        const char* why;
    } cases[] = {
        {false, 1.05, 0.98, 7.0, 8.0, 7.0, true, 1.05, 0.98, "six paths: the meter's values"},
        {false, NO_VALUE, 0.98, 7.0, 8.0, 7.0, false, 0, 0, "missing profile factor"},
        {false, 1.05, NO_VALUE, 7.0, 8.0, 7.0, false, 0, 0, "missing symmetry"},
        {true, NO_VALUE, NO_VALUE, 8.0, 9.0, 10.0, true, 1.0, 1.25, "three paths: from VK0..VK2"},
        {true, 1.05, 0.98, NO_VALUE, 9.0, 10.0, false, 0, 0, "three paths, VK0 missing"},
        {true, 1.05, 0.98, 0.0, 9.0, 0.0, false, 0, 0, "three paths at rest: division by zero"},
        {true, 1.05, 0.98, 0.0, 9.0, 4.0, false, 0, 0, "VK0 of 0: symmetry infinite"},
    };
    for (const auto& c : cases) {
        const sProfilePoint p = MeasuredProfilePoint(c.threePath, c.pf, c.sym, c.vk0, c.vk1, c.vk2);
        EXPECT_EQ(p.hasData, c.hasData) << c.why;
        EXPECT_DOUBLE_EQ(p.profileFactor, c.expectPf) << c.why;
        EXPECT_DOUBLE_EQ(p.symmetry, c.expectSym) << c.why;
    }
    EXPECT_TRUE(IsProfilePointShown({1.0, 1.0, true}, false));
    EXPECT_FALSE(IsProfilePointShown({1.0, 1.0, true}, true));
    EXPECT_FALSE(IsProfilePointShown({0.0, 1.0, true}, false));
    EXPECT_FALSE(IsProfilePointShown({1.0, 0.0, true}, false));
}

TEST(ProfileDiagramTest, ValueColourAtTheBounds)
{
    const sProfileBounds b = ProfileBounds(1.11, 0.2, 0.3); // warning 0.91..1.31, alarm 0.81..1.41
    const struct
    {
        double value;
        bool used;
        COLORREF expected;
    } cases[] = {
        {1.11, true, TEXT},          {b.warningHi - 1e-9, true, TEXT}, {b.warningHi, true, AMBER},
        {b.alarmHi - 1e-9, true, AMBER}, {b.alarmHi, true, RED},      {b.warningLo, true, AMBER},
        {b.alarmLo, true, RED},      {0.5, true, RED},                 {0.5, false, TEXT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileValueColour(c.value, b, c.used), c.expected) << c.value << " used " << c.used;
}

} // namespace
