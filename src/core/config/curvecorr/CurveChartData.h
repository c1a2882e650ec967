#pragma once
// What the curve-correction chart shows, without the chart: its axis ranges, the sampled
// correction polynomial and which of its four series are visible.
#include "core/config/curvecorr/CurveCorrection.h"

#include <array>
#include <vector>

// The chart's series.
enum ECurveSeries { SERIES_UNCORRECTED = 0, SERIES_CORRECTED, SERIES_POLYNOMIAL, SERIES_CALIBRATION, SERIES_COUNT };

constexpr int CURVE_SAMPLES = 2000;
// The flow axis with the extended-axis option reaches this share of the largest flow.
constexpr double EXTENDED_AXIS_FACTOR = 1.4;

struct sCurveAxes
{
    double flowMin = 0, flowMax = 0;   // in the calculation unit
    double errorMin = 0, errorMax = 0; // per cent
};

// Before any points are shown: flow 0 to 14000 (extended) or 10000, error -2 to 2.
sCurveAxes DefaultCurveAxes(bool extendedAxis);
// From the points: flow 0 to the largest flow (x 1.4 when extended) rounded up to two
// significant digits; error at least -2 to 2, wider to the errors rounded outwards to one
// digit. No points: the defaults.
sCurveAxes CurveAxesFor(const CCurveCorrection& curve);

struct sCurveSample
{
    double q = 0;
    double e = 0;
};
// The polynomial sampled at CURVE_SAMPLES flows from Q = 1 in steps of (axis max - 1) / 2000,
// with the value -f(Q), so that the curve lies over the uncorrected points.
std::vector<sCurveSample> CurveSamples(const CCurveCorrection& curve, double flowAxisMax);

// Polynomial: the corrected points always, the uncorrected points and the polynomial unless
// only the corrected errors are shown. Interpolation: the points, the corrected points and
// the calibration curve, never a polynomial.
std::array<bool, SERIES_COUNT> CurveVisibleSeries(bool interpolation, bool onlyCorrected);
