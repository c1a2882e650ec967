#include "gui/widgets/chart/ChartPlot.h"

void CChartPlot::resizeEvent(QResizeEvent*)
{
    // Laid out at once, so that positions on the chart are right before it is drawn.
    setViewport(rect());
    updateLayout();
    m_drawPending = true;
    update();
}

void CChartPlot::paintEvent(QPaintEvent* event)
{
    if (m_drawPending) {
        m_drawPending = false;
        replot(rpQueuedRefresh);
    }
    QCustomPlot::paintEvent(event);
}
