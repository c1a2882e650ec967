#pragma once
// The raw-signal chart on QCustomPlot: one curve per path and direction over a fixed x
// range (the common curve length) and the 12-bit y range with a margin, the trigger
// markers, the read-out cursor line and the legend table in the plot's top left corner.
// A rectangle dragged with the left button zooms; UndoZoom brings the fixed ranges back.
#include "core/platform/Colour.h"
#include "core/widgets/rawsignal/RawSignalSet.h"

#include <qcustomplot.h>
#include <vector>

constexpr double RAW_Y_RANGE = 2252.8;        // the 12-bit range +-2048 with 10 % margin
constexpr COLORREF RAW_CHART_TEXT = 0x483F33;
constexpr COLORREF RAW_CHART_LINES = 0xD4D4D4;
constexpr COLORREF RAW_CURSOR_ON_WHITE = 0xFFB0B0;
constexpr double RAW_CURSOR_OFF = -1000000;   // a cursor position off the chart

// The pen width of a chart line-type code (0, 5, 6, 9, 10, 11 are widths 1 to 6); 1 for others.
int RawLineWidth(int lineType);
// The line-type code of a width 1 to 6; 0 for others.
int RawLineType(int width);

class CRawChart : public QCustomPlot
{
    Q_OBJECT
public:
    explicit CRawChart(QWidget* parent = nullptr);

    // Fixed ranges over commonLength points, curveCount curves, none drawn.
    void Setup(int commonLength, int curveCount);
    void PlotCurve(int curve, const float* samples, int count, COLORREF colour, int lineType);
    void ClearCurve(int curve);
    void SetTriggerMarkers(const std::vector<sRawTriggerMarker>& markers);
    void SetLegend(const std::vector<sRawLegendRow>& rows);
    // The cursor line at a sample position; RAW_CURSOR_OFF hides it.
    void SetCursorLine(double x);

    bool IsZoomed() const;
    void UndoZoom();
    int CurveCount() const { return graphCount(); }
    // The points of a curve that are drawn (tests).
    int DrawnPoints(int curve) const;
    int LegendRowCount() const { return static_cast<int>(m_legend.size()); }
    QString LegendCell(int row, int column) const;
    int MarkerCount() const { return static_cast<int>(m_markers.size()); }

signals:
    // The cursor follows the mouse: the sample position under it, RAW_CURSOR_OFF while the
    // left button is held.
    void CursorMoved(double x);
    void ZoomChanged();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int m_commonLength = RAW_INITIAL_LENGTH;
    std::vector<QCPItemLine*> m_markers;
    std::vector<std::array<QCPItemText*, RAW_LEGEND_COLUMNS>> m_legend;
    QCPItemStraightLine* m_cursor;
};
