#pragma once
// The y range of a live plot curve: widened when a value leaves its inner band, and values
// kept in per cent of it when the curves of a plot have different units.

// The missing value of the plot chart's arrays.
constexpr double PLOT_NULL_VALUE = -9999.0;

// Widens [minimum, maximum] so that x lies inside the band 5 % of the span away from
// either end, rounding the new ends outwards to four significant digits; a range and value
// all 0 become -0.05 to 0.05. False when nothing changed (x inside the band, or x missing).
bool ExpandPlotRange(double x, double& minimum, double& maximum);

// The value in per cent of the range; unchanged when the range is empty or the value missing.
double ToPlotPercent(double value, double minimum, double maximum);
// The value a stored per cent stands for; unchanged when the range is empty or the value missing.
double FromPlotPercent(double percent, double minimum, double maximum);
