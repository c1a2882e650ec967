#include "gui/mainwindow/TabStripLayout.h"

#include <algorithm>

sTabStripLayout ComputeTabStripLayout(const std::vector<int>& textWidths, int width, int height)
{
    sTabStripLayout layout;
    int natural = 0;
    for (int w : textWidths)
        natural += w + TAB_NATURAL_EXTRA;
    if (natural + TAB_SQUEEZE_RESERVE > TAB_SQUEEZE_LIMIT && !textWidths.empty()) {
        const int count = static_cast<int>(textWidths.size());
        layout.gap = std::max(TAB_MIN_GAP, TAB_NORMAL_GAP - (natural - TAB_SQUEEZE_BASE) / count);
    }
    // A strip too narrow for its tabs at that gap (a 1024-pixel screen) narrows the gap
    // further, down to the least one: so that the user field stands beside them, else so
    // that they end before the more button.
    if (!textWidths.empty()) {
        const int count = static_cast<int>(textWidths.size());
        const int bare = natural - count * TAB_NORMAL_GAP;
        const int beside = (width - USER_FIELD_MIN_GAP - USER_FIELD_WIDTH - bare) / count;
        const int before = (width - MORE_BUTTON_ZONE - bare) / count;
        layout.gap = std::min(layout.gap, std::max(TAB_MIN_GAP, beside >= TAB_MIN_GAP ? beside : before));
    }
    int x = 0;
    for (int w : textWidths) {
        const int right = x + w + layout.gap + TAB_EXTRA_WIDTH;
        layout.tabs.emplace_back(x, 0, right - x, height);
        x = right + TAB_SEPARATOR_WIDTH;
    }
    layout.end = x;
    layout.userLeft = width - USER_FIELD_WIDTH;
    int userEnd = width;
    if (layout.userLeft < layout.end + USER_FIELD_MIN_GAP) {
        layout.overflow = true;
        layout.userLeft = layout.end + USER_FIELD_MIN_GAP;
        userEnd = width - MORE_BUTTON_ZONE;
    }
    const int userStart = layout.userLeft + TAB_SEPARATOR_WIDTH;
    layout.userField = QRect(userStart, 0, userEnd - userStart, height);
    if (layout.overflow)
        layout.moreButton = QRect(width - MORE_BUTTON_WIDTH, 0, MORE_BUTTON_WIDTH, height);
    return layout;
}

sTabOverflow ComputeTabOverflow(const sTabStripLayout& layout, int width)
{
    sTabOverflow overflow;
    // A tab that the more button and its separator cover in part is hidden as well: it would
    // stand cut in the strip and be missing from the popup.
    const int visibleRight = layout.overflow ? width - MORE_BUTTON_ZONE : width;
    for (int i = 0; i < static_cast<int>(layout.tabs.size()); ++i) {
        const QRect& tab = layout.tabs[static_cast<std::size_t>(i)];
        if (tab.left() + tab.width() > visibleRight) {
            overflow.tabs.push_back(i);
            overflow.popupWidth = std::max(overflow.popupWidth, tab.width());
        }
    }
    overflow.userRow = width < layout.userField.left() + USER_FIELD_WIDTH;
    if (overflow.userRow)
        overflow.popupWidth = std::max(overflow.popupWidth, USER_FIELD_WIDTH);
    return overflow;
}
