/*
 * Draws raw-signal curves, trigger markers, a cursor line and a legend on top of the general
 * chart. Setup fixes the ranges and empties the chart, after which the owner plots the curves
 * again and calls EndUpdate to draw. Trigger markers and the cursor share one set of line ids,
 * with the cursor's id placed after the markers. Mouse moves only emit CursorMoved; the owner
 * decides whether to call SetCursorLine.
 */
#include "gui/widgets/rawsignal/RawChart.h"

#include "gui/widgets/chart/ChartStyle.h"

#include <QGuiApplication>
#include <iterator>
#include <qcustomplot.h>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr double kMarkerHalfHeight = 100.0;
// The cursor line's id among the chart's marker lines: after every trigger marker.
constexpr int kCursorLine = RAW_PATHS * RAW_DIRECTIONS;

} // namespace

// Width 1 takes the first table entry, width 2 the second; 0, negative or too large widths give 0
// instead of reading outside the table.
int RawLineType(int width)
{
    return width >= 1 && width <= static_cast<int>(std::size(CHART_LINE_TYPE_CODES))
               ? CHART_LINE_TYPE_CODES[static_cast<size_t>(width - 1)]
               : 0;
}

COLORREF RawCursorColour(COLORREF background)
{
    // The mask keeps the 24 colour bits after the inversion: 0x102030 becomes 0xEFDFCF.
    return background == kWhite ? RAW_CURSOR_ON_WHITE : (~background & kWhite);
}

CRawChart::CRawChart(QWidget* parent) : CChart(parent, RAW_CHART_ID)
{
    connect(this, &CChart::MouseMoved, this, &CRawChart::OnMouseMoved);
    Setup(RAW_INITIAL_LENGTH, 2 * RAW_PATHS);
    EndUpdate();
}

// Drops all points, so every curve that should stay visible must be plotted again afterwards.
// UndoZoom comes last to bring the view back to the ranges just set.
void CRawChart::Setup(int commonLength, int curveCount)
{
    SetCurveCount(curveCount);
    SetPointCount(commonLength);
    Data().Clear();
    SetXRange({0, static_cast<double>(commonLength)});
    SetYRange(sChartRange{-RAW_Y_RANGE, RAW_Y_RANGE});
    UndoZoom();
}

void CRawChart::PlotCurve(int curve, const float* samples, int count, COLORREF colour, int lineType)
{
    if (curve < 0 || curve >= GetCurveCount())
        return;
    sChartCurveStyle style;
    style.colour = colour;
    style.lineType = lineType;
    SetCurveStyle(curve, style);
    // Thin curves draw fastest as one polyline each; thick ones as separate segments, whose
    // joins would otherwise take most of the redraw.
    m_thickCurves.set(static_cast<size_t>(curve), ChartLineWidth(lineType) > 1);
    // The hint holds for the whole plot, so a single thick curve switches it on for all. One bit
    // per curve lets it go off again when the last thick curve is plotted thin.
    Plot()->setPlottingHint(QCP::phFastPolylines, m_thickCurves.any());
    const double null = Data().GetNullValue();
    // The loop runs over the chart's point count, not the curve's: with 1000 points and 800
    // samples, 800 to 999 become empty, and samples beyond the chart's length are left out.
    for (int i = 0; i < GetPointCount(); ++i) {
        if (i < count)
            SetPoint(curve, i, i, samples[i]);
        else
            SetPoint(curve, i, null, null);
    }
}

void CRawChart::ClearCurve(int curve)
{
    const double null = Data().GetNullValue();
    for (int i = 0; i < GetPointCount(); ++i)
        SetPoint(curve, i, null, null);
}

int CRawChart::DrawnPoints(int curve) const
{
    return curve >= 0 && curve < GetCurveCount() ? Plot()->graph(curve)->data()->size() : 0;
}

// Markers use the ids from 0 up, and ids left from a longer earlier list are removed: after 5
// markers, a list of 3 removes 3 and 4. The list must not be longer than kCursorLine, or a marker
// would take the cursor's id.
void CRawChart::SetTriggerMarkers(const std::vector<sRawTriggerMarker>& markers)
{
    const int count = static_cast<int>(markers.size());
    for (int i = 0; i < count; ++i) {
        const sRawTriggerMarker& marker = markers[static_cast<size_t>(i)];
        SetMarkerLine(i, marker.sample, kMarkerHalfHeight, -kMarkerHalfHeight, marker.colour);
    }
    for (int i = count; i < m_markerCount; ++i)
        RemoveMarkerLine(i);
    m_markerCount = count;
}

void CRawChart::SetLegend(const std::vector<sRawLegendRow>& rows)
{
    m_legendRows = static_cast<int>(rows.size());
    SetTableShown(m_legendRows > 0);
    SetTableSize(m_legendRows, RAW_LEGEND_COLUMNS);
    for (int r = 0; r < m_legendRows; ++r) {
        const sRawLegendRow& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < RAW_LEGEND_COLUMNS; ++c) {
            SetTableCell(r, c, row.cells[c]);
            SetTableCellColor(r, c, row.colour);
        }
    }
}

QString CRawChart::LegendCell(int row, int column) const
{
    return GetTableCell(row, column);
}

void CRawChart::SetCursorLine(double x)
{
    // An exact comparison is enough, since RAW_CURSOR_OFF is a marker value passed on unchanged,
    // not a computed position.
    if (x == RAW_CURSOR_OFF) {
        RemoveMarkerLine(kCursorLine);
        return;
    }
    const sChartRange y = GetVisibleYRange();
    SetMarkerLine(kCursorLine, x, y.max, y.min, RawCursorColour(sChartColors().background));
}

void CRawChart::OnMouseMoved(QPoint pos)
{
    // With the left button down the user may be dragging a zoom rectangle, so the cursor is
    // switched off. Outside the graph nothing is emitted and the cursor stays where it was.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        emit CursorMoved(RAW_CURSOR_OFF);
        return;
    }
    if (GetGraphRect().contains(pos))
        emit CursorMoved(PixelToData(pos).x());
}
