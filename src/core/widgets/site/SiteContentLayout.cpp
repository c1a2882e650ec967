#include "core/widgets/site/SiteContentLayout.h"

#include <algorithm>

namespace {

constexpr int NAME_WIDTH = 155;
constexpr int SERIAL_WIDTH = 100;
constexpr int STATE_WIDTH = 60;
constexpr int PERFORMANCE_WIDTH = 90;
constexpr int SWITCHES_WIDTH = 125;
constexpr int FIXED_WIDTH = NAME_WIDTH + SERIAL_WIDTH + STATE_WIDTH + PERFORMANCE_WIDTH + SWITCHES_WIDTH;
constexpr int FLOW_EXTRA = 21; // the flow column also holds the arrow
constexpr int VALUE_COLUMNS = 3;
constexpr int ROUNDING = 11;

} // namespace

int SiteContentWidth(int clientWidth)
{
    return std::max(clientWidth, SITE_MIN_WIDTH);
}

std::array<int, SITE_COLUMNS> SiteColumnWidths(int clientWidth)
{
    const int rest = SiteContentWidth(clientWidth) - FIXED_WIDTH;
    const int q = (rest + ROUNDING) / VALUE_COLUMNS;
    return {NAME_WIDTH, SERIAL_WIDTH, STATE_WIDTH, PERFORMANCE_WIDTH, q + FLOW_EXTRA, q, rest - 2 * q - FLOW_EXTRA,
            SWITCHES_WIDTH};
}

int SiteContentHeight(int meters)
{
    return SITE_ROW_HEIGHT * (meters + 1);
}

int SiteRowAt(int contentY, int meters)
{
    if (contentY < 0)
        return -1;
    const int row = contentY / SITE_ROW_HEIGHT - 1;
    return row >= 0 && row < meters ? row : -1;
}

int SiteFlowTextRight(const QRect& cell, int widestTextWidth)
{
    return cell.left() + cell.width() / 2 + (widestTextWidth + FLOW_EXTRA) / 2 - FLOW_EXTRA;
}
