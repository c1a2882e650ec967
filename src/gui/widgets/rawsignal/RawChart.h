#pragma once
// The raw-signal chart on the program's chart: one curve per path and direction over a
// fixed x range (the common curve length) and the 12-bit y range with a margin, the
// trigger markers, the read-out cursor line and the legend table in the graph's top left
// corner. A rectangle dragged with the left button zooms; UndoZoom brings the fixed
// ranges back. Images and printouts are the chart's own.
#include "core/platform/Colour.h"
#include "core/widgets/rawsignal/RawSignalSet.h"
#include "gui/widgets/chart/Chart.h"

#include <bitset>
#include <vector>

constexpr int RAW_CHART_ID = 1001;
constexpr double RAW_Y_RANGE = 2252.8;        // the 12-bit range +-2048 with 10 % margin
constexpr COLORREF RAW_CURSOR_ON_WHITE = 0xFFB0B0;
constexpr double RAW_CURSOR_OFF = -1000000;   // a cursor position off the chart

// The line-type code of a width 1 to 6; 0 for others.
int RawLineType(int width);
// The cursor line's colour on a graph background: the background inverted, or a light
// colour on the usual white one.
COLORREF RawCursorColour(COLORREF background);

class CRawChart : public CChart
{
    Q_OBJECT
public:
    explicit CRawChart(QWidget* parent = nullptr);

    // Fixed ranges over commonLength points, curveCount curves, none drawn.
    void Setup(int commonLength, int curveCount);
    // The samples of a curve, padded with empty points up to the common length. Like the
    // other changes below, it is drawn at the next EndUpdate.
    void PlotCurve(int curve, const float* samples, int count, COLORREF colour, int lineType);
    void ClearCurve(int curve);
    void SetTriggerMarkers(const std::vector<sRawTriggerMarker>& markers);
    void SetLegend(const std::vector<sRawLegendRow>& rows);
    // The cursor line at a sample position over the visible y range; RAW_CURSOR_OFF hides it.
    void SetCursorLine(double x);

    int CurveCount() const { return GetCurveCount(); }
    // The points of a curve that are drawn (tests).
    int DrawnPoints(int curve) const;
    int LegendRowCount() const { return m_legendRows; }
    QString LegendCell(int row, int column) const;
    int MarkerCount() const { return m_markerCount; }

signals:
    // The cursor follows the mouse: the sample position under it, RAW_CURSOR_OFF while the
    // left button is held.
    void CursorMoved(double x);

private:
    void OnMouseMoved(QPoint pos);

    std::bitset<RAW_PATHS * RAW_DIRECTIONS> m_thickCurves;
    int m_markerCount = 0;
    int m_legendRows = 0;
};
