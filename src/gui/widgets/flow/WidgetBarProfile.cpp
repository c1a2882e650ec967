/*
 * Builds and drives a bar graph whose content a subclass supplies. Taking a meter rebuilds the
 * bars, a refresh fetches the number format and then the values through the subclass, and painting
 * only draws what the graph already holds. The bars must therefore exist before values are set by
 * index.
 */
#include "gui/widgets/flow/WidgetBarProfile.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "gui/ui/draw/ScreenDC.h"

CWidgetBarProfile::CWidgetBarProfile(const sSetup& setup, QWidget* parent) : CDiagnosisWidget(parent), m_setup(setup)
{
    m_graph.SetLayout(FLOW_AXIS_LEFT, FLOW_AXIS_TOP, FLOW_AXIS_RIGHT, FLOW_AXIS_Y, FLOW_VALUE_X);
    m_graph.SetTextStyle(FLOW_TEXT_STYLE);
    m_graph.SetBackgroundPng(setup.backgroundPng, setup.backgroundAt.x(), setup.backgroundAt.y());
    m_graph.SetMode(setup.mode, setup.minimumSpan, QStringLiteral("%.2f"));
    // During construction this call stays in this class, so the bars exist before a subclass
    // constructor body runs.
    OnMeterTaken();
}

void CWidgetBarProfile::OnMeterTaken()
{
    m_graph.RemoveAllBars();
    AddBars();
    m_graph.Rescale();
}

void CWidgetBarProfile::AddBars()
{
    if (!m_setup.perPath) {
        for (int i = 0; i < FLOW_PLANES; ++i) {
            const sFlowBarPlace place = PlaneBarPlace(i);
            m_graph.AddBar(FlowBarLabel(i), place.colour, place.top, place.height);
        }
        return;
    }
    // Without a meter the bars are laid out as for a meter that is not three-path.
    const bool threePath = GetMeter() && GetMeter()->IsThreePath();
    for (int i = 0; i < PathBarCount(threePath); ++i) {
        const sFlowBarPlace place = PathBarPlace(i, threePath);
        m_graph.AddBar(FlowBarLabel(i), place.colour, place.top, place.height);
    }
}

void CWidgetBarProfile::ApplyLanguage()
{
    m_graph.SetCaption(LoadLangString(m_setup.captionId) + QLatin1Char(':'), FLOW_CAPTION_X, FLOW_CAPTION_Y);
}

double CWidgetBarProfile::BarValue(const CUSM& meter, int slot)
{
    const double value = meter.GetValue(slot);
    return IsShownValue(value) ? value : CBarGraph::NO_BAR_VALUE;
}

void CWidgetBarProfile::UpdateUnitFromSlot(const CUSM& meter, int slot)
{
    QString unit;
    meter.GetValueUnit(unit, slot);
    m_graph.UpdateUnitLabel(unit);
}

void CWidgetBarProfile::Refresh()
{
    // Without a meter the graph keeps its last values and is only repainted. The mode is set again
    // each time because the format can depend on the meter.
    if (const CUSM* meter = GetMeter()) {
        m_graph.SetMode(m_setup.mode, m_setup.minimumSpan, ValueFormat(*meter));
        UpdateValues(*meter);
    }
    update();
}

bool CWidgetBarProfile::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_LANGUAGE_CHANGED:
        ApplyLanguage();
        update();
        return true;
    case WM_APP_METER_PATHS_CHANGED:
        // The number of plane bars is fixed, so a graph per plane leaves this message unhandled.
        if (!m_setup.perPath)
            return false;
        TakeFrameMeter();
        update();
        return true;
    default:
        return CDiagnosisWidget::OnAppMessage(message);
    }
}

bool CWidgetBarProfile::event(QEvent* e)
{
    // Texts and values are set once before the first paint; then the texts follow the
    // language and the values the timer.
    if (e->type() == QEvent::Polish) {
        // These steps reach virtual methods of the subclass, which the base constructor could not
        // call.
        ApplyLanguage();
        Refresh();
    }
    return CDiagnosisWidget::event(e);
}

void CWidgetBarProfile::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.DrawWidgetFrame(m_setup.titleId);
    m_graph.Draw(dc);
}
