#include "gui/widgets/rawsignal/RawChart.h"

#include <QMouseEvent>
#include <array>

namespace {

constexpr std::array<int, 6> kLineTypes = {0, 5, 6, 9, 10, 11};
constexpr int kLegendLeft = 8;
constexpr int kLegendTop = 6;
constexpr int kLegendRowHeight = 15;
constexpr int kLegendColumns[RAW_LEGEND_COLUMNS] = {0, 80, 150};
constexpr COLORREF kWhite = 0xFFFFFF;

QPen Pen(COLORREF colour, int width = 1)
{
    return QPen(ToQColor(colour), width);
}

} // namespace

int RawLineWidth(int lineType)
{
    for (size_t i = 0; i < kLineTypes.size(); ++i)
        if (kLineTypes[i] == lineType)
            return static_cast<int>(i) + 1;
    return 1;
}

int RawLineType(int width)
{
    return width >= 1 && width <= static_cast<int>(kLineTypes.size()) ? kLineTypes[static_cast<size_t>(width - 1)] : 0;
}

CRawChart::CRawChart(QWidget* parent) : QCustomPlot(parent), m_cursor(new QCPItemStraightLine(this))
{
    // Thick pens on long curves otherwise take seconds per redraw.
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    setBackground(ToQColor(kWhite));
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setBasePen(Pen(RAW_CHART_TEXT));
        axis->setTickPen(Pen(RAW_CHART_TEXT));
        axis->setSubTickPen(Pen(RAW_CHART_TEXT));
        axis->setTickLabelColor(ToQColor(RAW_CHART_TEXT));
        axis->grid()->setPen(QPen(ToQColor(RAW_CHART_LINES), 1, Qt::DotLine));
    }
    setSelectionRectMode(QCP::srmZoom);
    connect(selectionRect(), &QCPSelectionRect::accepted, this, [this] { emit ZoomChanged(); });
    m_cursor->setVisible(false);
    setMouseTracking(true);
    Setup(RAW_INITIAL_LENGTH, 2 * RAW_PATHS);
}

void CRawChart::Setup(int commonLength, int curveCount)
{
    m_commonLength = commonLength;
    while (graphCount() > curveCount)
        removeGraph(graphCount() - 1);
    while (graphCount() < curveCount)
        addGraph();
    for (int i = 0; i < graphCount(); ++i)
        graph(i)->data()->clear();
    UndoZoom();
}

void CRawChart::PlotCurve(int curve, const float* samples, int count, COLORREF colour, int lineType)
{
    if (curve < 0 || curve >= graphCount())
        return;
    QVector<QCPGraphData> points(count);
    for (int i = 0; i < count; ++i)
        points[i] = QCPGraphData(i, samples[i]);
    QCPGraph* g = graph(curve);
    g->data()->set(points, true);
    g->setPen(Pen(colour, RawLineWidth(lineType)));
    replot(rpQueuedReplot);
}

void CRawChart::ClearCurve(int curve)
{
    if (curve < 0 || curve >= graphCount())
        return;
    graph(curve)->data()->clear();
    replot(rpQueuedReplot);
}

int CRawChart::DrawnPoints(int curve) const
{
    return curve >= 0 && curve < graphCount() ? graph(curve)->data()->size() : 0;
}

void CRawChart::SetTriggerMarkers(const std::vector<sRawTriggerMarker>& markers)
{
    while (m_markers.size() > markers.size()) {
        removeItem(m_markers.back());
        m_markers.pop_back();
    }
    while (m_markers.size() < markers.size())
        m_markers.push_back(new QCPItemLine(this));
    for (size_t i = 0; i < markers.size(); ++i) {
        m_markers[i]->start->setCoords(markers[i].sample, 100);
        m_markers[i]->end->setCoords(markers[i].sample, -100);
        m_markers[i]->setPen(Pen(markers[i].colour));
    }
    replot(rpQueuedReplot);
}

void CRawChart::SetLegend(const std::vector<sRawLegendRow>& rows)
{
    while (m_legend.size() > rows.size()) {
        for (QCPItemText* cell : m_legend.back())
            removeItem(cell);
        m_legend.pop_back();
    }
    while (m_legend.size() < rows.size()) {
        std::array<QCPItemText*, RAW_LEGEND_COLUMNS> cells{};
        const int row = static_cast<int>(m_legend.size());
        for (int c = 0; c < RAW_LEGEND_COLUMNS; ++c) {
            QCPItemText* cell = new QCPItemText(this);
            cell->position->setType(QCPItemPosition::ptAxisRectRatio);
            cell->position->setAxisRect(axisRect());
            cell->position->setCoords(0, 0);
            cell->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            cell->setPadding(QMargins(kLegendLeft + kLegendColumns[c], kLegendTop + row * kLegendRowHeight, 0, 0));
            cell->setClipToAxisRect(true);
            cells[static_cast<size_t>(c)] = cell;
        }
        m_legend.push_back(cells);
    }
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < RAW_LEGEND_COLUMNS; ++c) {
            m_legend[r][static_cast<size_t>(c)]->setText(rows[r].cells[c]);
            m_legend[r][static_cast<size_t>(c)]->setColor(ToQColor(rows[r].colour));
        }
    replot(rpQueuedReplot);
}

QString CRawChart::LegendCell(int row, int column) const
{
    if (row < 0 || row >= LegendRowCount() || column < 0 || column >= RAW_LEGEND_COLUMNS)
        return {};
    return m_legend[static_cast<size_t>(row)][static_cast<size_t>(column)]->text();
}

void CRawChart::SetCursorLine(double x)
{
    m_cursor->setVisible(x != RAW_CURSOR_OFF);
    m_cursor->point1->setCoords(x, 1);
    m_cursor->point2->setCoords(x, -1);
    // The graph background inverted, or a light colour on the usual white one.
    const COLORREF background = ToColorRef(axisRect()->backgroundBrush().color());
    const COLORREF colour = axisRect()->backgroundBrush().style() == Qt::NoBrush || background == kWhite
                                ? RAW_CURSOR_ON_WHITE
                                : (~background & kWhite);
    m_cursor->setPen(Pen(colour));
    replot(rpQueuedReplot);
}

bool CRawChart::IsZoomed() const
{
    return xAxis->range() != QCPRange(0, m_commonLength) || yAxis->range() != QCPRange(-RAW_Y_RANGE, RAW_Y_RANGE);
}

void CRawChart::UndoZoom()
{
    xAxis->setRange(0, m_commonLength);
    yAxis->setRange(-RAW_Y_RANGE, RAW_Y_RANGE);
    replot(rpQueuedReplot);
}

void CRawChart::mouseMoveEvent(QMouseEvent* e)
{
    QCustomPlot::mouseMoveEvent(e);
    if (e->buttons() & Qt::LeftButton) {
        emit CursorMoved(RAW_CURSOR_OFF);
        return;
    }
    if (axisRect()->rect().contains(e->pos()))
        emit CursorMoved(xAxis->pixelToCoord(e->position().x()));
}
