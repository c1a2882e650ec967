/*
 * Shows one percentage bar per path with an alarm and a warning limit on the upper side only. The
 * constructor sets the fixed unit, the clamp range and the limits; each refresh sets the bars and
 * then the limits from the meter.
 */
#include "gui/widgets/flow/WidgetTurbulence.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/flow/FlowBarLayout.h"

namespace {

constexpr double TURBULENCE_MIN = 0.0;
constexpr double TURBULENCE_MAX = 100.0;
enum { LIMIT_ALARM, LIMIT_WARNING };

} // namespace

CWidgetTurbulence::CWidgetTurbulence(QWidget* parent)
    : CWidgetBarProfile({IDS_TURBULENCE, IDS_PATH, true, CBarGraph::MODE_FROM_ZERO, 0.5, IDP_PIPE_SIDE,
                         QPoint(57, 36)},
                        parent)
{
    GraphRef().SetUnitLabel(QStringLiteral("%"));
    GraphRef().SetClampRange(TURBULENCE_MIN, TURBULENCE_MAX);
    // The alarm limit is added first because LIMIT_ALARM is index 0 and LIMIT_WARNING is index 1.
    GraphRef().AddLimit(CLR_LIMIT_ALARM, false);
    GraphRef().AddLimit(CLR_LIMIT_WARNING, false);
    if (CUSM* meter = GetMeter())
        UpdateLimits(*meter);
}

QString CWidgetTurbulence::ValueFormat(const CUSM&) const
{
    return QStringLiteral("%.1f");
}

void CWidgetTurbulence::UpdateValues(const CUSM& meter)
{
    // The path count comes from the meter being shown and must match the bars that the base class
    // laid out for it.
    for (int i = 0; i < PathBarCount(meter.IsThreePath()); ++i)
        GraphRef().SetBarValue(i, BarValue(meter, SLOT_TURBULENZ0 + i));
    UpdateLimits(meter);
}

void CWidgetTurbulence::UpdateLimits(const CUSM& meter)
{
    // Read again at every refresh, so changed limit settings show up without rebuilding the graph.
    const sUsmLimits& l = meter.GetLimits();
    GraphRef().SetLimit(LIMIT_ALARM, l.turbulenceMaxAlarm, l.turbulenceUsed, CBarGraph::KEEP_COLOUR);
    GraphRef().SetLimit(LIMIT_WARNING, l.turbulenceMaxWarning, l.turbulenceUsed, CBarGraph::KEEP_COLOUR);
}
