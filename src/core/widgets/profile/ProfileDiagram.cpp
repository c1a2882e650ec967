/*
 * Turns the meter's limits into target, warning and alarm bounds, and from these derives the axis
 * ranges and the colour of a value text. LimitRanges computes what the present limits need, and
 * GrowRanges merges that into the ranges the caller keeps. The measured point takes a separate
 * way: MeasuredProfilePoint builds it and IsProfilePointShown decides whether it is drawn. The
 * functions hold no state of their own.
 */
#include "core/widgets/profile/ProfileDiagram.h"

#include "core/meter/usm/UsmSettings.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"

#include <algorithm>

namespace {

constexpr double PF_RANGE_MIN = 0.9;
constexpr double PF_RANGE_MAX = 1.3;
constexpr double SYM_RANGE_MIN = 0.8;
constexpr double SYM_RANGE_MAX = 1.2;
constexpr double RANGE_LO_MARGIN = 0.95;
constexpr double RANGE_HI_MARGIN = 1.05;
constexpr double HALF = 0.5;

} // namespace

sProfileBounds ProfileBounds(double target, double warning, double alarm)
{
    sProfileBounds b;
    b.target = target;
    if (warning != 0.0) {
        b.warningLo = target - warning;
        b.warningHi = target + warning;
    }
    // There is no exception for 0 as with the warning: both alarm bounds then fall on the target.
    b.alarmLo = target - alarm;
    b.alarmHi = target + alarm;
    return b;
}

sProfileBounds ProfileFactorBounds(const sUsmLimits& limits)
{
    return ProfileBounds(limits.profileFactorTarget, limits.profileFactorDeviationWarning,
                         limits.profileFactorDeviationAlarm);
}

sProfileBounds SymmetryBounds(const sUsmLimits& limits)
{
    return ProfileBounds(limits.symmetryTarget, limits.symmetryDeviationWarning, limits.symmetryDeviationAlarm);
}

sProfilePoint MeasuredProfilePoint(bool threePath, double profileFactor, double symmetry, double vk0, double vk1,
                                   double vk2)
{
    double pf = profileFactor;
    double sym = symmetry;
    if (threePath) {
        if (!IsShownValue(vk0) || !IsShownValue(vk1) || !IsShownValue(vk2))
            return {};
        // Velocities 10, 12.1 and 12 give PF = 12.1 / 11 = 1.1 and SYM = 12 / 10 = 1.2.
        pf = vk1 / ((vk0 + vk2) * HALF);
        sym = vk2 / vk0;
    }
    // Checked again after the division, as velocities of 0 pass as numbers but can give a ratio
    // that is not finite.
    if (!IsShownValue(pf) || !IsShownValue(sym))
        return {};
    return {pf, sym, true};
}

bool IsProfilePointShown(const sProfilePoint& point, bool belowCutOff)
{
    // A point without data has both values 0, so it is left out here without a look at hasData.
    return point.symmetry != 0.0 && point.profileFactor != 0.0 && !belowCutOff;
}

sProfileRanges LimitRanges(const sProfileBounds& pf, const sProfileBounds& sym)
{
    sProfileRanges r;
    // Alarm bounds of 0.95 and 1.4 give 0.9 * 0.95 = 0.855 and 1.4 * 1.05 = 1.47.
    r.pfLo = std::min(pf.alarmLo, PF_RANGE_MIN) * RANGE_LO_MARGIN;
    r.pfHi = std::max(pf.alarmHi, PF_RANGE_MAX) * RANGE_HI_MARGIN;
    r.symLo = std::min(sym.alarmLo, SYM_RANGE_MIN) * RANGE_LO_MARGIN;
    r.symHi = std::max(sym.alarmHi, SYM_RANGE_MAX) * RANGE_HI_MARGIN;
    return r;
}

void GrowRanges(sProfileRanges& stored, const sProfileRanges& computed, bool reset)
{
    // The first call for new ranges needs the reset: their ends start at 0, and a lower end of 0
    // would win against any positive computed one.
    if (reset) {
        stored = computed;
        return;
    }
    stored.pfLo = std::min(stored.pfLo, computed.pfLo);
    stored.pfHi = std::max(stored.pfHi, computed.pfHi);
    stored.symLo = std::min(stored.symLo, computed.symLo);
    stored.symHi = std::max(stored.symHi, computed.symHi);
}

COLORREF ProfileValueColour(double value, const sProfileBounds& bounds, bool used)
{
    if (!used)
        return CLR_DIAG_TEXT;
    // Tested before the warning, since a value beyond the alarm bound is usually beyond the
    // warning bound as well.
    if (value <= bounds.alarmLo || value >= bounds.alarmHi)
        return CLR_LIMIT_ALARM;
    if (bounds.warningLo != 0.0 && (value <= bounds.warningLo || value >= bounds.warningHi))
        return CLR_LIMIT_WARNING;
    return CLR_DIAG_TEXT;
}
