#include "core/ui/images/PngIds.h"
#include "gui/mainwindow/TabStripLayout.h"
#include "gui/mainwindow/WidgetTab.h"

#include <numeric>
#include <gtest/gtest.h>

namespace {

// Eight text widths whose tabs with the normal gap, icon and separator take `natural` pixels.
std::vector<int> EightTabsOf(int natural)
{
    const int texts = natural - 8 * TAB_NATURAL_EXTRA;
    std::vector<int> widths(8, texts / 8);
    widths.back() += texts % 8;
    return widths;
}

TEST(TabStripLayout, TabsTakeTextGapAndIconAndTheUserFieldTheRightEnd)
{
    const sTabStripLayout layout = ComputeTabStripLayout({100, 80}, 1000, 40);
    EXPECT_EQ(layout.gap, 20);
    ASSERT_EQ(layout.tabs.size(), 2u);
    EXPECT_EQ(layout.tabs[0], QRect(0, 0, 182, 40));   // 100 + 20 + 62
    EXPECT_EQ(layout.tabs[1], QRect(184, 0, 162, 40)); // after a 2-pixel separator
    EXPECT_EQ(layout.end, 348);
    EXPECT_EQ(layout.userLeft, 850);
    EXPECT_EQ(layout.userField, QRect(852, 0, 148, 40));
    EXPECT_FALSE(layout.overflow);
    EXPECT_TRUE(layout.moreButton.isEmpty());
}

TEST(TabStripLayout, WideTabsShrinkTheGap)
{
    struct Case
    {
        int natural;
        int gap;
        const char* why;
    };
    const Case cases[] = {
        {1100, 20, "with the user field exactly 1272: no squeeze"},
        {1101, 20, "1 pixel over: 20 - 1 / 8 in integer division"},
        {1180, 10, "20 - 80 / 8"},
        {1300, 2, "20 - 200 / 8 = -5, but at least 2"},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = EightTabsOf(c.natural);
        ASSERT_EQ(std::accumulate(widths.begin(), widths.end(), 0) + 8 * TAB_NATURAL_EXTRA, c.natural);
        EXPECT_EQ(ComputeTabStripLayout(widths, 2000, 40).gap, c.gap) << c.why;
    }
}

TEST(TabStripLayout, ANarrowStripOverflowsIntoThePopup)
{
    const sTabStripLayout layout = ComputeTabStripLayout({100, 80}, 400, 40);
    EXPECT_TRUE(layout.overflow);
    EXPECT_EQ(layout.userLeft, 368); // E + 20
    EXPECT_EQ(layout.userField, QRect(370, 0, 12, 40)); // to W - 18
    EXPECT_EQ(layout.moreButton, QRect(384, 0, 16, 40));

    // Every tab fits; the user field is pushed out and forms the popup's only row.
    sTabOverflow rows = ComputeTabOverflow(layout, 400);
    EXPECT_TRUE(rows.tabs.empty());
    EXPECT_TRUE(rows.userRow);
    EXPECT_EQ(rows.popupWidth, USER_FIELD_WIDTH);

    // A tab cut off even at the least gap is a row too, the popup as wide as it, at least as
    // the user row.
    const sTabStripLayout narrow = ComputeTabStripLayout({100, 80}, 300, 40);
    EXPECT_EQ(narrow.gap, TAB_MIN_GAP);
    rows = ComputeTabOverflow(narrow, 300);
    EXPECT_EQ(rows.tabs, std::vector<int>{1});
    EXPECT_TRUE(rows.userRow);
    EXPECT_EQ(rows.popupWidth, USER_FIELD_WIDTH);
}

// A strip too narrow for its tabs narrows their gap, so that the user field stands beside
// them, else so that they end before the more button; a tab that still ends under the more
// button or its separator is a popup row like one beyond the strip's end.
TEST(TabStripLayout, ANarrowStripNarrowsTheGapBeforeTabsGoIntoThePopup)
{
    const struct
    {
        int width;
        int gap;
        bool overflow;
        std::vector<int> hidden;
        const char* why;
    } cases[] = {
        {520, 20, false, {}, "room for the tabs and the user field"},
        {500, 11, false, {}, "the gap makes room for the user field"},
        {350, 12, true, {}, "the user field in the popup, the tabs end before the more button"},
        {328, TAB_MIN_GAP, true, {}, "the last tab ends just before the more button"},
        {327, TAB_MIN_GAP, true, {1}, "the last tab ends under the more button's separator"},
        {311, TAB_MIN_GAP, true, {1}, "the last tab ends under the more button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const sTabStripLayout strip = ComputeTabStripLayout({100, 80}, c.width, 40);
        EXPECT_EQ(strip.gap, c.gap);
        EXPECT_EQ(strip.overflow, c.overflow);
        EXPECT_EQ(ComputeTabOverflow(strip, c.width).tabs, c.hidden);
    }
}

TEST(WorstMeterState, NoValidDataOutranksAnAlarmAndAnAlarmAWarning)
{
    const sMeterState ok{true, true, 0}, warning{true, true, 0x0400}, alarm{true, true, 0x0800},
        unread{true, false, 0}, noData{false, false, 0};
    struct Case
    {
        std::vector<sMeterState> meters;
        int icon;
    };
    const Case cases[] = {
        {{}, IDP_WORST_NONE},
        {{ok, unread}, IDP_WORST_NONE},
        {{warning, ok}, IDP_WORST_WARNING},
        {{alarm, warning}, IDP_WORST_ALARM},
        {{warning, alarm}, IDP_WORST_ALARM},
        {{alarm, noData}, IDP_WORST_NODATA},
        {{noData, alarm}, IDP_WORST_NODATA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorstMeterStateIcon(c.meters), c.icon);
}

} // namespace
