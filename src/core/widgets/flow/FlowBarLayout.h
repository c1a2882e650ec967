#pragma once
// Where the flow-profile bar graphs of the dashboard put their bars and which colour each
// plane and path has, and the values they show that the meter does not give directly.
#include "core/platform/Colour.h"

#include <QString>
#include <array>

// The common layout of the six graphs inside their widget frame.
constexpr int FLOW_AXIS_LEFT = 81;
constexpr int FLOW_AXIS_TOP = 49;
constexpr int FLOW_AXIS_RIGHT = 207;
constexpr int FLOW_AXIS_Y = 172;
constexpr int FLOW_VALUE_X = 214;
constexpr int FLOW_TEXT_STYLE = 9;
constexpr int FLOW_CAPTION_X = 74;
constexpr int FLOW_CAPTION_Y = 48;

constexpr int FLOW_PLANES = 3;
constexpr std::array<COLORREF, FLOW_PLANES> FLOW_PLANE_COLOURS = {0xBA7D38, 0x9D6300, 0x764B16};

struct sFlowBarPlace
{
    int top = 0;
    int height = 0;
    COLORREF colour = 0;
};

// Bar i (0..2) of the plane graphs (axial, swirl, cross-flow).
sFlowBarPlace PlaneBarPlace(int plane);
// Bar i of the path graphs (path velocity, speed of sound, turbulence): three paths one
// per plane, or six paths two per plane with a narrow gap inside a plane.
sFlowBarPlace PathBarPlace(int path, bool threePath);
int PathBarCount(bool threePath);
// The label of bar i: its number from 1, right-aligned in three places.
QString FlowBarLabel(int index);

// The deviation of a path's speed of sound c from the mean cm in per cent; 0 when either
// cannot be shown or the mean is 0.
double SosDeviationPercent(double c, double cm);
