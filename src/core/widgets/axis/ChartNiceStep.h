#pragma once
// Step sizes that make readable axes: base 10 for values, base 12 for the time units,
// and the minor steps that suit each time unit.

// A pleasant major step for a span x > 0 split into about `ticks` intervals.
double ChartNiceStep(double x, int ticks);
// The same on a base-12 scale (twelfths, sixths, quarters, halves of a power of 12).
double ChartNiceStep12(double x, int ticks);
// The minor step of a time axis for a unit level (1 seconds .. 7 years) and major step;
// 0 means no minor ticks.
double ChartTimeMinorStep(int level, double step);
