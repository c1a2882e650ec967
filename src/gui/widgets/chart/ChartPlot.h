#pragma once
// QCustomPlot with its layout pass reachable: drawing a chart at another size (an image, a
// printout) lays it out for that size, and the screen layout must come back right away.
// A resize lays the chart out and marks it for drawing: the toolkit would draw it at every
// resize, also while hidden and while its window is laid out, and a window with charts would
// reach the screen only after all of them were drawn. It is drawn once, before the paint that
// shows it, unless a drawing for new data came first.
#include <qcustomplot.h>

class CChartPlot : public QCustomPlot
{
public:
    explicit CChartPlot(QWidget* parent = nullptr);
    void Relayout() { updateLayout(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_drawPending = false;
};
