#pragma once
// The six states of the status display: each the worst state found, "no data" as soon as
// one of its values is missing.
#include "core/widgets/diagnosis/DiagnosisValues.h"

#include <span>

struct sUsmLimits;

// The state icon of the status display for a state.
int StatusDisplayIcon(EDiagState state);

// Speed of sound: every path's deviation from the mean against the SoS limits.
EDiagState SosState(double cm, std::span<const double> c, const sUsmLimits& limits);
// SNR: both directions of every path against the minimum limits.
EDiagState SnrState(std::span<const double> up, std::span<const double> down, const sUsmLimits& limits);
// Profile: the profile factor, then the symmetry, each against its target and limits; a
// value of 0 counts as normal.
EDiagState ProfileState(double profileFactor, double symmetry, const sUsmLimits& limits);
// Swirl: the magnitude of each plane's angle against the maximum limits.
EDiagState SwirlState(std::span<const double> angles, const sUsmLimits& limits);
// The meter's joined AGC check: 1 warning, 2 alarm, 3 no data, else ok.
EDiagState AgcStatusState(int status);
