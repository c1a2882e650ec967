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
// No column is laid out narrower than its text's indent on both sides.
constexpr int MIN_COLUMN_WIDTH = 2 * SITE_CELL_INDENT;

std::array<int, SITE_COLUMNS> ShareOut(int contentWidth)
{
    const int rest = contentWidth - FIXED_WIDTH;
    const int q = (rest + ROUNDING) / VALUE_COLUMNS;
    return {NAME_WIDTH, SERIAL_WIDTH, STATE_WIDTH, PERFORMANCE_WIDTH, q + FLOW_EXTRA, q, rest - 2 * q - FLOW_EXTRA,
            SWITCHES_WIDTH};
}

bool IsValueColumn(int column)
{
    return column == SITE_FLOW || column == SITE_VELOCITY || column == SITE_SOS;
}

// Parts of total in proportion to weights (whose sum is weightSum > 0), rounded down, the
// remainder to the column of the largest weight.
std::array<int, SITE_COLUMNS> Proportional(int total, const std::array<int, SITE_COLUMNS>& weights, int weightSum)
{
    std::array<int, SITE_COLUMNS> parts{};
    int given = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = static_cast<int>(static_cast<long long>(total) * weights[i] / weightSum);
        given += parts[i];
        if (weights[i] > weights[largest])
            largest = i;
    }
    parts[largest] += total - given;
    return parts;
}

// The columns laid out over the content's width: the value columns share what the fixed
// ones leave and lend what they can spare to a column whose heading needs more.
std::array<int, SITE_COLUMNS> LayOutColumns(int contentWidth, const std::array<int, SITE_COLUMNS>& headingWidths,
                                            const std::array<int, SITE_COLUMNS>& valueWidths)
{
    std::array<int, SITE_COLUMNS> widths = ShareOut(contentWidth);
    std::array<int, SITE_COLUMNS> spare{}, missing{};
    int spareSum = 0, missingSum = 0;
    for (int c = 0; c < SITE_COLUMNS; ++c) {
        const auto i = static_cast<std::size_t>(c);
        missing[i] = std::max(0, headingWidths[i] - widths[i]);
        if (IsValueColumn(c))
            spare[i] = std::max(0, widths[i] - std::max(valueWidths[i], headingWidths[i]));
        spareSum += spare[i];
        missingSum += missing[i];
    }
    const int moved = std::min(spareSum, missingSum);
    if (moved == 0)
        return widths;
    const std::array<int, SITE_COLUMNS> given = Proportional(moved, missing, missingSum);
    const std::array<int, SITE_COLUMNS> taken = Proportional(moved, spare, spareSum);
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] += given[i] - taken[i];
    return widths;
}

// Whether a content width gives every column what it has at the design width, or what it
// needs where that is less: a value column its widest value and heading, another its heading.
bool ColumnsKeepWhatTheyNeed(int contentWidth, const std::array<int, SITE_COLUMNS>& design,
                             const std::array<int, SITE_COLUMNS>& headingWidths,
                             const std::array<int, SITE_COLUMNS>& valueWidths)
{
    const std::array<int, SITE_COLUMNS> widths = LayOutColumns(contentWidth, headingWidths, valueWidths);
    for (int c = 0; c < SITE_COLUMNS; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const int needed = IsValueColumn(c) ? std::max(valueWidths[i], headingWidths[i]) : headingWidths[i];
        if (widths[i] < std::max(MIN_COLUMN_WIDTH, std::min(design[i], needed)))
            return false;
    }
    return true;
}

} // namespace

int SiteContentWidth(int clientWidth, const std::array<int, SITE_COLUMNS>& headingWidths,
                     const std::array<int, SITE_COLUMNS>& valueWidths)
{
    if (clientWidth >= SITE_MIN_WIDTH)
        return clientWidth;
    // A narrower client first takes from the value columns the room beyond their values and
    // headings; only what the columns need beyond the client scrolls.
    const std::array<int, SITE_COLUMNS> design = LayOutColumns(SITE_MIN_WIDTH, headingWidths, valueWidths);
    int width = SITE_MIN_WIDTH;
    while (width > clientWidth && ColumnsKeepWhatTheyNeed(width - 1, design, headingWidths, valueWidths))
        --width;
    return width;
}

std::array<int, SITE_COLUMNS> SiteColumnWidths(int clientWidth, const std::array<int, SITE_COLUMNS>& headingWidths,
                                               const std::array<int, SITE_COLUMNS>& valueWidths)
{
    return LayOutColumns(SiteContentWidth(clientWidth, headingWidths, valueWidths), headingWidths, valueWidths);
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

int SiteValueWidth(int column, int widestTextWidth)
{
    return widestTextWidth + 2 * SITE_CELL_INDENT + (column == SITE_FLOW ? FLOW_EXTRA : 0);
}
