/*
 * Draws one velocity bar per path, from consecutive value slots that start at SLOT_VK0, and
 * colours each bar by the failure state of its path. Colours and values are both renewed at every
 * refresh.
 */
#include "gui/widgets/flow/WidgetPathVelocity.h"

#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValueSlots.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/flow/FlowBarLayout.h"
#include "core/widgets/flow/SlotFormat.h"

namespace {

// The error number is this base plus the zero-based path index, so index 2, the third path, is
// checked as error 112.
constexpr int ERROR_PATH_FAILED_FIRST = 110; // "path failed" of path 1; the next paths follow

} // namespace

CWidgetPathVelocity::CWidgetPathVelocity(QWidget* parent)
    : CWidgetBarProfile({IDS_PATH_VELOCITY, IDS_PATH, true, CBarGraph::MODE_FROM_ZERO, 2.0, IDP_PIPE_SIDE,
                         QPoint(57, 36)},
                        parent)
{
}

QString CWidgetPathVelocity::ValueFormat(const CUSM& meter) const
{
    return SlotFormat(meter, SLOT_VK0);
}

void CWidgetPathVelocity::UpdateValues(const CUSM& meter)
{
    const bool threePath = meter.IsThreePath();
    for (int i = 0; i < PathBarCount(threePath); ++i) {
        // The normal colour is set again as well, otherwise a bar would stay red after its error
        // has cleared.
        const COLORREF colour = meter.IsErrorActive(ERROR_PATH_FAILED_FIRST + i) ? CLR_LIMIT_ALARM
                                                                                   : PathBarPlace(i, threePath).colour;
        GraphRef().SetBarColor(i, colour);
        GraphRef().SetBarValue(i, BarValue(meter, SLOT_VK0 + i));
    }
    UpdateUnitFromSlot(meter, SLOT_VK0);
}
