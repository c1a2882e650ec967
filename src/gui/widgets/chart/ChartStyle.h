#pragma once
// The look of a chart: how a curve is drawn (its method, marker and line type, by the codes
// the chart widgets set) and the chart's colours.
#include "core/platform/Colour.h"

// How a curve's points are drawn.
enum EChartPlotMethod { CHART_PLOT_LINE = 0, CHART_PLOT_POINTS = 2, CHART_PLOT_POINTS_AND_LINE = 17 };

// The marker at each point.
enum EChartMarker { CHART_MARKER_SOLID_DOT = 3, CHART_MARKER_SOLID_SQUARE = 5, CHART_MARKER_NONE = 73 };

// Line-type codes, thinnest first: a plot's line types 1 to 6 map to them in this order.
constexpr int CHART_LINE_TYPE_CODES[] = {0, 5, 6, 9, 10, 11};
// The pen width in pixels of a line-type code; unknown codes draw thin lines.
int ChartLineWidth(int lineTypeCode);

struct sChartCurveStyle
{
    COLORREF colour = 0x000000;
    EChartPlotMethod method = CHART_PLOT_LINE;
    EChartMarker marker = CHART_MARKER_NONE;
    int lineType = 0;
    bool largePoints = false;
};

// The colours every chart of the program uses unless it sets its own.
struct sChartColors
{
    COLORREF background = 0xFFFFFF;
    COLORREF text = 0x483F33;
    COLORREF grid = 0xD4D4D4;
    COLORREF axis = 0x483F33;
    COLORREF tableBackground = 0xFFFFFF;
    COLORREF tableText = 0x483F33;
};
