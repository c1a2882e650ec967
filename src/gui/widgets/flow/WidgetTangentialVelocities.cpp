/*
 * Shows one bar per measuring plane, fed from consecutive value slots that start at SLOT_VEX0, in
 * a graph with a symmetric range. The base class drives the refresh and the painting.
 */
#include "gui/widgets/flow/WidgetTangentialVelocities.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "core/widgets/flow/SlotFormat.h"

CWidgetTangentialVelocities::CWidgetTangentialVelocities(QWidget* parent)
    : CWidgetBarProfile({IDS_CROSS_FLOW_VELOCITY, IDS_PLANE, false, CBarGraph::MODE_SYMMETRIC, 0.1,
                         IDP_PIPE_SECTION, QPoint(73, 30)},
                        parent)
{
}

QString CWidgetTangentialVelocities::ValueFormat(const CUSM& meter) const
{
    return SlotFormat(meter, SLOT_VEX0);
}

void CWidgetTangentialVelocities::UpdateValues(const CUSM& meter)
{
    // Bar i takes slot SLOT_VEX0 + i; the first slot also supplies the shared unit and format.
    for (int i = 0; i < FLOW_PLANES; ++i)
        GraphRef().SetBarValue(i, BarValue(meter, SLOT_VEX0 + i));
    UpdateUnitFromSlot(meter, SLOT_VEX0);
}
