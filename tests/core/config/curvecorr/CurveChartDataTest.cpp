// What the curve-correction chart shows: axis ranges, the sampled polynomial and the
// visible series.
#include "core/config/curvecorr/CurveChartData.h"

#include <gtest/gtest.h>

namespace {

// Flows are given in m3/h and the points stay in the order written, so a case can put its largest
// flow first, as the 12000 before 300 below does.
CCurveCorrection Points(std::initializer_list<std::pair<double, double>> points, bool extended)
{
    CCurveCorrection curve;
    for (const auto& [q, e] : points)
        curve.points.push_back(PointFromM3h(q, e));
    curve.extendedAxis = extended;
    return curve;
}

TEST(CurveChartData, AxisRangesFromThePoints)
{
    // Axes read flowMin, flowMax, errorMin, errorMax. The same largest flow of 1000 ends the axis
    // at 1100, or at 1500 with the extended axis.
    const struct
    {
        CCurveCorrection curve;
        sCurveAxes axes;
    } cases[] = {
        {Points({{100, -0.5}, {500, 0.2}, {1000, 0.4}}, true), {0, 1500, -2, 2}},
        {Points({{100, -0.5}, {500, 0.2}, {1000, 0.4}}, false), {0, 1100, -2, 2}},
        // An exact multiple still moves a step; errors beyond 2 widen the error axis.
        {Points({{12000, -2.7}, {300, 3.2}}, false), {0, 13000, -3, 4}},
        {Points({}, true), {0, 14000, -2, 2}},
        {Points({}, false), {0, 10000, -2, 2}},
    };
    for (const auto& c : cases) {
        const sCurveAxes axes = CurveAxesFor(c.curve);
        EXPECT_EQ(axes.flowMin, c.axes.flowMin);
        EXPECT_DOUBLE_EQ(axes.flowMax, c.axes.flowMax);
        EXPECT_DOUBLE_EQ(axes.errorMin, c.axes.errorMin);
        EXPECT_DOUBLE_EQ(axes.errorMax, c.axes.errorMax);
    }
    // In acfh the flows are those of the acfh column.
    CCurveCorrection acfh = Points({{100, 0.1}}, false);
    // Both flags are needed: a polynomial is calculated in acfh only when the meter also has a
    // calibration unit.
    acfh.inputAcfh = acfh.meterHasCalibUnit = true;
    // 100 m3/h is about 3531.47 acfh, and the axis ends at the next full hundred.
    EXPECT_DOUBLE_EQ(CurveAxesFor(acfh).flowMax, 3600);
}

TEST(CurveChartData, SamplesTheModelledErrorOverTheFlowAxis)
{
    CCurveCorrection curve = Points({}, true);
    // Terms and coefficients run from 1/Q^2 to Q^2, so this models f(Q) = 50/Q - 0.2.
    curve.terms = {false, true, true, false, false};
    curve.coefficients = {0, 50, -0.2, 0, 0};
    const std::vector<sCurveSample> samples = CurveSamples(curve, 1500);
    ASSERT_EQ(samples.size(), std::size_t(CURVE_SAMPLES));
    EXPECT_EQ(samples.front().q, 1);
    EXPECT_DOUBLE_EQ(samples[1].q, 1 + 1499.0 / 2000);
    // Sampling starts at 1, where 1/Q is finite, and stops one step of 0.7495 short of the axis
    // end, at 1499.2505.
    EXPECT_DOUBLE_EQ(samples.back().q, 1 + 1999 * 1499.0 / 2000);
    // -f(Q): the curve lies over the uncorrected points.
    EXPECT_DOUBLE_EQ(samples.front().e, -(50 - 0.2));
    EXPECT_DOUBLE_EQ(samples[1000].e, -(50 / samples[1000].q - 0.2));
}

TEST(CurveChartData, VisibleSeriesByMethodAndOption)
{
    using V = std::array<bool, SERIES_COUNT>;
    // The second flag matters only while the first is false. The parentheses around V keep the
    // macro from splitting its arguments at the commas.
    EXPECT_EQ(CurveVisibleSeries(false, false), (V{true, true, true, false}));
    EXPECT_EQ(CurveVisibleSeries(false, true), (V{false, true, false, false}));
    EXPECT_EQ(CurveVisibleSeries(true, false), (V{true, true, false, true}));
    EXPECT_EQ(CurveVisibleSeries(true, true), (V{true, true, false, true}));
}

} // namespace
