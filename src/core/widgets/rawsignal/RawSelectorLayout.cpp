/*
 * LayoutSelectorRows walks down the content with one running y and records the places of each
 * present row; HitSelector then tests a point against those same rectangles, so a click can only
 * hit what the layout placed.
 */
#include "core/widgets/rawsignal/RawSelectorLayout.h"

#include <algorithm>

// 30 + 2 * 22 = 74: the y steps in the loop below must add up to the row height that
// SelectorContentSize multiplies by.
static_assert(RAW_SELECTOR_BOXES_OFFSET + 2 * RAW_SELECTOR_BOX_PITCH == RAW_SELECTOR_ROW_HEIGHT);

std::vector<sRawSelectorRow> LayoutSelectorRows(const std::array<sRawSelectorRowState, RAW_SELECTOR_MAX_ROWS>& rows,
                                                int rowCount, int columnX, int right)
{
    std::vector<sRawSelectorRow> out;
    int y = RAW_SELECTOR_TOP;
    for (int path = 0; path < rowCount && path < RAW_SELECTOR_MAX_ROWS; ++path) {
        const sRawSelectorRowState& state = rows[static_cast<size_t>(path)];
        // Skipped before y moves: with only paths 0 and 2 present, path 2 lies at y 84 and still
        // carries index 2.
        if (!state.present)
            continue;
        sRawSelectorRow row;
        row.path = path;
        row.label = QPoint(0, y);
        row.bar = QPoint(columnX, y);
        // A progress of 0 is already a running read; refresh and result then stay empty
        // rectangles, which contain no point.
        if (state.progress < 0 && state.hasResult) {
            row.refresh = QRect(columnX, y, RAW_SELECTOR_BUTTON, RAW_SELECTOR_BUTTON);
            const int left = columnX + RAW_SELECTOR_RESULT_OFFSET;
            row.result = QRect(left, y, std::max(right - left, 0), RAW_SELECTOR_BUTTON);
        }
        y += RAW_SELECTOR_BOXES_OFFSET;
        for (int d = 0; d < 2; ++d) {
            row.boxes[d] = QRect(RAW_SELECTOR_BOX_X, y, RAW_SELECTOR_BUTTON, RAW_SELECTOR_BUTTON);
            row.boxLabels[d] = QPoint(RAW_SELECTOR_BOX_LABEL_X, y);
            y += RAW_SELECTOR_BOX_PITCH;
        }
        out.push_back(row);
    }
    return out;
}

QSize SelectorContentSize(int rowCount)
{
    return QSize(RAW_SELECTOR_WIDTH, RAW_SELECTOR_TOP + rowCount * RAW_SELECTOR_ROW_HEIGHT);
}

sRawSelectorHit HitSelector(const std::vector<sRawSelectorRow>& rows, QPoint point)
{
    for (const sRawSelectorRow& row : rows)
        if (row.refresh.contains(point))
            return {sRawSelectorHit::Refresh, row.path, -1};
    for (const sRawSelectorRow& row : rows)
        for (int d = 0; d < 2; ++d)
            if (row.boxes[d].contains(point))
                return {sRawSelectorHit::Box, row.path, d};
    return {};
}
