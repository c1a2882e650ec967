// Derived values as plain functions: levels, swirl, turbulence, AGC and flow classes.
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/DerivedValues.h"
#include "core/meter/values/ValueSlots.h"

#include <gtest/gtest.h>

namespace {

// Feeds small hand-computed inputs to the functions that derive levels, swirl, turbulence, AGC
// deviations and flow classes, without needing a meter object. X plays two parts: in an input it
// is a missing reading, in a result it says that nothing could be computed. The cases therefore
// pair ordinary numbers with missing, zero or out-of-range ones.
constexpr double X = NO_VALUE;

TEST(DerivedValues, LevelVelocitiesAndRatios)
{
    // Paths pair up as 1+2, 3+4 and 5+6. Level 1 has the mean (10+12)/2 = 11 and the ratio 10/12 =
    // 0.8333; the means 11, 10 and 12 then give 11/10, 12/10 and 11/12.
    const sLevelValues six = ComputeLevels({10.0, 12.0, 9.0, 11.0, 11.0, 13.0}, false);
    EXPECT_DOUBLE_EQ(six.ve[0], 11.0);
    EXPECT_NEAR(six.ratio[0], 0.8333, 1e-4);
    EXPECT_DOUBLE_EQ(six.ve[1], 10.0);
    EXPECT_DOUBLE_EQ(six.ve[2], 12.0);
    EXPECT_DOUBLE_EQ(six.ratio12, 1.1);
    EXPECT_DOUBLE_EQ(six.ratio32, 1.2);
    EXPECT_NEAR(six.ratio13, 0.9167, 1e-4);

    // Zero is a reading and enters the mean, (10+0)/2 = 5, but cannot be a divisor. The missing
    // path 3 takes level 2 with it, and both ratios that divide by level 2.
    const sLevelValues zero = ComputeLevels({10.0, 0.0, X, 11.0, 11.0, 13.0}, false);
    EXPECT_DOUBLE_EQ(zero.ve[0], 5.0);
    EXPECT_EQ(zero.ratio[0], X);
    EXPECT_EQ(zero.ve[1], X);
    EXPECT_EQ(zero.ratio[1], X);
    EXPECT_EQ(zero.ratio12, X);
    EXPECT_EQ(zero.ratio32, X);

    // With three paths each one is a level of its own, so its ratio is 1.
    const sLevelValues three = ComputeLevels({7.0, 8.0, 9.0, X, X, X}, true);
    EXPECT_DOUBLE_EQ(three.ve[2], 9.0);
    EXPECT_DOUBLE_EQ(three.ratio[1], 1.0);
    EXPECT_DOUBLE_EQ(three.ratio13, 7.0 / 9.0);
}

TEST(DerivedValues, SwirlAverageOfThePresentAngles)
{
    EXPECT_DOUBLE_EQ(SwirlAverage({2.0, X, 4.0}), 3.0);
    EXPECT_EQ(SwirlAverage({X, X, X}), X);
}

TEST(DerivedValues, TurbulenceOverTheWindow)
{
    const double samples[] = {9.8, 10.2, 10.0};
    // The standard deviation 0.2 is taken relative to samples[0] = 9.8, giving 2.0408 percent; the
    // mean 10 would give 2.0.
    EXPECT_NEAR(Turbulence(samples, 3), 2.0408, 1e-4);
    EXPECT_EQ(Turbulence(samples, 1), X);
    const double zeroNewest[] = {0.0, 1.0};
    EXPECT_EQ(Turbulence(zeroNewest, 2), X);
}

TEST(DerivedValues, AgcDeviationAndFormula)
{
    const double up[] = {30, 32, 40, 44, 31, 33};
    // Path 3 against the mean of its pair: 40 - (40+44)/2 = -2.
    EXPECT_DOUBLE_EQ(AgcDeviation(2, up, 0), -2.0);
    EXPECT_DOUBLE_EQ(AgcDeviation(0, up, 1), 30 - 31.5);
    // Index 6 lies past the six paths, and 2 is no known method: both give 0.
    EXPECT_DOUBLE_EQ(AgcDeviation(6, up, 0), 0.0);
    EXPECT_DOUBLE_EQ(AgcDeviation(2, up, 2), 0.0);
    QString formula;
    AgcDeviationFormula(formula, 2, 0);
    EXPECT_EQ(formula, "AGC3 - (AGC3+AGC4)/2");
    AgcDeviationFormula(formula, 1, 5);
    EXPECT_EQ(formula, "???");
    AgcDeviationFormula(formula, 9, 0);
    EXPECT_EQ(formula, "");
}

TEST(DerivedValues, AgcCheckAgainstTheLimits)
{
    sUsmLimits limits;
    limits.agcUsed = true;
    const double alarm[] = {30, 30, 30, 30, 55, 30}; // path 5 deviates by 18.75 from the group mean
    const double far[] = {30, 30, 30, 30, 70, 30};   // 30 dB
    QString text;
    EXPECT_EQ(CheckAgcValues(4, true, alarm, limits, &text, 0), AGC_WARNING);
    EXPECT_EQ(text, "Pfad 5 up      : |AGC5 - (AGC1+AGC2+AGC5+AGC6)/4|>Warnung Grenzwert");
    EXPECT_EQ(CheckAgcValues(4, false, far, limits, &text, 0), AGC_ALARM);
    EXPECT_EQ(text, "Pfad 5 down: |AGC5 - (AGC1+AGC2+AGC5+AGC6)/4|>Alarm Grenzwert");
    limits.agcUsed = false;
    EXPECT_EQ(CheckAgcValues(4, true, far, limits, &text, 0), AGC_OK);
    EXPECT_TRUE(text.isEmpty());
    // agcUsed is still off here, so missing values are reported even when the limits are not
    // applied. It is path 2 that is missing while path 1 is checked.
    const double missing[] = {30, X, 30, 30, 30, 30};
    EXPECT_EQ(CheckAgcValues(0, true, missing, limits, &text, 0), AGC_MISSING);
    EXPECT_EQ(text, "Werte nicht verfügbar");
}

TEST(DerivedValues, FlowClasses)
{
    const struct
    {
        double v;
        // Classes 11 to 21 are forward flow and 10 down to 0 their mirror image: 1.0 is in 11,
        // -1.0 in 10. A lower bound belongs to its class, as 0.2 and 2.0 show, while 40.0 is
        // already outside.
        int expected;
    } cases[] = {{0.1, -1}, {1.0, 11}, {-1.0, 10}, {0.2, 11}, {2.0, 12}, {39.9, 21}, {-39.9, 0}, {40.0, -1},
                 {X, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFlowClass(c.v), c.expected) << c.v;
}

} // namespace
