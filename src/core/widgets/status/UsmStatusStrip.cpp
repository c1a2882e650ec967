/*
 * Turns a meter's status word and performance value into what the status strip draws: icons with
 * tooltips, a gauge colour and sweep, a flow arrow and the x positions of the columns. Nothing is
 * kept between calls, so their order is free. WorstStateIcon picks one meter and leaves its icon
 * to OverallStateIcon, and StatusStripLayout takes its spare width from StatusStripSpare.
 */
#include "core/widgets/status/UsmStatusStrip.h"

#include "core/meter/usm/UsmSettings.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"

#include <algorithm>

namespace {

constexpr int STRIP_INDENT = 5;
constexpr int STATE_STEP = 37;        // from the state icon to the gauge
constexpr int PERFORMANCE_STEP = 82;  // from the gauge to the first separator
// Covers the three columns (230 + 180 + 130 = 540) and 120 more for the three switch icons, 40
// apart, behind the second separator.
constexpr int VALUE_COLUMNS_WIDTH = 660;
constexpr int VALUE_COLUMNS = 3;
constexpr int FLOW_WIDTH = 230;
constexpr int VELOCITY_WIDTH = 180;
constexpr int SOS_WIDTH = 130;
constexpr double FULL_CIRCLE = 360.0;
constexpr double PERCENT = 100.0;

} // namespace

sStatusIcon OverallStateIcon(bool present, std::uint16_t word)
{
    if (!present)
        return {IDP_METER_NO_CONNECTION, IDS_NO_CONNECTION};
    if (word & STATUS_BIT_ERROR)
        return {IDP_METER_ERROR, IDS_STATE_ERROR};
    if (word & STATUS_BIT_WARNING)
        return {IDP_METER_WARNING, IDS_STATE_WARNING};
    return {IDP_METER_OK, IDS_STATE_OK};
}

sStatusIcon WorstStateIcon(const std::vector<sMeterStatusWord>& meters)
{
    // The ranks repeat the order of the tests in OverallStateIcon, so the two must change
    // together.
    const auto rank = [](const sMeterStatusWord& m) {
        if (!m.present)
            return 3;
        return m.word & STATUS_BIT_ERROR ? 2 : m.word & STATUS_BIT_WARNING ? 1 : 0;
    };
    const auto worst = std::max_element(meters.begin(), meters.end(),
                                        [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    // An empty list has no worst meter and reads as no connection.
    return worst == meters.end() ? OverallStateIcon(false, 0) : OverallStateIcon(worst->present, worst->word);
}

std::array<sStatusIcon, SWITCH_COUNT> SwitchIcons(std::uint16_t word)
{
    const auto pick = [word](std::uint16_t bit, sStatusIcon set, sStatusIcon clear) { return word & bit ? set : clear; };
    return {pick(STATUS_BIT_CAL_SWITCH, {IDP_CAL_SWITCH_OPEN, IDS_CAL_SWITCH_OPEN},
                 {IDP_CAL_SWITCH_CLOSED, IDS_CAL_SWITCH_CLOSED}),
            pick(STATUS_BIT_SERVICE_SWITCH, {IDP_SERVICE_SWITCH_OPEN, IDS_SERVICE_SWITCH_OPEN},
                 {IDP_SERVICE_SWITCH_CLOSED, IDS_SERVICE_SWITCH_CLOSED}),
            pick(STATUS_BIT_CODEWORD, {IDP_CODEWORD_FREE, IDS_CODEWORD_FREE},
                 {IDP_CODEWORD_LOCKED, IDS_CODEWORD_LOCKED})};
}

COLORREF PerformanceColour(double percent, const sUsmLimits& limits)
{
    return StateColour(BelowMinimumState(percent, limits.performanceUsed, limits.performanceMinWarning,
                                         limits.performanceMinAlarm),
                       CLR_DIAG_OK);
}

double PerformanceSweep(double percent)
{
    // 75 percent gives 270 degrees; nothing is clamped here, so 110 gives 396.
    return percent / PERCENT * FULL_CIRCLE;
}

int FlowArrowIcon(const QString& valueText, bool present)
{
    return present && valueText.startsWith(QLatin1Char('-')) ? IDP_FLOW_NEGATIVE : IDP_FLOW_POSITIVE;
}

int StatusStripSpare(int right, int flowX)
{
    // With right 1000 and flowX 124, 216 pixels are left over and each column gets 72; a strip
    // that is too narrow gets 0.
    return std::max(0, (right - flowX - VALUE_COLUMNS_WIDTH) / VALUE_COLUMNS);
}

sStatusStripLayout StatusStripLayout(int left, int right)
{
    sStatusStripLayout s;
    s.stateX = left + STRIP_INDENT;
    s.performanceX = s.stateX + STATE_STEP;
    s.separator1X = s.performanceX + PERFORMANCE_STEP;
    s.flowX = s.separator1X;
    s.spare = StatusStripSpare(right, s.flowX);
    // Each column starts after the base width of the one before plus the spare: for left 0 and
    // right 1000, velocityX is 426, sosX 678 and separator2X 880, which leaves the icons their
    // 120.
    s.velocityX = s.flowX + s.spare + FLOW_WIDTH;
    s.sosX = s.velocityX + s.spare + VELOCITY_WIDTH;
    s.separator2X = s.sosX + s.spare + SOS_WIDTH;
    s.switchesX = s.separator2X;
    return s;
}
