#pragma once
// Small pure helpers of the plot definitions.

// The chart line-type code of a plot curve's line type 1..6 (clamped): 0, 5, 6, 9, 10, 11.
int PlotLineTypeCode(int lineType);
