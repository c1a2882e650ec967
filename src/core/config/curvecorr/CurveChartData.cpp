/*
 * Works out the chart's axis ranges, polynomial samples and series visibility as plain values,
 * leaving the curve unchanged. Point flows are read through the curve's own choice of unit, and
 * samples are evaluated with its last coefficients, so the flow axis maximum given to CurveSamples
 * must be in the unit the curve was fitted in.
 */
#include "core/config/curvecorr/CurveChartData.h"

#include "core/util/Numbers.h"

#include <algorithm>

namespace {

constexpr double DEFAULT_FLOW_MAX = 10000;
constexpr double DEFAULT_FLOW_MAX_EXTENDED = 14000;
constexpr double ERROR_AXIS_LIMIT = 2;
constexpr int FLOW_AXIS_DIGITS = 2;
constexpr int ERROR_AXIS_DIGITS = 1;
constexpr double FIRST_SAMPLE_FLOW = 1;

} // namespace

sCurveAxes DefaultCurveAxes(bool extendedAxis)
{
    return {0, extendedAxis ? DEFAULT_FLOW_MAX_EXTENDED : DEFAULT_FLOW_MAX, -ERROR_AXIS_LIMIT, ERROR_AXIS_LIMIT};
}

sCurveAxes CurveAxesFor(const CCurveCorrection& curve)
{
    if (curve.points.empty())
        return DefaultCurveAxes(curve.extendedAxis);
    // Searched rather than taken from the last point, since the points need not be sorted here.
    double qMax = curve.Flow(curve.points.front());
    double eMin = curve.points.front().e, eMax = eMin;
    for (const sMp& point : curve.points) {
        qMax = std::max(qMax, curve.Flow(point));
        eMin = std::min(eMin, point.e);
        eMax = std::max(eMax, point.e);
    }
    const double k = curve.extendedAxis ? EXTENDED_AXIS_FACTOR : 1.0;
    sCurveAxes axes;
    // Extended, with a largest flow of 1234 and errors from -0.5 to 2.3: 1.4 * 1234 = 1727.6 gives
    // 1800, the lower limit stays at -2 and the upper one becomes 3.
    axes.flowMax = RoundSignificant(k * qMax, FLOW_AXIS_DIGITS, true);
    axes.errorMin = std::min(-ERROR_AXIS_LIMIT, RoundSignificant(eMin, ERROR_AXIS_DIGITS, false));
    axes.errorMax = std::max(ERROR_AXIS_LIMIT, RoundSignificant(eMax, ERROR_AXIS_DIGITS, true));
    return axes;
}

std::vector<sCurveSample> CurveSamples(const CCurveCorrection& curve, double flowAxisMax)
{
    std::vector<sCurveSample> samples(CURVE_SAMPLES);
    // Starting at 1 keeps Q = 0 out of the 1/Q terms. The axis end itself is not sampled: for
    // 10000 the step is 4.9995 and the last flow 9995.0005.
    const double step = (flowAxisMax - FIRST_SAMPLE_FLOW) / CURVE_SAMPLES;
    for (int i = 0; i < CURVE_SAMPLES; ++i) {
        const double q = FIRST_SAMPLE_FLOW + step * i;
        samples[static_cast<std::size_t>(i)] = {q, curve.ModelledError(q)};
    }
    return samples;
}

std::array<bool, SERIES_COUNT> CurveVisibleSeries(bool interpolation, bool onlyCorrected)
{
    if (interpolation)
        return {true, true, false, true};
    return {!onlyCorrected, true, !onlyCorrected, false};
}
