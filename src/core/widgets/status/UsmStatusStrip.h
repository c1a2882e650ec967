#pragma once
// What the meter status strip and the site overview read from a meter's status word and
// performance: the state icon, the switch icons, the gauge colour, the flow arrow, and
// where the strip's value columns stand.
#include "core/platform/Colour.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct sUsmLimits;

// Bits of the meter's status word.
constexpr std::uint16_t STATUS_BIT_WARNING = 0x0400;
constexpr std::uint16_t STATUS_BIT_ERROR = 0x0800;
constexpr std::uint16_t STATUS_BIT_SERVICE_SWITCH = 0x2000;
constexpr std::uint16_t STATUS_BIT_CODEWORD = 0x4000;
constexpr std::uint16_t STATUS_BIT_CAL_SWITCH = 0x8000;

// A picture with the string id of its tooltip.
struct sStatusIcon
{
    int png = 0;
    unsigned textId = 0;
};

// The overall state: no connection without a status word, else error, warning or ok.
sStatusIcon OverallStateIcon(bool present, std::uint16_t word);

// What a meter's status word says, when it has one.
struct sMeterStatusWord
{
    bool present = false;
    std::uint16_t word = 0;
};
// The worst overall state of several meters (no connection, then error, then warning): what
// the strip shows for "all meters", so that one meter down is never shown as all well.
sStatusIcon WorstStateIcon(const std::vector<sMeterStatusWord>& meters);
constexpr int SWITCH_COUNT = 3;
// Calibration switch, service switch and code word, in the order they are drawn.
std::array<sStatusIcon, SWITCH_COUNT> SwitchIcons(std::uint16_t word);

// The gauge colour of a performance value: alarm or warning below the used minimum limits.
COLORREF PerformanceColour(double percent, const sUsmLimits& limits);
// The sweep of the gauge's arc in degrees.
double PerformanceSweep(double percent);
// The arrow beside a flow value: negative when its text begins with "-"; a missing value
// (whose text is "-" too) gets the positive arrow.
int FlowArrowIcon(const QString& valueText, bool present);

// The strip's positions from its client rectangle's left and right edges.
struct sStatusStripLayout
{
    int stateX = 0;       // state icon
    int performanceX = 0; // gauge and its value
    int separator1X = 0;
    int flowX = 0;        // flow column; its arrow at flowX + 20, its texts from flowX + 41
    int velocityX = 0;
    int sosX = 0;
    int separator2X = 0;
    int switchesX = 0;    // first switch icon at switchesX + 4, each next 40 further
    int spare = 0;        // extra width of each value column
};
sStatusStripLayout StatusStripLayout(int left, int right);
// The extra width of each of the three value columns when the strip is wider than they need.
int StatusStripSpare(int right, int flowX);
