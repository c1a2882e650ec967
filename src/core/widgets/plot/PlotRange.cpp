/*
 * Widens a curve's y range in place and converts values to per cent of it and back. Stored per
 * cents belong to the range they were made with, so after ExpandPlotRange reports a change they
 * must be converted back with the old ends before the new ones are applied.
 */
#include "core/widgets/plot/PlotRange.h"

#include "core/util/Numbers.h"

namespace {

constexpr double BAND_FRACTION = 0.05;
constexpr int ROUND_DIGITS = 4;
constexpr double ZERO_HALF_SPAN = 0.05;
constexpr double PERCENT = 100.0;

} // namespace

bool ExpandPlotRange(double x, double& minimum, double& maximum)
{
    if (x == PLOT_NULL_VALUE)
        return false;
    if (x == 0 && minimum == 0 && maximum == 0) {
        minimum = -ZERO_HALF_SPAN;
        maximum = ZERO_HALF_SPAN;
        return true;
    }
    double span = maximum - minimum;
    // An empty range has no band, so it goes through both branches: 5 to 5 with x = 7 gets span 2
    // and ends near 4.9 and 7.1.
    const bool empty = span == 0;
    double lower = minimum + BAND_FRACTION * span;
    double upper = maximum - BAND_FRACTION * span;
    bool moved = false;
    if (x < lower || empty) {
        if (x < lower)
            span += lower - x;
        lower = x < lower ? x : lower;
        moved = true;
    }
    if (x > upper || empty) {
        if (x > upper)
            span += x - upper;
        upper = x > upper ? x : upper;
        moved = true;
    }
    if (!moved)
        return false;
    // Both ends are set anew from the enlarged span: 0 to 10 with x = 10 gives lower 0.5, upper
    // 10, span 10.5, and so about -0.025 to 10.53.
    const double newMinimum = RoundSignificant(lower - BAND_FRACTION * span, ROUND_DIGITS, false);
    const double newMaximum = RoundSignificant(upper + BAND_FRACTION * span, ROUND_DIGITS, true);
    if (newMinimum == minimum && newMaximum == maximum)
        return false;
    minimum = newMinimum;
    maximum = newMaximum;
    return true;
}

double ToPlotPercent(double value, double minimum, double maximum)
{
    if (value == PLOT_NULL_VALUE || minimum == maximum)
        return value;
    return (value - minimum) / (maximum - minimum) * PERCENT;
}

double FromPlotPercent(double percent, double minimum, double maximum)
{
    if (percent == PLOT_NULL_VALUE || minimum == maximum)
        return percent;
    return minimum + (maximum - minimum) * percent / PERCENT;
}
