#pragma once
// The arithmetic of the profile indication: the limit lines around the nominal point, the
// measured point (computed from the path velocities on a three-path meter), the axis
// ranges that only grow, and the colour of a value text.
#include "core/platform/Colour.h"

struct sUsmLimits;

// Warning and alarm bounds of one quantity around its target. A warning deviation of 0
// gives warning bounds of 0: no warning lines and no warning colour.
struct sProfileBounds
{
    double target = 0;
    double warningLo = 0, warningHi = 0;
    double alarmLo = 0, alarmHi = 0;
};

sProfileBounds ProfileBounds(double target, double warning, double alarm);
sProfileBounds ProfileFactorBounds(const sUsmLimits& limits);
sProfileBounds SymmetryBounds(const sUsmLimits& limits);

struct sProfilePoint
{
    double profileFactor = 0;
    double symmetry = 0;
    bool hasData = false; // false: both are 0 and no value texts are drawn
};

// The measured point from the meter's profile factor and symmetry, or on a three-path meter
// from its three path velocities: PF = VK1 / ((VK0 + VK2) / 2), SYM = VK2 / VK0. A missing
// value, or a ratio that is not finite, is no data.
sProfilePoint MeasuredProfilePoint(bool threePath, double profileFactor, double symmetry, double vk0, double vk1,
                                   double vk2);

// The measured point is drawn unless either value is 0 or the flow is below the cut-off.
bool IsProfilePointShown(const sProfilePoint& point, bool belowCutOff);

struct sProfileRanges
{
    double pfLo = 0, pfHi = 0;
    double symLo = 0, symHi = 0;
};

// The ranges the limits ask for: a margin around the alarm bounds, at least 0.9..1.3 for
// the profile factor and 0.8..1.2 for the symmetry.
sProfileRanges LimitRanges(const sProfileBounds& pf, const sProfileBounds& sym);
// Stored ranges grow to the computed ones and never shrink; a reset takes them as computed.
void GrowRanges(sProfileRanges& stored, const sProfileRanges& computed, bool reset);

// The text colour of a measured value: alarm at or beyond the alarm bounds, warning at or
// beyond non-zero warning bounds, else the text colour; always the text colour when the
// quantity's limits are not used.
COLORREF ProfileValueColour(double value, const sProfileBounds& bounds, bool used);
