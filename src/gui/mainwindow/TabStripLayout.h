#pragma once
// Where the screen-tab strip puts its tabs, the user field and the more button: a pure
// function of the tabs' text widths and the strip's size.
#include <QRect>
#include <vector>

constexpr int TAB_STRIP_HEIGHT = 40;
// A tab is its text plus the gap and this much for the icon and margins.
constexpr int TAB_EXTRA_WIDTH = 62;
constexpr int TAB_SEPARATOR_WIDTH = 2;
constexpr int TAB_NORMAL_GAP = 20;
constexpr int TAB_MIN_GAP = 2;
// Tabs are squeezed once their natural widths plus the user field pass the widest strip.
constexpr int TAB_NATURAL_EXTRA = TAB_NORMAL_GAP + TAB_EXTRA_WIDTH + TAB_SEPARATOR_WIDTH; // 84
constexpr int TAB_SQUEEZE_RESERVE = 172;
constexpr int TAB_SQUEEZE_LIMIT = 1272;
constexpr int TAB_SQUEEZE_BASE = 1100;
constexpr int USER_FIELD_WIDTH = 150;
constexpr int USER_FIELD_MIN_GAP = 20;
constexpr int MORE_BUTTON_WIDTH = 16;
// The overflowing user field ends before the more button and its separator.
constexpr int MORE_BUTTON_ZONE = MORE_BUTTON_WIDTH + TAB_SEPARATOR_WIDTH; // 18

struct sTabStripLayout
{
    int gap = TAB_NORMAL_GAP;
    std::vector<QRect> tabs;      // each followed by a separator at its right edge
    int end = 0;                  // E: the end of the last separator
    int userLeft = 0;             // U: the separator before the user field
    QRect userField;              // from U + 2
    bool overflow = false;
    QRect moreButton;             // empty unless the strip overflows
};

// The gap between a tab's text and its end shrinks as the tabs widen (TAB_SQUEEZE_*), and
// further on a strip too narrow for them: down to TAB_MIN_GAP, so that the user field fits
// beside the tabs, else so that the tabs end before the more button.
sTabStripLayout ComputeTabStripLayout(const std::vector<int>& textWidths, int width, int height);

// The tab indices whose rectangles end right of the strip, or under the more button when
// the strip overflows, in tab order, and whether the user field belongs to the overflow
// popup too.
struct sTabOverflow
{
    std::vector<int> tabs;
    bool userRow = false;
    int popupWidth = 0;
};
sTabOverflow ComputeTabOverflow(const sTabStripLayout& layout, int width);
