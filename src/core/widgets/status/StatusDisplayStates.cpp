/*
 * The state functions reduce measured values, or for AGC a status number, to one EDiagState, which
 * StatusDisplayIcon maps to a picture. Those that judge several values start at DIAG_OK and fold
 * in each verdict with WorseState. They leave with DIAG_NO_DATA as soon as IsShownValue rejects a
 * value, so a missing value outranks an alarm already found. That test also runs where the limit
 * itself is switched off. An empty span contributes nothing and leaves the state as it was.
 */
#include "core/widgets/status/StatusDisplayStates.h"

#include "core/meter/usm/UsmSettings.h"
#include "core/ui/images/PngIds.h"
#include "core/widgets/flow/FlowBarLayout.h"

#include <cmath>

namespace {

constexpr int AGC_STATUS_WARNING = 1;
constexpr int AGC_STATUS_ALARM = 2;
constexpr int AGC_STATUS_NO_DATA = 3;

// A deviation from a target against a maximum; a warning limit of 0 never warns.
EDiagState TargetState(double value, double target, double warning, double alarm)
{
    const double deviation = std::fabs(value - target);
    // Limits must be exceeded, not just reached: with target 10, warning 2 and alarm 5, the values
    // 12, 7 and 16 give ok, warning and alarm. Unlike the warning, an alarm limit of 0 is in
    // force, and every nonzero deviation then alarms.
    if (deviation > alarm)
        return DIAG_ALARM;
    return warning != 0.0 && deviation > warning ? DIAG_WARNING : DIAG_OK;
}

} // namespace

int StatusDisplayIcon(EDiagState state)
{
    switch (state) {
    case DIAG_ALARM:
        return IDP_STATE_ALARM;
    case DIAG_WARNING:
        return IDP_STATE_WARNING;
    case DIAG_NO_DATA:
        return IDP_STATE_NODATA;
    default:
        return IDP_STATE_OK;
    }
}

EDiagState SosState(double cm, std::span<const double> c, const sUsmLimits& limits)
{
    // Without a mean there is nothing to measure the paths against, so this is settled before the
    // loop.
    if (!IsShownValue(cm))
        return DIAG_NO_DATA;
    EDiagState state = DIAG_OK;
    for (const double ci : c) {
        if (!IsShownValue(ci))
            return DIAG_NO_DATA;
        if (limits.sosUsed)
            state = WorseState(state, AboveMaximumState(std::fabs(SosDeviationPercent(ci, cm)),
                                                        limits.sosDeviationWarning, limits.sosDeviationAlarm));
    }
    return state;
}

EDiagState SnrState(std::span<const double> up, std::span<const double> down, const sUsmLimits& limits)
{
    EDiagState state = DIAG_OK;
    // The two directions are walked one after the other, not in pairs, so their spans may differ
    // in length.
    for (const std::span<const double> direction : {up, down}) {
        for (const double snr : direction) {
            if (!IsShownValue(snr))
                return DIAG_NO_DATA;
            state = WorseState(state, BelowMinimumState(snr, limits.snrUsed, limits.snrMinWarning, limits.snrMinAlarm));
        }
    }
    return state;
}

EDiagState ProfileState(double profileFactor, double symmetry, const sUsmLimits& limits)
{
    if (!IsShownValue(profileFactor))
        return DIAG_NO_DATA;
    EDiagState state = DIAG_OK;
    if (profileFactor != 0.0 && limits.profileFactorUsed)
        state = TargetState(profileFactor, limits.profileFactorTarget, limits.profileFactorDeviationWarning,
                            limits.profileFactorDeviationAlarm);
    // Tested only after the profile factor is judged, yet it overrides that verdict: a factor in
    // alarm with a missing symmetry gives no data.
    if (!IsShownValue(symmetry))
        return DIAG_NO_DATA;
    if (symmetry != 0.0 && limits.symmetryUsed)
        state = WorseState(state, TargetState(symmetry, limits.symmetryTarget, limits.symmetryDeviationWarning,
                                              limits.symmetryDeviationAlarm));
    return state;
}

EDiagState SwirlState(std::span<const double> angles, const sUsmLimits& limits)
{
    EDiagState state = DIAG_OK;
    for (const double angle : angles) {
        if (!IsShownValue(angle))
            return DIAG_NO_DATA;
        // The sign is dropped, so an angle of -12 is judged like 12.
        if (limits.swirlUsed)
            state = WorseState(state, AboveMaximumState(std::fabs(angle), limits.swirlMaxWarning, limits.swirlMaxAlarm));
    }
    return state;
}

EDiagState AgcStatusState(int status)
{
    switch (status) {
    case AGC_STATUS_WARNING:
        return DIAG_WARNING;
    case AGC_STATUS_ALARM:
        return DIAG_ALARM;
    case AGC_STATUS_NO_DATA:
        return DIAG_NO_DATA;
    default:
        return DIAG_OK;
    }
}
