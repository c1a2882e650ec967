#pragma once
// QCustomPlot with its layout pass reachable: drawing a chart at another size (an image, a
// printout) lays it out for that size, and the screen layout must come back right away.
#include <qcustomplot.h>

class CChartPlot : public QCustomPlot
{
public:
    using QCustomPlot::QCustomPlot;
    void Relayout() { updateLayout(); }
};
