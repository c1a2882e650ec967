#include "gui/widgets/chart/ChartPlot.h"

CChartPlot::CChartPlot(QWidget* parent) : QCustomPlot(parent)
{
    connect(this, &QCustomPlot::beforeReplot, this, [this] { m_drawPending = false; });
}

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
    if (m_drawPending)
        replot(rpQueuedRefresh);
    QCustomPlot::paintEvent(event);
}
