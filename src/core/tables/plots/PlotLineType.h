#pragma once
// The six line types of a plot curve and the chart's line-type codes they stand for.

constexpr int PLOT_LINE_TYPE_COUNT = 6;

int PlotLineTypeCount();
// The code of line type 1..6; a type below 1 counts as 1, above 6 as 6.
int PlotLineTypeCode(int lineType);
// The line type of a code; 1 for a code that is not one of them.
int PlotLineTypeIndex(int code);
