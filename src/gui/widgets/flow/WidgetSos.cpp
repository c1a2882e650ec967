/*
 * Turns the speed of sound of each path into a percentage deviation from the value in SLOT_CM and
 * shows it between two pairs of limits. The constructor creates the limits once; every refresh
 * then sets the bars and moves the limits to the meter's current settings. The limits are
 * addressed by index, so their order of creation matters.
 */
#include "gui/widgets/flow/WidgetSos.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/flow/FlowBarLayout.h"

namespace {

// Limits in the order they are added: the alarm and warning limit below, then above.
enum { LIMIT_ALARM_LOW, LIMIT_WARNING_LOW, LIMIT_ALARM_HIGH, LIMIT_WARNING_HIGH };

} // namespace

CWidgetSos::CWidgetSos(QWidget* parent)
    : CWidgetBarProfile({IDS_SOS_DEVIATION, IDS_PATH, true, CBarGraph::MODE_SYMMETRIC, 0.1, IDP_PIPE_SIDE,
                         QPoint(57, 36)},
                        parent)
{
    // The order of these calls must match the LIMIT_ enum, because UpdateLimits passes its values
    // as indexes.
    GraphRef().AddLimit(CLR_LIMIT_ALARM, true);
    GraphRef().AddLimit(CLR_LIMIT_WARNING, true);
    GraphRef().AddLimit(CLR_LIMIT_ALARM, false);
    GraphRef().AddLimit(CLR_LIMIT_WARNING, false);
    if (CUSM* meter = GetMeter())
        UpdateLimits(*meter);
}

QString CWidgetSos::ValueFormat(const CUSM&) const
{
    return QStringLiteral("%.2f");
}

void CWidgetSos::ApplyLanguage()
{
    // The base sets the caption; the unit label is added here because it contains a translated
    // word.
    CWidgetBarProfile::ApplyLanguage();
    GraphRef().SetUnitLabel(QStringLiteral("% ") + LoadLangString(IDS_DEVIATION));
}

void CWidgetSos::UpdateValues(const CUSM& meter)
{
    const double cm = meter.GetValue(SLOT_CM);
    for (int i = 0; i < PathBarCount(meter.IsThreePath()); ++i) {
        const double c = meter.GetValue(SLOT_C0 + i);
        // Without both speeds there is no deviation to show, not one of 0.
        GraphRef().SetBarValue(i, IsShownValue(cm) && IsShownValue(c) ? SosDeviationPercent(c, cm)
                                                                       : CBarGraph::NO_BAR_VALUE);
    }
    UpdateLimits(meter);
}

void CWidgetSos::UpdateLimits(const CUSM& meter)
{
    const sUsmLimits& l = meter.GetLimits();
    CBarGraph& g = GraphRef();
    // Each setting gives a mirrored pair: an alarm deviation of 0.5 puts limits at -0.5 and 0.5.
    // One flag, sosUsed, switches all four, and KEEP_COLOUR leaves the colours given in the
    // constructor.
    g.SetLimit(LIMIT_ALARM_LOW, -l.sosDeviationAlarm, l.sosUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_WARNING_LOW, -l.sosDeviationWarning, l.sosUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_ALARM_HIGH, l.sosDeviationAlarm, l.sosUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_WARNING_HIGH, l.sosDeviationWarning, l.sosUsed, CBarGraph::KEEP_COLOUR);
}
