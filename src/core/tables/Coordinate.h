#pragma once
// Small pure helpers of the value lists and plot definitions.
#include <QString>

// "J-45" from the coordinate letters and number.
QString FormatCoordinate(const QString& letters, int number);

// The chart line-type code of a plot curve's line type 1..6 (clamped): 0, 5, 6, 9, 10, 11.
int PlotLineTypeCode(int lineType);
