// The status strip's icons per status bit, gauge colour, arrow and column arithmetic.
#include "core/meter/usm/UsmSettings.h"
#include "core/ui/images/PngIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/status/UsmStatusStrip.h"

#include <gtest/gtest.h>

namespace {

// Checks how the status strip turns a meter's status word into icons and texts, how it shares out
// its width, and how it picks the gauge colour and flow arrow. Separate bits of the same word
// serve OverallStateIcon and SwitchIcons, while WorstStateIcon reduces several meters to one icon.
// Expected values stand in tables, and the functions work from their arguments alone.
TEST(UsmStatusStripTest, StateIconPerStatusBit)
{
    const struct
    {
        bool present;
        // 0x0400 is the warning bit and 0x0800 the error bit; with both set the error wins. The
        // three bits of 0xE000 belong to the switches and leave the state OK. Without a meter the
        // word is ignored, even 0xFFFF.
        std::uint16_t word;
        int png;
        unsigned text;
    } cases[] = {
        {false, 0xFFFF, IDP_METER_NO_CONNECTION, IDS_NO_CONNECTION},
        {true, 0x0000, IDP_METER_OK, IDS_STATE_OK},
        {true, 0x0400, IDP_METER_WARNING, IDS_STATE_WARNING},
        {true, 0x0800, IDP_METER_ERROR, IDS_STATE_ERROR},
        {true, 0x0C00, IDP_METER_ERROR, IDS_STATE_ERROR},
        {true, 0xE000, IDP_METER_OK, IDS_STATE_OK},
    };
    for (const auto& c : cases) {
        const sStatusIcon icon = OverallStateIcon(c.present, c.word);
        EXPECT_EQ(icon.png, c.png) << std::hex << c.word;
        EXPECT_EQ(icon.textId, c.text) << std::hex << c.word;
    }
}

TEST(UsmStatusStripTest, TheWorstStateOfSeveralMetersWins)
{
    // The missing meter carries word 0, which would read as OK if its first member were not looked
    // at.
    const sMeterStatusWord ok{true, 0}, warning{true, 0x0400}, error{true, 0x0800}, missing{false, 0};
    const struct
    {
        // The order is no connection, error, warning, OK. An empty list counts as no connection.
        std::vector<sMeterStatusWord> meters;
        int png;
    } cases[] = {
        {{ok, ok}, IDP_METER_OK},
        {{ok, warning}, IDP_METER_WARNING},
        {{warning, error, ok}, IDP_METER_ERROR},
        {{error, missing, ok}, IDP_METER_NO_CONNECTION},
        {{}, IDP_METER_NO_CONNECTION},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorstStateIcon(c.meters).png, c.png) << c.meters.size();
}

TEST(UsmStatusStripTest, SwitchIconsPerStatusBit)
{
    const struct
    {
        // One bit per switch: 0x8000 calibration, 0x2000 service, 0x4000 code word. Each is set
        // alone first, to show that it moves no other icon.
        std::uint16_t word;
        int cal, service, code;
    } cases[] = {
        {0x0000, IDP_CAL_SWITCH_CLOSED, IDP_SERVICE_SWITCH_CLOSED, IDP_CODEWORD_LOCKED},
        {0x8000, IDP_CAL_SWITCH_OPEN, IDP_SERVICE_SWITCH_CLOSED, IDP_CODEWORD_LOCKED},
        {0x2000, IDP_CAL_SWITCH_CLOSED, IDP_SERVICE_SWITCH_OPEN, IDP_CODEWORD_LOCKED},
        {0x4000, IDP_CAL_SWITCH_CLOSED, IDP_SERVICE_SWITCH_CLOSED, IDP_CODEWORD_FREE},
        {0xE000, IDP_CAL_SWITCH_OPEN, IDP_SERVICE_SWITCH_OPEN, IDP_CODEWORD_FREE},
    };
    for (const auto& c : cases) {
        // The order is fixed: calibration, service, code word.
        const auto icons = SwitchIcons(c.word);
        EXPECT_EQ(icons[0].png, c.cal) << std::hex << c.word;
        EXPECT_EQ(icons[1].png, c.service) << std::hex << c.word;
        EXPECT_EQ(icons[2].png, c.code) << std::hex << c.word;
    }
    EXPECT_EQ(SwitchIcons(0x8000)[0].textId, IDS_CAL_SWITCH_OPEN);
    EXPECT_EQ(SwitchIcons(0)[2].textId, IDS_CODEWORD_LOCKED);
}

TEST(UsmStatusStripTest, SpareWidthWidensTheValueColumns)
{
    const struct
    {
        int width;
        // The spare is what each of the three value columns gains, so the offsets add up: at 1000
        // velocityX is 354 + 72 = 426, sosX 534 + 2 * 72 = 678 and switchesX 664 + 3 * 72 = 880.
        // Remainders are dropped: 786 gives 0, 789 gives 1.
        int spare, velocityX, sosX, switchesX;
    } cases[] = {
        {1000, 72, 124 + 302, 124 + 302 + 252, 124 + 302 + 252 + 202}, // a strip 1000 pixels wide: 72 to spare
        {786, 0, 354, 534, 664},                                        // no spare yet
        {600, 0, 354, 534, 664},                                        // too narrow: the minimum columns
        {789, 1, 355, 536, 667},
    };
    for (const auto& c : cases) {
        const sStatusStripLayout s = StatusStripLayout(0, c.width);
        EXPECT_EQ(s.flowX, 124) << c.width;
        EXPECT_EQ(s.spare, c.spare) << c.width;
        EXPECT_EQ(s.velocityX, c.velocityX) << c.width;
        EXPECT_EQ(s.sosX, c.sosX) << c.width;
        EXPECT_EQ(s.switchesX, c.switchesX) << c.width;
    }
    EXPECT_EQ(StatusStripLayout(0, 1000).stateX, 5);
    EXPECT_EQ(StatusStripLayout(0, 1000).performanceX, 42);
}

TEST(UsmStatusStripTest, GaugeColourSweepAndArrow)
{
    sUsmLimits limits; // warning 85, alarm 33
    // 20 is below the alarm limit of 33, yet keeps the normal colour until performanceUsed is set.
    EXPECT_EQ(PerformanceColour(20, limits), 0x00BD84u); // limits not used
    limits.performanceUsed = true;
    EXPECT_EQ(PerformanceColour(90, limits), 0x00BD84u);
    // Equal to the warning limit is still normal; the comparison is strict.
    EXPECT_EQ(PerformanceColour(85, limits), 0x00BD84u);
    EXPECT_EQ(PerformanceColour(84, limits), 0x00CCFFu);
    EXPECT_EQ(PerformanceColour(32, limits), 0x0000FFu);
    // A full circle stands for 100 %, so each percent is 3.6 degrees.
    EXPECT_DOUBLE_EQ(PerformanceSweep(25), 90.0);
    EXPECT_DOUBLE_EQ(PerformanceSweep(100), 360.0);
    EXPECT_EQ(FlowArrowIcon(QStringLiteral("-12.5"), true), IDP_FLOW_NEGATIVE);
    EXPECT_EQ(FlowArrowIcon(QStringLiteral("12.5"), true), IDP_FLOW_POSITIVE);
    // A lone minus sign is the text for a missing value and must not be taken for negative flow.
    EXPECT_EQ(FlowArrowIcon(QStringLiteral("-"), false), IDP_FLOW_POSITIVE); // missing
}

} // namespace
