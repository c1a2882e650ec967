// The statistics table's columns, rows, merged cells and cell states.
#include "core/meter/usm/UsmSettings.h"
#include "core/widgets/statistics/StatisticsTable.h"

#include <gtest/gtest.h>

namespace {

// Checks the statistics table's pixel layout and the rules that turn a value into a cell state.
// Row numbers lead to tops and heights, and StatsCellRect combines these with the column
// positions. BelowMinimumState and AgcCheckState yield a state, for which StateColour gives the
// fill. The functions get all they need as arguments, so the tests can run in any order.
TEST(StatisticsTableTest, ColumnsAndRows)
{
    const int lefts[] = {10, 50, 93, 142, 192, 250};
    for (int c = 0; c < STATS_COLUMNS; ++c)
        EXPECT_EQ(StatsColumnLeft(c), lefts[c]) << c;
    // Two header rows plus two rows per path: 2 + 2 * 3 = 8.
    EXPECT_EQ(StatsRowCount(3), 8);
    EXPECT_EQ(StatsRowCount(6), 14);
    EXPECT_EQ(StatsRowTop(0), 36);
    EXPECT_EQ(StatsRowTop(1), 56);
    EXPECT_EQ(StatsRowTop(2), 76);
    EXPECT_EQ(StatsRowTop(3), 90);
    // Header rows are 20 high and path rows 14: 76 + 11 * 14 = 230.
    EXPECT_EQ(StatsRowTop(13), 230); // last row of a six-path meter
    EXPECT_EQ(StatsRowHeight(1), 20);
    EXPECT_EQ(StatsRowHeight(2), 14);
}

TEST(StatisticsTableTest, MergedColumnsCoverBothRowsOfAPath)
{
    // Path 1's second row (row 3): speed of sound and performance reach over row 2.
    EXPECT_EQ(StatsCellRect(3, STATS_SOS), QRect(192, 76, 58, 28));
    // The merged rectangle belongs to a path's second row: it starts at row 2's top, 76, and is 2
    // * 14 = 28 high. Row 2 itself reports only its own 14.
    EXPECT_EQ(StatsCellRect(3, STATS_PERFORMANCE), QRect(250, 76, 39, 28));
    EXPECT_EQ(StatsCellRect(3, STATS_SNR), QRect(142, 90, 50, 14));
    EXPECT_EQ(StatsCellRect(2, STATS_SOS), QRect(192, 76, 58, 14));
    EXPECT_EQ(StatsCellRect(1, STATS_SOS), QRect(192, 56, 58, 20)); // header rows are never merged
}

TEST(StatisticsTableTest, CellStatesCompareStrictly)
{
    sUsmLimits limits; // SNR warning 20, alarm 15; performance warning 85, alarm 33
    limits.snrUsed = true;
    const struct
    {
        double value;
        bool used;
        EDiagState expected;
        const char* why;
    } snr[] = {
        {20.0, true, DIAG_OK, "equal to the warning limit"},
        {19.99, true, DIAG_WARNING, "just below the warning limit"},
        {15.0, true, DIAG_WARNING, "equal to the alarm limit"},
        {14.99, true, DIAG_ALARM, "just below the alarm limit"},
        {5.0, false, DIAG_OK, "limits not used"},
        {NO_VALUE, true, DIAG_OK, "missing: no fill"},
    };
    // The limits are lower bounds, so a value equal to one still has the better state.
    for (const auto& c : snr)
        EXPECT_EQ(BelowMinimumState(c.value, c.used, limits.snrMinWarning, limits.snrMinAlarm), c.expected) << c.why;
    EXPECT_EQ(BelowMinimumState(84.9, true, limits.performanceMinWarning, limits.performanceMinAlarm), DIAG_WARNING);
    EXPECT_EQ(BelowMinimumState(85.0, true, limits.performanceMinWarning, limits.performanceMinAlarm), DIAG_OK);
    EXPECT_EQ(StateColour(DIAG_ALARM, 0), 0x0000FFu);
    EXPECT_EQ(StateColour(DIAG_WARNING, 0), 0x00CCFFu);
    EXPECT_EQ(AgcCheckState(0), DIAG_OK);
    EXPECT_EQ(AgcCheckState(1), DIAG_WARNING);
    EXPECT_EQ(AgcCheckState(2), DIAG_ALARM);
}

} // namespace
