/*
 * Maps the control id of a place on the dashboard to a newly created widget of the matching class.
 */
#include "gui/widgets/dashboard/DashboardWidgets.h"

#include "gui/widgets/electronics/WidgetUsmElectronics.h"
#include "gui/widgets/flow/WidgetAxialVelocities.h"
#include "gui/widgets/flow/WidgetPathVelocity.h"
#include "gui/widgets/flow/WidgetSos.h"
#include "gui/widgets/flow/WidgetSwirlAngle.h"
#include "gui/widgets/flow/WidgetTangentialVelocities.h"
#include "gui/widgets/flow/WidgetTurbulence.h"
#include "gui/widgets/profile/WidgetProfileIndication.h"
#include "gui/widgets/statistics/WidgetStatistics.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"

// Each call creates another widget; nothing is cached or shared between calls. The parent is
// passed on to the widget's constructor.
QWidget* CreateDashboardWidget(int ctrlId, QWidget* parent)
{
    // The cases match the ten ids of DASHBOARD_WIDGET_CTRLS. A new kind of widget needs its id in
    // the enum and in that array as well as a case here, or its place gets null.
    switch (ctrlId) {
    case CTRL_STATUS_DISPLAY:
        return new CWidgetStatusDisplay(parent);
    case CTRL_ELECTRONICS:
        return new CWidgetUsmElectronics(parent);
    case CTRL_PROFILE_INDICATION:
        return new CWidgetProfileIndication(parent);
    case CTRL_STATISTICS:
        return new CWidgetStatistics(parent);
    case CTRL_PATH_VELOCITY:
        return new CWidgetPathVelocity(parent);
    case CTRL_SWIRL_ANGLE:
        return new CWidgetSwirlAngle(parent);
    case CTRL_AXIAL_VELOCITIES:
        return new CWidgetAxialVelocities(parent);
    case CTRL_TANGENTIAL_VELOCITIES:
        return new CWidgetTangentialVelocities(parent);
    case CTRL_TURBULENCE:
        return new CWidgetTurbulence(parent);
    case CTRL_SOS:
        return new CWidgetSos(parent);
    default:
        return nullptr;
    }
}
