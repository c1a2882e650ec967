/*
 * Turns a plot definition into the curves of the live chart and keeps that chart in step with the
 * timer, the meter list and the language. LoadPlot expands the definition with BuildCurves; if the
 * result matches m_subs, the plotted points stay, otherwise TakeCurves resets the chart and
 * registers the new values in m_registrations. From then on timerEvent hands the clock time to
 * Tick, which reads through ReadCurveValue and ReadCurveUnit. An index into m_subs is also the
 * chart's curve number and table row, so the vector and the chart must change together.
 */
#include "gui/widgets/plot/WidgetPEPlot.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/tables/plots/PlotLineType.h"
#include "core/tables/plots/PlotList.h"
#include "core/tables/plots/PlotPalette.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "core/widgets/plot/PlotRange.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartExport.h"

#include <QTimerEvent>
#include <algorithm>

namespace {

constexpr int SECONDS_PER_MINUTE = 60;

} // namespace

CWidgetPEPlot::CWidgetPEPlot(QWidget* parent) : CWidget(parent), m_chart(new CChart(this, IDC_CHART))
{
    // Tells Qt not to clear the background first, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_chart, &CChart::ZoomStarted, this, [this] { m_zoomStarted = true; });
    connect(m_chart, &CChart::ZoomFinished, this, [this] {
        // A finish without a start before it is dropped, so ZoomChanged goes out once for a zoom
        // that began.
        if (!m_zoomStarted)
            return;
        m_zoomStarted = false;
        emit ZoomChanged();
        if (parentWidget())
            parentWidget()->update();
    });
    connect(m_chart, &CChart::MouseMoved, this, &CWidgetPEPlot::OnMouseMoved);
    SetupChart();
}

CWidgetPEPlot::~CWidgetPEPlot() = default;

// An OLE date counts days, so one second is about 0.0000116 on the chart's x axis.
double CWidgetPEPlot::Ole(std::int64_t time) const
{
    return TimeToVariantTime(time);
}

void CWidgetPEPlot::SetupChart()
{
    // The extra second lets a start in the last second of a minute open the window at the next
    // minute: 119 becomes 120 and the window starts at 120, not at 60. Tick skips times before
    // that start.
    const std::int64_t now = Clock::NowSecs() + 1;
    // Local time is a whole number of minutes away from UTC: the minute starts alike.
    m_windowStart = now - now % SECONDS_PER_MINUTE;
    m_currentPoint = -1;
    m_firstValidPoint = 0;
    // Clear and TakeCurves come through here again; without this the old timer would go on firing
    // beside the new one, with its id lost.
    if (m_timer)
        killTimer(m_timer);
    m_timer = startTimer(TIMER_MS);
    m_chart->Reset();
    m_chart->SetNullValue(PLOT_NULL_VALUE);
    m_chart->SetTimeAxis(true, AppCore() ? AppCore()->GetClockType() : CChart::CLOCK_24_HOUR);
    m_chart->SetPointCount(POINTS);
    m_chart->SetCurveCount(0);
    m_chart->SetXRange({Ole(m_windowStart), Ole(m_windowStart + WINDOW_SECONDS)});
    // A placeholder until Tick or ApplyPercentMode sets the real range.
    m_chart->SetYRange(sChartRange{0.0, 1.0});
    m_chart->SetLegendShown(false);
    m_chart->SetTableShown(true);
    m_chart->SetTableSize(0, 0);
    m_chart->SetTitle(QString());
    m_chart->SetAxisTitles(QString(), QString());
    m_cursorTime = 0;
    m_chart->EndUpdate();
}

// Keeps the order of the definition. An entry for neither the selected nor a fixed meter yields
// one curve per meter: with three meters, one selected entry and one of these give four curves.
std::vector<CWidgetPEPlot::sSubs> CWidgetPEPlot::BuildCurves(CUSM* meter, const sPlotList& plot) const
{
    std::vector<sSubs> out;
    auto add = [&out](const CPlotEntry& entry, CUSM* on, COLORREF colour) {
        // An entry without a meter or a definition gives no curve, so the result can be empty;
        // LoadPlot then clears the chart.
        if (!on || !entry.definition)
            return;
        sSubs s;
        s.meter = on;
        s.definition = entry.definition;
        // Both pairs start alike. The first then follows the data or the common range, while the
        // own pair keeps the definition's numbers for ApplyPercentMode.
        s.minimum = s.ownMinimum = entry.minimum;
        s.maximum = s.ownMaximum = entry.maximum;
        s.colour = colour;
        s.lineType = entry.lineType;
        out.push_back(s);
    };
    for (const CPlotEntry& entry : plot.curves) {
        if (entry.which == SELECTED_USM)
            add(entry, meter, entry.colour);
        else if (entry.which == FIXED_USM)
            add(entry, entry.meter, entry.colour);
        else if (AppCore()) {
            for (CUSM* each : AppCore()->GetMeters())
                add(entry, each, AllocPlotColor());
        }
    }
    return out;
}

// Compares position by position, so the same curves in another order count as different. Colours
// and line types do not count: LoadPlot copies them over without touching the points.
bool CWidgetPEPlot::SameCurves(const std::vector<sSubs>& curves) const
{
    if (curves.size() != m_subs.size())
        return false;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].meter != m_subs[i].meter || curves[i].definition != m_subs[i].definition)
            return false;
    }
    return true;
}

void CWidgetPEPlot::Clear()
{
    m_registrations.UnregisterAll();
    // With m_subs empty Tick returns at once, although the timer restarted by SetupChart keeps
    // running.
    m_subs.clear();
    m_chart->Data().Clear();
    SetupChart();
    update();
}

void CWidgetPEPlot::LoadPlot(CUSM* meter, const sPlotList* plot)
{
    if (!plot) {
        Clear();
        return;
    }
    plot->MarkUsedColors();
    std::vector<sSubs> curves = BuildCurves(meter, *plot);
    if (curves.empty()) {
        Clear();
        return;
    }
    // Has to be worked out before m_autoscale is overwritten; UpdateAxisMode uses it at a later
    // tick to set the ranges anew.
    m_autoscaleChanged = m_autoscale != plot->autoscale;
    m_autoscale = plot->autoscale;
    m_newPlot = true;
    // Makes the next tick that knows all units apply the axis mode again, title included.
    m_unitsKnown = false;
    if (SameCurves(curves)) {
        // The data stay: only the look and, without autoscale, the ranges change.
        for (std::size_t i = 0; i < curves.size(); ++i) {
            sSubs& s = m_subs[i];
            s.colour = curves[i].colour;
            s.lineType = curves[i].lineType;
            s.ownMinimum = curves[i].ownMinimum;
            s.ownMaximum = curves[i].ownMaximum;
            if (!m_autoscale) {
                s.minimum = curves[i].minimum;
                s.maximum = curves[i].maximum;
            }
        }
    } else {
        TakeCurves(std::move(curves));
    }
    ShowCurveNames();
    StyleCurves();
    m_chart->EndUpdate();
    update();
}

void CWidgetPEPlot::TakeCurves(std::vector<sSubs> curves)
{
    m_registrations.UnregisterAll();
    // Sets the curve count and the table size to zero, so both are set for the new curves after
    // this call.
    SetupChart();
    m_subs = std::move(curves);
    const int n = static_cast<int>(m_subs.size());
    m_chart->SetCurveCount(n);
    m_chart->Data().Clear();
    m_chart->SetTableSize(n, TABLE_COLUMNS_COMMON);
    for (int i = 0; i < n; ++i) {
        const sSubs& s = m_subs[static_cast<std::size_t>(i)];
        // All curves share m_registrations; the set pairs it with the master of this curve's
        // meter, and the two read methods build the same pair again.
        CMbRegisterSet set(m_registrations, s.meter->GetMaster());
        s.definition->Register(s.meter, &set);
    }
    m_chart->SetAxisTitles(QString(), QString());
    m_percent = m_storedAsPercent = false;
    // Marks the next tick as the first sample, which makes UpdateAxisMode choose the mode afresh
    // whatever m_percent says.
    m_firstValueTime = 0;
}

void CWidgetPEPlot::ShowCurveNames()
{
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        m_chart->SetTableCell(static_cast<int>(i), 0, m_subs[i].meter->GetName());
        m_chart->SetTableCell(static_cast<int>(i), 1, m_subs[i].definition->GetDisplayText(m_subs[i].meter));
    }
}

void CWidgetPEPlot::StyleCurves()
{
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        sChartCurveStyle style;
        style.colour = m_subs[i].colour;
        style.lineType = PlotLineTypeCode(m_subs[i].lineType);
        m_chart->SetCurveStyle(static_cast<int>(i), style);
    }
}

// On false Tick stores PLOT_NULL_VALUE for that second and leaves the ranges alone.
bool CWidgetPEPlot::ReadCurveValue(std::size_t curve, double& value) const
{
    const sSubs& s = m_subs[curve];
    const CMbRegisterSet set(m_registrations, s.meter->GetMaster());
    return s.definition->ReadDouble(s.meter, &set, &value);
}

QString CWidgetPEPlot::ReadCurveUnit(std::size_t curve) const
{
    const sSubs& s = m_subs[curve];
    const CMbRegisterSet set(m_registrations, s.meter->GetMaster());
    return s.definition->GetUnit(s.meter, &set);
}

void CWidgetPEPlot::SaveImage()
{
    ExportChartJpeg(this, m_chart, IDS_PLOT_EXPORT_CAPTION);
}

void CWidgetPEPlot::UndoZoom()
{
    m_chart->UndoZoom();
    update();
}

bool CWidgetPEPlot::IsZoomed() const
{
    return m_chart->IsZoomed();
}

bool CWidgetPEPlot::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        OnLanguageChanged();
        // Ends here, whereas a changed meter list also goes on to the base class.
        return true;
    case WM_APP_METER_LIST_CHANGED:
        // A meter that left the site takes the plot with it until the screen loads it anew;
        // a renamed one keeps its curve and history under its new name.
        if (std::any_of(m_subs.begin(), m_subs.end(), [](const sSubs& s) { return GetUsmIndex(s.meter) < 0; })) {
            Clear();
        } else {
            ShowCurveNames();
            m_chart->EndUpdate();
        }
        return CWidget::event(e);
    default:
        return CWidget::event(e);
    }
}

void CWidgetPEPlot::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timer)
        Tick(Clock::NowSecs());
    else
        CWidget::timerEvent(e);
}

void CWidgetPEPlot::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    m_chart->setGeometry(rect());
}

void CWidgetPEPlot::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    DrawPanelRect(dc, rect());
}
