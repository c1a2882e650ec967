/*
 * Charts what a CCurveCorrection holds; the chart keeps a reference to it and reads it afresh at
 * every update, so that object must outlive the chart. Setup takes the looks, axes and visible
 * series from the curve's options. ShowPoints then enters the calibration points and fits the axis
 * ranges to them. ShowFit belongs after it: it samples the fit up to the flow maximum left in
 * m_axes and fills corrected slots that ShowPoints has emptied. Language events and the
 * right-click menu come in on their own, without touching the points.
 */
#include "gui/config/curvecorr/PEKennGraf.h"

#include "core/config/curvecorr/CurveCorrection.h"
#include "core/config/curvecorr/CurvePoints.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "gui/widgets/chart/ChartExport.h"

#include <QMenu>
#include <qcustomplot.h>

namespace {

struct sSeriesLook
{
    EChartPlotMethod method;
    EChartMarker marker;
    COLORREF colour;
    unsigned label;
};

// Indexed by series number in Setup and OnLanguageChanged, so the rows have to stay in the order
// of the SERIES_ constants.
const sSeriesLook SERIES[SERIES_COUNT] = {
    {CHART_PLOT_POINTS, CHART_MARKER_SOLID_SQUARE, 0x000000, IDS_KK_UNCORRECTED},
    {CHART_PLOT_POINTS_AND_LINE, CHART_MARKER_SOLID_DOT, 0x0000C8, IDS_KK_CORRECTED},
    {CHART_PLOT_LINE, CHART_MARKER_NONE, 0xC80000, IDS_KK_POLYNOMIAL},
    {CHART_PLOT_LINE, CHART_MARKER_NONE, 0xC80000, IDS_KK_CALIBRATION_CURVE},
};

QString FlowTitle(unsigned unitId)
{
    return Sprintf(u"%s [%s]", LoadLangString(IDS_KK_FLOW), LoadLangString(unitId));
}

} // namespace

CPEKennGraf::CPEKennGraf(QWidget* parent, const CCurveCorrection& curve) : CChart(parent, IDC_CHART), m_curve(curve)
{
    // Connected before Setup, so that the ranges set there already reach the top axis.
    connect(Plot()->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] { FollowFlowAxis(); });
    connect(this, &CChart::RightClicked, this, &CPEKennGraf::OnRightClick);
    Setup();
}

void CPEKennGraf::Setup()
{
    Reset();
    // ClearSeries writes this same value into unused slots; the two must agree for those slots to
    // count as empty.
    SetNullValue(EMPTY_POINT);
    SetCurveCount(SERIES_COUNT);
    SetPointCount(CURVE_SAMPLES);
    for (int s = 0; s < SERIES_COUNT; ++s) {
        sChartCurveStyle style;
        style.method = SERIES[s].method;
        style.marker = SERIES[s].marker;
        style.colour = SERIES[s].colour;
        SetCurveStyle(s, style);
    }
    SetLegendShown(true);
    // Decided before ApplyAxes, because FollowFlowAxis does nothing while the flag is false. Input
    // in acfh with a calculation in m3/h gives the second axis; with both in acfh the main axis
    // already shows that unit.
    m_secondAxis = !m_curve.CalcInAcfh() && m_curve.inputAcfh;
    QCPAxis* top = Plot()->xAxis2;
    top->setTicks(m_secondAxis);
    top->setTickLabels(m_secondAxis);
    // Setup can run again after a second axis was shown, and OnLanguageChanged leaves the top
    // title alone without one, so the old title is removed here.
    if (!m_secondAxis)
        top->setLabel(QString());
    ApplyAxes(DefaultCurveAxes(m_curve.extendedAxis));
    UpdateVisibleSeries();
    OnLanguageChanged();
}

void CPEKennGraf::ApplyAxes(const sCurveAxes& axes)
{
    m_axes = axes;
    SetXRange({axes.flowMin, axes.flowMax});
    SetYRange(sChartRange{axes.errorMin, axes.errorMax});
    EndUpdate();
}

// Runs on every range change of the lower axis, a zoom included, so both scales name the same flow
// at the same place.
void CPEKennGraf::FollowFlowAxis()
{
    if (!m_secondAxis)
        return;
    const QCPRange flow = Plot()->xAxis->range();
    Plot()->xAxis2->setRange(flow.lower * M3H_TO_ACFH, flow.upper * M3H_TO_ACFH);
}

void CPEKennGraf::ClearSeries(std::initializer_list<int> series)
{
    for (int s : series) {
        for (int i = 0; i < CURVE_SAMPLES; ++i)
            SetPoint(s, i, EMPTY_POINT, EMPTY_POINT);
    }
}

void CPEKennGraf::ShowPoints()
{
    // A shorter list of points than before would otherwise leave the old ones standing behind it.
    // The corrected points go too, as they belong to the previous fit.
    ClearSeries({SERIES_UNCORRECTED, SERIES_CORRECTED, SERIES_CALIBRATION});
    // A series has CURVE_SAMPLES slots; points beyond that number are not drawn.
    const int count = std::min(static_cast<int>(m_curve.points.size()), CURVE_SAMPLES);
    for (int i = 0; i < count; ++i) {
        const sMp& point = m_curve.points[static_cast<std::size_t>(i)];
        SetPoint(SERIES_UNCORRECTED, i, m_curve.Flow(point), point.e);
        // Filled even while hidden, so UpdateVisibleSeries can switch series without entering the
        // points again.
        SetPoint(SERIES_CALIBRATION, i, m_curve.Flow(point), point.e);
    }
    ApplyAxes(CurveAxesFor(m_curve));
}

void CPEKennGraf::ShowFit()
{
    // Has to yield at least CURVE_SAMPLES samples, as the loop below reads that many.
    const std::vector<sCurveSample> samples = CurveSamples(m_curve, m_axes.flowMax);
    for (int i = 0; i < CURVE_SAMPLES; ++i)
        SetPoint(SERIES_POLYNOMIAL, i, samples[static_cast<std::size_t>(i)].q, samples[static_cast<std::size_t>(i)].e);
    const int count = std::min(static_cast<int>(m_curve.points.size()), CURVE_SAMPLES);
    for (int i = 0; i < count; ++i) {
        const sMp& point = m_curve.points[static_cast<std::size_t>(i)];
        SetPoint(SERIES_CORRECTED, i, m_curve.Flow(point), m_curve.CorrectedError(point));
    }
    EndUpdate();
}

void CPEKennGraf::UpdateVisibleSeries()
{
    const std::array<bool, SERIES_COUNT> visible = CurveVisibleSeries(m_curve.interpolation, m_curve.onlyCorrected);
    for (int s = 0; s < SERIES_COUNT; ++s)
        SetCurveVisible(s, visible[static_cast<std::size_t>(s)]);
    EndUpdate();
}

void CPEKennGraf::OnLanguageChanged()
{
    SetAxisTitles(FlowTitle(m_curve.CalcInAcfh() ? IDS_KK_ACFH : IDS_KK_M3H),
                  Sprintf(u"%s [%%]", LoadLangString(IDS_KK_ERROR)));
    if (m_secondAxis)
        Plot()->xAxis2->setLabel(FlowTitle(IDS_KK_ACFH));
    for (int s = 0; s < SERIES_COUNT; ++s)
        SetCurveLabel(s, LoadLangString(SERIES[s].label));
    EndUpdate();
}

// Built anew for each menu, so the undo command appears just while the chart is zoomed.
QList<unsigned> CPEKennGraf::MenuCommands() const
{
    QList<unsigned> commands = {ID_SAVE_JPG, ID_PRINT};
    if (IsZoomed())
        commands << ID_UNDO_ZOOM;
    return commands;
}

void CPEKennGraf::OnMenuCommand(unsigned command)
{
    if (command == ID_SAVE_JPG)
        ExportChartJpeg(this, this, IDS_KK_SAVE_JPG);
    else if (command == ID_PRINT)
        PrintChart(this, this, QString());
    else if (command == ID_UNDO_ZOOM)
        UndoZoom();
}

void CPEKennGraf::OnRightClick(QPoint globalPos)
{
    QMenu menu(this);
    // A command's number is also the id of its text, so one value serves as caption and as data.
    for (unsigned command : MenuCommands())
        menu.addAction(LoadLangString(command))->setData(command);
    // The result is null when the menu is closed without a choice.
    if (const QAction* chosen = menu.exec(globalPos))
        OnMenuCommand(chosen->data().toUInt());
}

bool CPEKennGraf::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        OnLanguageChanged();
        return true;
    }
    return CChart::event(e);
}
