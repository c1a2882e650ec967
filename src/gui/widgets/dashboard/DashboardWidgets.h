#pragma once
// The diagnosis widgets of the dashboard by the control id of their place on the screen, so
// that a screen can put the real widget where its template has a place.
#include <array>

class QWidget;

// The control ids of the dashboard's places.
enum EDashboardCtrl {
    CTRL_STATUS_DISPLAY = 1389, CTRL_ELECTRONICS = 1390, CTRL_PROFILE_INDICATION = 1391, CTRL_STATISTICS = 1392,
    CTRL_PATH_VELOCITY = 1393, CTRL_SWIRL_ANGLE = 1394, CTRL_AXIAL_VELOCITIES = 1395,
    CTRL_TANGENTIAL_VELOCITIES = 1396, CTRL_TURBULENCE = 1397, CTRL_SOS = 1398
};
constexpr std::array<int, 10> DASHBOARD_WIDGET_CTRLS = {
    CTRL_STATUS_DISPLAY,   CTRL_ELECTRONICS,      CTRL_PROFILE_INDICATION, CTRL_STATISTICS, CTRL_PATH_VELOCITY,
    CTRL_SWIRL_ANGLE,      CTRL_AXIAL_VELOCITIES, CTRL_TANGENTIAL_VELOCITIES, CTRL_TURBULENCE, CTRL_SOS};

// A new widget for the place with this control id, or null for a place of another kind.
QWidget* CreateDashboardWidget(int ctrlId, QWidget* parent);
