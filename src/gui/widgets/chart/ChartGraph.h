#pragma once
// One curve of the program's chart. A line with more points than the graph has pixel columns
// is drawn as what the eye sees of it: per column one vertical run from its lowest to its
// highest point (joined to the column before), as wide as the pen. That is the same picture
// as the polyline through every point at a fraction of its cost; the curve keeps every point
// for the read-out. Anything else (markers, dashes, smooth lines, sparse points, vector
// output) is drawn point by point as usual.
#include <qcustomplot.h>

class CChartGraph : public QCPGraph
{
public:
    CChartGraph(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

    // Whether the curve, as it stands, is drawn by columns on this painter.
    bool DrawsByColumns(const QCPPainter& painter) const;

protected:
    void draw(QCPPainter* painter) override;

private:
    void DrawByColumns(QCPPainter& painter) const;
};
