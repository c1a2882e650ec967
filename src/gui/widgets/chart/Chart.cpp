/*
 * Shows curves, marker lines, a legend and a value table on a QCustomPlot that fills the widget.
 * Points collect in m_data and reach the graphs only in EndUpdate, which syncs each curve, clears
 * the change marks, sets the ranges, places legend and table and queues a redraw. The plot's x
 * axis works in keys: ToKey makes them from the caller's x values, as seconds on a time axis, and
 * FromKey turns them back. While m_zoomed is set, updates leave both ranges as they are, until
 * UndoZoom or Reset clears it.
 */
#include "gui/widgets/chart/Chart.h"

#include "core/platform/RuntimeLocale.h"
#include "core/widgets/axis/ChartAxis.h"
#include "gui/widgets/chart/ChartGraph.h"
#include "gui/widgets/chart/ChartPlot.h"
#include "gui/widgets/chart/ChartTable.h"
#include "gui/widgets/chart/ChartTimeTicker.h"

#include <QMouseEvent>
#include <cmath>
#include <qcustomplot.h>

namespace {

// Fonts are sized in pixels, so that images and printouts scale them with the chart.
const QString FONT_FAMILY = QStringLiteral("Arial");
constexpr int FONT_PIXELS = 11;
constexpr int TITLE_FONT_PIXELS = 13;
// An automatic y range aims at about this many ticks.
constexpr int AUTO_Y_TICKS = 5;
// Marker pixels for small and large points.
constexpr double POINT_SIZE_SMALL = 4, POINT_SIZE_LARGE = 7;
// Curves with more visible points than this per pixel of the graph's width are drawn without
// antialiasing: smoothing adds nothing there, and it would take most of the redraw.
constexpr double SMOOTH_POINTS_PER_PIXEL = 1.0;
// Selection rectangles smaller than this (pixels) are a click, not a zoom.
constexpr int MIN_ZOOM_PIXELS = 3;
// The legend's row and column take only the room they need.
constexpr int LEGEND_ROW_STRETCH_PERCENT = 1;

QFont ChartFont(int pixels)
{
    QFont font(FONT_FAMILY);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

CChart::CChart(QWidget* parent, int controlId) : QWidget(parent), m_controlId(controlId), m_plot(new CChartPlot(this))
{
    // Has to come before Reset, which already uses the table made here.
    SetUpPlot();
    Reset();
}

CChart::~CChart() = default;

void CChart::SetUpPlot()
{
    // The message hook hands the wheel over a chart window to the window's parent.
    m_plot->setProperty("chartWindow", true);
    m_plot->setMouseTracking(true);
    m_plot->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    m_plot->setInteractions({});
    // In this mode the plot draws the selection rectangle but does not act on it; the accepted
    // signal connected below hands it to OnZoomRect.
    m_plot->setSelectionRectMode(QCP::srmCustom);
    m_plot->installEventFilter(this);
    // The second axes serve only as the top and right edges of the graph's frame, hence no ticks
    // or labels.
    m_plot->xAxis2->setVisible(true);
    m_plot->yAxis2->setVisible(true);
    for (QCPAxis* frame : {m_plot->xAxis2, m_plot->yAxis2})
    {
        frame->setTicks(false);
        frame->setTickLabels(false);
    }
    m_table = new CChartTable(m_plot);
    m_table->SetFont(ChartFont(FONT_PIXELS));
    // The table stays readable over the curves and the marker lines.
    m_table->setLayer(QStringLiteral("legend"));

    // The legend stands centred in a row of its own below the graph. Empty elements either
    // side let the row, and so the graph above it, take the whole width.
    m_plot->axisRect()->insetLayout()->take(m_plot->legend);
    auto* legendRow = new QCPLayoutGrid;
    // Row 0 holds the graph. A title set later is inserted above, which moves both rows down by
    // one.
    m_plot->plotLayout()->addElement(1, 0, legendRow);
    legendRow->addElement(0, 0, new QCPLayoutElement(m_plot));
    legendRow->addElement(0, 1, m_plot->legend);
    legendRow->addElement(0, 2, new QCPLayoutElement(m_plot));
    legendRow->setColumnStretchFactor(1, LEGEND_ROW_STRETCH_PERCENT / 100.0);
    m_plot->plotLayout()->setRowStretchFactor(1, LEGEND_ROW_STRETCH_PERCENT / 100.0);
    m_plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    m_plot->legend->setBorderPen(Qt::NoPen);
    m_plot->legend->setFont(ChartFont(FONT_PIXELS));

    // A rectangle that is cancelled or accepted ends in ZoomFinished; for an accepted one
    // OnZoomRect sends it.
    connect(m_plot->selectionRect(), &QCPSelectionRect::started, this, [this] { emit ZoomStarted(); });
    connect(m_plot->selectionRect(), &QCPSelectionRect::canceled, this, [this] { emit ZoomFinished(); });
    connect(m_plot->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& rect, QMouseEvent*) { OnZoomRect(rect); });
    connect(m_plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        m_lastMouse = event->pos();
        emit MouseMoved(m_lastMouse);
    });
}

void CChart::Reset()
{
    // This deletes the graphs that m_curves points to, so the list has to be emptied along with
    // it.
    m_plot->clearGraphs();
    m_curves.clear();
    m_data = CChartData();
    // The plot owns the lines and removeItem deletes them; the map holds plain pointers, which
    // would dangle if it were not cleared next.
    for (const auto& [id, line] : m_markers)
        m_plot->removeItem(line);
    m_markers.clear();
    m_table->SetSize(0, 0);
    m_table->setVisible(false);
    SetTitle(QString());
    SetAxisTitles(QString(), QString());
    m_xRange.reset();
    m_yRange.reset();
    m_zoomed = false;
    SetTimeAxis(false, CLOCK_24_HOUR);
    SetYAxisFormat(Y_AXIS_NUMBERS);
    SetLegendShown(false);
    SetColors(sChartColors());
    m_plot->setLocale(RuntimeLocale().locale);
}

void CChart::SetCurveCount(int curves)
{
    m_data.SetCurveCount(curves);
    // Both loops go by the count that m_data reports, not by the argument, so that each curve
    // state has its data. Removing a graph deletes it and takes its legend entry away.
    while (static_cast<int>(m_curves.size()) > m_data.GetCurveCount())
    {
        m_plot->removeGraph(m_curves.back().graph);
        m_curves.pop_back();
    }
    while (static_cast<int>(m_curves.size()) < m_data.GetCurveCount())
    {
        sCurveState state;
        // The graph registers itself with the plot of its axes, which then owns it.
        state.graph = new CChartGraph(m_plot->xAxis, m_plot->yAxis);
        state.graph->setAdaptiveSampling(true);
        m_curves.push_back(state);
        ApplyStyle(static_cast<int>(m_curves.size()) - 1);
    }
    // With 0 here, the next change to a curve rebuilds its graph from the first point instead of
    // appending.
    for (sCurveState& state : m_curves)
        state.builtUpTo = 0;
}

void CChart::SetPoint(int curve, int point, double x, double y)
{
    m_data.SetX(curve, point, x);
    m_data.SetY(curve, point, y);
}

void CChart::SetCurveStyle(int curve, const sChartCurveStyle& style)
{
    if (curve < 0 || curve >= GetCurveCount())
        return;
    m_curves[static_cast<std::size_t>(curve)].style = style;
    ApplyStyle(curve);
}

void CChart::SetCurveLabel(int curve, const QString& label)
{
    if (curve < 0 || curve >= GetCurveCount())
        return;
    m_curves[static_cast<std::size_t>(curve)].label = label;
    ApplyStyle(curve);
}

void CChart::SetCurveVisible(int curve, bool visible)
{
    if (curve < 0 || curve >= GetCurveCount())
        return;
    m_curves[static_cast<std::size_t>(curve)].visible = visible;
    ApplyStyle(curve);
}

// Brings a curve's graph in line with its stored style, label and visibility. The setters check
// the index before they call it; there is no check here.
void CChart::ApplyStyle(int curve)
{
    const sCurveState& state = m_curves[static_cast<std::size_t>(curve)];
    QCPGraph* graph = state.graph;
    const QColor colour = ToQColor(state.style.colour);
    graph->setPen(QPen(colour, ChartLineWidth(state.style.lineType)));
    graph->setLineStyle(state.style.method == CHART_PLOT_POINTS ? QCPGraph::lsNone : QCPGraph::lsLine);
    QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssNone;
    // CHART_PLOT_POINTS drops the line and CHART_PLOT_LINE the markers; other methods keep the
    // line and add a marker if it is one of the two shapes handled here.
    if (state.style.method != CHART_PLOT_LINE && state.style.marker == CHART_MARKER_SOLID_DOT)
        shape = QCPScatterStyle::ssDisc;
    else if (state.style.method != CHART_PLOT_LINE && state.style.marker == CHART_MARKER_SOLID_SQUARE)
        shape = QCPScatterStyle::ssSquare;
    graph->setScatterStyle(QCPScatterStyle(shape, colour, colour,
                                           state.style.largePoints ? POINT_SIZE_LARGE : POINT_SIZE_SMALL));
    graph->setVisible(state.visible);
    graph->setName(state.label);
    // A graph that already has an entry is not added twice, so this can run after each change. A
    // curve that was hidden and is shown again gets its entry at the end of the legend.
    if (state.visible && !state.label.isEmpty())
        graph->addToLegend();
    else
        graph->removeFromLegend();
}

void CChart::SetColors(const sChartColors& colors)
{
    m_colors = colors;
    ApplyColors();
}

void CChart::ApplyColors()
{
    const QColor background = ToQColor(m_colors.background);
    const QColor text = ToQColor(m_colors.text);
    const QColor grid = ToQColor(m_colors.grid);
    const QColor axis = ToQColor(m_colors.axis);
    m_plot->setBackground(background);
    m_plot->axisRect()->setBackground(background);
    m_plot->legend->setBrush(background);
    m_plot->legend->setTextColor(text);
    for (QCPAxis* a : {m_plot->xAxis, m_plot->yAxis})
    {
        // A width of 0 asks Qt for a cosmetic pen, drawn one pixel wide.
        a->setBasePen(QPen(axis, 0));
        a->setTickPen(QPen(axis, 0));
        a->setSubTickPen(QPen(axis, 0));
        a->setTickLabelColor(text);
        a->setLabelColor(text);
        a->setTickLabelFont(ChartFont(FONT_PIXELS));
        a->setLabelFont(ChartFont(FONT_PIXELS));
        a->grid()->setPen(QPen(grid, 0));
        a->grid()->setSubGridVisible(false);
    }
    for (QCPAxis* frame : {m_plot->xAxis2, m_plot->yAxis2})
        frame->setBasePen(QPen(grid, 0));
    m_table->SetColors(m_colors.tableBackground, m_colors.tableText, m_colors.grid);
    // Without a title there is no element to colour; SetTitle takes the colour from m_colors when
    // it makes one.
    if (m_title)
        m_title->setTextColor(text);
}

void CChart::SetLegendShown(bool shown)
{
    m_legendShown = shown;
    m_plot->legend->setVisible(shown);
    PlaceLegend(width());
}

void CChart::PlaceLegend(int width) const
{
    // One line of entries when they fit, else as many per line as fit. The width is the
    // chart's own: the plot takes its size only when it is shown, which may come later.
    int widest = 1;
    // The legend's grid can have empty cells, for which elementAt gives null.
    for (int i = 0; i < m_plot->legend->elementCount(); ++i)
        if (QCPLayoutElement* item = m_plot->legend->elementAt(i))
            widest = std::max(widest, item->minimumOuterSizeHint().width());
    // A chart 500 wide whose widest entry takes 120 gets 4 entries per line, and one narrower than
    // an entry still gets 1. As widest starts at 1, an empty legend does not divide by zero.
    const int perLine = std::max(1, width / widest);
    if (perLine != m_plot->legend->wrap())
    {
        m_plot->legend->setWrap(perLine);
        // A new wrap value counts only for entries added later; the second argument makes the
        // legend rearrange those it already has.
        m_plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
    m_plot->legend->setVisible(m_legendShown && m_plot->legend->itemCount() > 0);
}

void CChart::SetTitle(const QString& title)
{
    if (title.isEmpty())
    {
        if (m_title)
        {
            // remove deletes the element but leaves its row empty; simplify then closes the gap,
            // and graph and legend move up again.
            m_plot->plotLayout()->remove(m_title);
            m_plot->plotLayout()->simplify();
            m_title = nullptr;
        }
        return;
    }
    if (!m_title)
    {
        m_plot->plotLayout()->insertRow(0);
        m_title = new QCPTextElement(m_plot, title, ChartFont(TITLE_FONT_PIXELS));
        m_plot->plotLayout()->addElement(0, 0, m_title);
        m_title->setTextColor(ToQColor(m_colors.text));
    }
    m_title->setText(title);
}

void CChart::SetAxisTitles(const QString& x, const QString& y)
{
    m_plot->xAxis->setLabel(x);
    m_plot->yAxis->setLabel(y);
}

QString CChart::GetYAxisTitle() const
{
    return m_plot->yAxis->label();
}

void CChart::SetTimeAxis(bool on, int clockType)
{
    m_timeAxis = on;
    m_clockType = clockType;
    if (on)
        m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new CChartTimeTicker(clockType)));
    else
        m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    // Every point's key changes with the axis kind.
    m_data.MarkAllChanged();
}

void CChart::FollowLanguage(int clockType)
{
    m_plot->setLocale(RuntimeLocale().locale);
    // Goes before SetYAxisFormat, which reads the clock type stored here. It also marks the points
    // as changed, so the graphs are rebuilt at the next EndUpdate.
    SetTimeAxis(m_timeAxis, clockType);
    SetYAxisFormat(m_yAxisFormat);
}

void CChart::SetYAxisFormat(int format)
{
    m_yAxisFormat = format;
    if (format == Y_AXIS_DATE_TIME)
        m_plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new CChartTimeTicker(m_clockType)));
    else
        m_plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
}

double CChart::ToKey(double x) const
{
    // On a time axis x counts days and the key counts seconds from OLE_DATE_1970: half a day after
    // it gives the key 43200.
    return m_timeAxis ? (x - OLE_DATE_1970) * SECONDS_PER_DAY : x;
}

double CChart::FromKey(double key) const
{
    return m_timeAxis ? key / SECONDS_PER_DAY + OLE_DATE_1970 : key;
}

void CChart::SetXRange(const sChartRange& range)
{
    // Only stored; ApplyRanges puts it on the axis at the next EndUpdate or UndoZoom.
    m_xRange = range;
}

void CChart::SetYRange(std::optional<sChartRange> range)
{
    // An empty value hands the y axis back to AutoYRange.
    m_yRange = range;
}

void CChart::SetMarkerLine(int id, double x, double y0, double y1, COLORREF colour)
{
    // A new id gets a null entry, and through the reference the line made below lands in the map;
    // a known id moves its existing line.
    QCPItemLine*& line = m_markers[id];
    if (!line)
        line = new QCPItemLine(m_plot);
    // The key is worked out now, with the current kind of x axis, so the axis kind has to be set
    // before the markers. The line appears with the next redraw.
    line->start->setCoords(ToKey(x), y0);
    line->end->setCoords(ToKey(x), y1);
    line->setPen(QPen(ToQColor(colour), 0));
}

void CChart::RemoveMarkerLine(int id)
{
    const auto it = m_markers.find(id);
    if (it == m_markers.end())
        return;
    m_plot->removeItem(it->second);
    m_markers.erase(it);
}

void CChart::SetTableShown(bool shown)
{
    m_table->setVisible(shown);
}

void CChart::PlaceTable(QSize chart) const
{
    const CChartTable::EPlace place = m_table->ChoosePlace(chart);
    m_table->SetPlace(place);
    // The minimum margins keep room for the table at the chosen place, so the graph shrinks to
    // make way for it.
    m_plot->axisRect()->setMinimumMargins(m_table->MarginsFor(place));
}

void CChart::SetTableSize(int rows, int columns)
{
    m_table->SetSize(rows, columns);
}

void CChart::SetTableColumnWidth(int column, int characters)
{
    m_table->SetColumnWidth(column, characters);
}

void CChart::SetTableCell(int row, int column, const QString& text)
{
    m_table->SetCell(row, column, text);
}

void CChart::SetTableCellColor(int row, int column, COLORREF colour)
{
    m_table->SetCellColor(row, column, colour);
}

QString CChart::GetTableCell(int row, int column) const
{
    return m_table->GetCell(row, column);
}

// Takes a curve's changes from m_data into its graph, by appending where possible, since a rebuild
// walks over all the points. With builtUpTo at 10, a first change at point 10 or later is
// appended, while one at point 9 starts again from 0.
void CChart::SyncCurve(int curve)
{
    const int from = m_data.GetChangedFrom(curve);
    if (from == CChartData::NO_CHANGE)
        return;
    sCurveState& state = m_curves[static_cast<std::size_t>(curve)];
    // Points after the last one taken had no x, so changes there are appends; anything
    // earlier rebuilds the curve.
    const bool append = from >= state.builtUpTo && state.builtUpTo > 0;
    const int start = append ? from : 0;
    QVector<QCPGraphData> points;
    bool sorted = true;
    // Starts from the last key already in the graph, so an appended point that lies before it is
    // noticed as unsorted.
    double previous = append ? state.lastKey : -std::numeric_limits<double>::infinity();
    // Appending can only widen the kept range; a rebuild forgets the old extremes, so the range
    // can also become narrower.
    if (!append)
        state.hasValues = false;
    for (int p = start; p < m_data.GetPointCount(); ++p)
    {
        const double x = m_data.GetX(curve, p);
        // A point without x is left out. At the end of the curve it does not move builtUpTo
        // either, so filling it in later is still an append.
        if (m_data.IsNull(x))
            continue;
        const double y = m_data.GetY(curve, p);
        const double key = ToKey(x);
        sorted = sorted && key >= previous;
        previous = key;
        const bool null = m_data.IsNull(y);
        // A point with x but without y goes in as NaN, where QCustomPlot breaks the line.
        points.append(QCPGraphData(key, null ? std::numeric_limits<double>::quiet_NaN() : y));
        state.builtUpTo = p + 1;
        state.lastKey = key;
        // The automatic range follows the values as they come, instead of a walk over all
        // of them at every update.
        if (!null && std::isfinite(y))
        {
            state.values = state.hasValues ? sChartRange{std::min(state.values.min, y), std::max(state.values.max, y)}
                                           : sChartRange{y, y};
            state.hasValues = true;
        }
    }
    // When sorted is true the container skips its own sorting. Its lookups by key, used in
    // UpdateSmoothing, depend on the order, so the flag has to be right.
    if (append)
        state.graph->data()->add(points, sorted);
    else
    {
        // The loop took no point and so left the old count in place; 0 makes the next change a
        // rebuild.
        if (points.isEmpty())
            state.builtUpTo = 0;
        state.graph->data()->set(points, sorted);
    }
}

sChartRange CChart::AutoYRange() const
{
    bool any = false;
    QCPRange range;
    for (const sCurveState& state : m_curves)
    {
        // Hidden curves do not stretch the y range, whereas the automatic x range in ApplyRanges
        // takes in the keys of hidden curves too.
        if (!state.visible || !state.hasValues)
            continue;
        const sChartRange& r = state.values;
        range = any ? QCPRange(std::min(range.lower, r.min), std::max(range.upper, r.max)) : QCPRange(r.min, r.max);
        any = true;
    }
    // With no visible value to go by, the axis runs from 0 to 1.
    if (!any)
        return {0, 1};
    CChartAxis axis(true, AUTO_Y_TICKS);
    axis.SetRange(range.lower, range.upper);
    return {axis.GetMin(), axis.GetMax()};
}

void CChart::ApplyRanges()
{
    if (m_zoomed)
        return;
    if (m_xRange)
        m_plot->xAxis->setRange(ToKey(m_xRange->min), ToKey(m_xRange->max));
    else
    {
        bool any = false;
        QCPRange keys;
        for (const sCurveState& state : m_curves)
        {
            bool found = false;
            const QCPRange r = state.graph->data()->keyRange(found);
            if (found)
                keys = any ? QCPRange(std::min(keys.lower, r.lower), std::max(keys.upper, r.upper)) : r;
            any = any || found;
        }
        // When no curve has a point, the x axis keeps the range it had.
        if (any)
            m_plot->xAxis->setRange(keys);
    }
    const sChartRange y = m_yRange ? *m_yRange : AutoYRange();
    m_plot->yAxis->setRange(y.min, y.max);
}

void CChart::UpdateSmoothing()
{
    const QCPRange keys = m_plot->xAxis->range();
    // The lower bound of 1 covers a plot that has no width yet.
    const double limit = SMOOTH_POINTS_PER_PIXEL * std::max(m_plot->axisRect()->width(), 1);
    for (const sCurveState& state : m_curves)
    {
        const QCPGraphDataContainer& data = *state.graph->data();
        const auto visible = data.findEnd(keys.upper) - data.findBegin(keys.lower);
        // On a graph 800 pixels wide, 800 visible points are still smoothed and 801 are not. The
        // count depends on the x range, so the ranges have to be applied before Replot.
        state.graph->setAntialiased(visible <= limit);
    }
}

void CChart::Replot()
{
    UpdateSmoothing();
    // Queued, so several requests before the event loop runs again lead to one redraw.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void CChart::EndUpdate()
{
    for (int c = 0; c < GetCurveCount(); ++c)
        SyncCurve(c);
    // SyncCurve reads the change marks, so they are cleared only after the last curve has been
    // synced.
    m_data.TakeChanges();
    ApplyRanges();
    PlaceLegend(width());
    PlaceTable(size());
    Replot();
}

void CChart::OnZoomRect(const QRect& rect)
{
    // Both sides have to reach the limit: a rectangle of 2 by 50 pixels counts as a click and
    // leaves the view alone.
    if (rect.width() >= MIN_ZOOM_PIXELS && rect.height() >= MIN_ZOOM_PIXELS)
    {
        m_plot->axisRect()->zoom(QRectF(rect), {m_plot->xAxis, m_plot->yAxis});
        m_zoomed = true;
        Replot();
    }
    // Sent for a rectangle that was too small as well, so that a ZoomStarted is not left without
    // its end.
    emit ZoomFinished();
}

void CChart::UndoZoom()
{
    // Cleared first, because ApplyRanges returns at once while it is set.
    m_zoomed = false;
    ApplyRanges();
    Replot();
}

sChartRange CChart::GetVisibleXRange() const
{
    const QCPRange r = m_plot->xAxis->range();
    return {FromKey(r.lower), FromKey(r.upper)};
}

sChartRange CChart::GetVisibleYRange() const
{
    const QCPRange r = m_plot->yAxis->range();
    return {r.lower, r.upper};
}

QRect CChart::GetGraphRect() const
{
    // The axis rectangle is in the plot's coordinates; adding the plot's position gives those of
    // the chart. DataToPixel does the same, and PixelToData goes the other way.
    return m_plot->axisRect()->rect().translated(m_plot->pos());
}

QPointF CChart::PixelToData(const QPointF& pixel) const
{
    const QPointF p = pixel - m_plot->pos();
    return {FromKey(m_plot->xAxis->pixelToCoord(p.x())), m_plot->yAxis->pixelToCoord(p.y())};
}

QPointF CChart::DataToPixel(const QPointF& data) const
{
    return QPointF(m_plot->xAxis->coordToPixel(ToKey(data.x())), m_plot->yAxis->coordToPixel(data.y())) + m_plot->pos();
}

bool CChart::eventFilter(QObject* watched, QEvent* event)
{
    // The right button belongs to the owner's menu, never to a zoom.
    if (watched == m_plot && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                              event->type() == QEvent::MouseButtonDblClick))
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton)
        {
            // The signal comes on release, with the position on the screen. Press and double-click
            // are only swallowed, as the plot would otherwise start a selection rectangle.
            if (event->type() == QEvent::MouseButtonRelease)
                emit RightClicked(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_plot->setGeometry(rect());
    PlaceLegend(width());
    PlaceTable(size());
}

void CChart::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event is passed on by Qt to the parent widget, so a scrollable parent can
    // still use it.
    event->ignore();
}
