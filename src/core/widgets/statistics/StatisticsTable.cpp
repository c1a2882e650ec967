/*
 * A cell is put together from its column's left edge, summed over the widths before it, and its
 * row's top and height, which switch from header to data measures at row 2.
 */
#include "core/widgets/statistics/StatisticsTable.h"

namespace {

constexpr int AGC_CHECK_WARNING = 1;
constexpr int AGC_CHECK_ALARM = 2;

} // namespace

int StatsColumnLeft(int column)
{
    int x = STATS_LEFT;
    // Column 2 starts at 10 + 40 + 43 = 93; column 6 gives the table's right edge, 289.
    for (int c = 0; c < column && c < STATS_COLUMNS; ++c)
        x += STATS_COLUMN_WIDTHS[static_cast<std::size_t>(c)];
    return x;
}

int StatsRowCount(int paths)
{
    return STATS_HEADER_ROWS + 2 * paths;
}

int StatsRowTop(int row)
{
    if (row < STATS_HEADER_ROWS)
        return STATS_TOP + row * STATS_HEADER_HEIGHT;
    return STATS_TOP + STATS_HEADER_ROWS * STATS_HEADER_HEIGHT + (row - STATS_HEADER_ROWS) * STATS_ROW_HEIGHT;
}

int StatsRowHeight(int row)
{
    return row < STATS_HEADER_ROWS ? STATS_HEADER_HEIGHT : STATS_ROW_HEIGHT;
}

bool IsMergedStatsColumn(int column)
{
    return column == STATS_SOS || column == STATS_PERFORMANCE;
}

QRect StatsCellRect(int row, int column)
{
    const int width = STATS_COLUMN_WIDTHS[static_cast<std::size_t>(column)];
    const QRect cell(StatsColumnLeft(column), StatsRowTop(row), width, StatsRowHeight(row));
    const bool secondRow = row >= STATS_HEADER_ROWS && (row - STATS_HEADER_ROWS) % 2 == 1;
    // In row 3 the top moves from 90 to 76 and the height grows from 14 to 28; the path's first
    // row keeps its own 14 pixels.
    if (secondRow && IsMergedStatsColumn(column))
        return cell.adjusted(0, -STATS_ROW_HEIGHT, 0, 0);
    return cell;
}

EDiagState AgcCheckState(int check)
{
    return check == AGC_CHECK_ALARM ? DIAG_ALARM : check == AGC_CHECK_WARNING ? DIAG_WARNING : DIAG_OK;
}
