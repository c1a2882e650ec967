/*
 * Shows one swirl bar per plane with mirrored alarm and warning limits. The limits are created
 * once in the constructor and then set by index at every refresh, after the bars. The low-flow
 * state of the meter is read once per refresh and applies to all planes.
 */
#include "gui/widgets/flow/WidgetSwirlAngle.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "core/widgets/flow/SlotFormat.h"

#include <cmath>

namespace {

// Limits in the order they are added: the alarm and warning limit below, then above.
enum { LIMIT_ALARM_LOW, LIMIT_WARNING_LOW, LIMIT_ALARM_HIGH, LIMIT_WARNING_HIGH };

} // namespace

CWidgetSwirlAngle::CWidgetSwirlAngle(QWidget* parent)
    : CWidgetBarProfile({IDS_SWIRL, IDS_PLANE, false, CBarGraph::MODE_SYMMETRIC, 0.5, IDP_PIPE_SECTION,
                         QPoint(73, 30)},
                        parent)
{
    // The unit is fixed, so UpdateValues takes none from the slot.
    GraphRef().SetUnitLabel(QStringLiteral("°"));
    // The order of these calls must match the LIMIT_ enum, which UpdateLimits uses as indexes.
    GraphRef().AddLimit(CLR_LIMIT_ALARM, true);
    GraphRef().AddLimit(CLR_LIMIT_WARNING, true);
    GraphRef().AddLimit(CLR_LIMIT_ALARM, false);
    GraphRef().AddLimit(CLR_LIMIT_WARNING, false);
    if (CUSM* meter = GetMeter())
        UpdateLimits(*meter);
}

QString CWidgetSwirlAngle::ValueFormat(const CUSM& meter) const
{
    return SlotFormat(meter, SLOT_DRALLWINKEL0);
}

void CWidgetSwirlAngle::UpdateValues(const CUSM& meter)
{
    const bool belowCutOff = meter.IsBelowCutOff();
    for (int i = 0; i < FLOW_PLANES; ++i) {
        // Below the cut-off a swirl that is there reads 0; one that is missing stays missing.
        const double swirl = BarValue(meter, SLOT_DRALLWINKEL0 + i);
        // The finite test tells a real value from NO_BAR_VALUE, so it relies on that marker not
        // being a finite number.
        GraphRef().SetBarValue(i, belowCutOff && std::isfinite(swirl) ? 0.0 : swirl);
    }
    UpdateLimits(meter);
}

void CWidgetSwirlAngle::UpdateLimits(const CUSM& meter)
{
    const sUsmLimits& l = meter.GetLimits();
    CBarGraph& g = GraphRef();
    // The settings are magnitudes, negated for the lower side: a warning value of 10 gives limits
    // at -10 and 10. All four follow the swirlUsed flag.
    g.SetLimit(LIMIT_ALARM_LOW, -l.swirlMaxAlarm, l.swirlUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_WARNING_LOW, -l.swirlMaxWarning, l.swirlUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_ALARM_HIGH, l.swirlMaxAlarm, l.swirlUsed, CBarGraph::KEEP_COLOUR);
    g.SetLimit(LIMIT_WARNING_HIGH, l.swirlMaxWarning, l.swirlUsed, CBarGraph::KEEP_COLOUR);
}
