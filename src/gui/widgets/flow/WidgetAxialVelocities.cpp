/*
 * Shows one bar per measuring plane, fed from consecutive value slots that start at SLOT_VEZ0. The
 * base class drives the refresh and the painting.
 */
#include "gui/widgets/flow/WidgetAxialVelocities.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "core/widgets/flow/SlotFormat.h"

CWidgetAxialVelocities::CWidgetAxialVelocities(QWidget* parent)
    : CWidgetBarProfile({IDS_AXIAL_VELOCITIES, IDS_PLANE, false, CBarGraph::MODE_FROM_ZERO, 2.0, IDP_PIPE_SIDE,
                         QPoint(57, 36)},
                        parent)
{
}

QString CWidgetAxialVelocities::ValueFormat(const CUSM& meter) const
{
    return SlotFormat(meter, SLOT_VEZ0);
}

void CWidgetAxialVelocities::UpdateValues(const CUSM& meter)
{
    // Bar i takes slot SLOT_VEZ0 + i, while the format and the unit for all bars come from the
    // first slot.
    for (int i = 0; i < FLOW_PLANES; ++i)
        GraphRef().SetBarValue(i, BarValue(meter, SLOT_VEZ0 + i));
    UpdateUnitFromSlot(meter, SLOT_VEZ0);
}
