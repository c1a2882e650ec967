/*
 * Works out columns, cell colours and window growth from plain values, without touching a window.
 */
#include "core/tables/statusbits/StatusBitLayout.h"
#include "core/meter/usm/Usm.h"

#include <algorithm>

namespace {

// COLORREF keeps red in the lowest byte, so 0x0000FF is red.
constexpr COLORREF SET_PLAIN = 0x00BD84, CLEAR_PLAIN = 0x84BDAC;
constexpr COLORREF SET_ALARM = 0x0000FF, CLEAR_ALARM = 0xB4B4FF;

} // namespace

int SitePathColumns(const std::vector<CUSM*>& meters)
{
    int columns = STATUS_BIT_PATH_COLUMNS;
    for (const CUSM* meter : meters) {
        for (int path = STATUS_BIT_PATH_COLUMNS; path < STATUS_BIT_MAX_PATH_COLUMNS; ++path) {
            // Paths count from 0: index 7 active gives 8 columns even when index 6 is not.
            if (meter->IsPathActive(path))
                columns = std::max(columns, path + 1);
        }
    }
    return columns;
}

COLORREF StatusBitCellColour(bool set, bool alarm)
{
    if (alarm)
        return set ? SET_ALARM : CLEAR_ALARM;
    return set ? SET_PLAIN : CLEAR_PLAIN;
}

QSize StatusBitWindowGrowth(const QSize& grid, int widestName, int pathColumns)
{
    // A name width of 200 with 6 columns needs 200 + 180 + 40 = 420.
    const int width = widestName + STATUS_BIT_COLUMN_WIDTH * pathColumns + STATUS_BIT_EXTRA_WIDTH;
    return QSize(std::max(0, width - grid.width()), std::max(0, STATUS_BIT_MIN_GRID_HEIGHT - grid.height()));
}
