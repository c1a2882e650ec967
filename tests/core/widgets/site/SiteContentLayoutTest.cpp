// The site overview's column widths, content size and row hit test.
#include "core/widgets/site/SiteContentLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteContentLayoutTest, ColumnWidths)
{
    const struct
    {
        int client;
        std::array<int, SITE_COLUMNS> widths;
    } cases[] = {
        {1001, {155, 100, 60, 90, 181, 160, 130, 125}},
        {1300, {155, 100, 60, 90, 281, 260, 229, 125}},
        // With nothing measured the value columns narrow down to their indents, then scroll.
        {800, {155, 100, 60, 90, 114, 93, 63, 125}},
        {600, {155, 100, 60, 90, 62, 41, 10, 125}},
    };
    for (const auto& c : cases) {
        const auto widths = SiteColumnWidths(c.client);
        EXPECT_EQ(widths, c.widths) << c.client;
        int sum = 0;
        for (const int w : widths)
            sum += w;
        EXPECT_EQ(sum, SiteContentWidth(c.client)) << c.client;
    }
    EXPECT_EQ(SiteContentWidth(1000), 1000);
    EXPECT_EQ(SiteContentWidth(600), 643);
    EXPECT_EQ(SiteContentWidth(1200), 1200);
}

// Headings that need more room than their column get it from what the value columns have
// beyond their widest value (131, 80, 90 here) and their own heading, in proportion to what
// each can spare, at every window width.
TEST(SiteContentLayoutTest, HeadingsTakeWhatTheValueColumnsCanSpare)
{
    const std::array<int, SITE_COLUMNS> values = {0, 0, 0, 0, 131, 80, 90, 0};
    const struct
    {
        int client;
        std::array<int, SITE_COLUMNS> headings;
        std::array<int, SITE_COLUMNS> widths;
        const char* why;
    } cases[] = {
        {1300, {100, 90, 50, 80, 120, 100, 100, 100}, {155, 100, 60, 90, 281, 260, 229, 125}, "every heading fits"},
        {1300, {100, 160, 50, 80, 120, 100, 100, 100}, {155, 160, 60, 90, 261, 237, 212, 125}, "60 from spares of 161, 160, 129"},
        {1300, {100, 160, 90, 80, 120, 100, 100, 100}, {155, 160, 90, 90, 251, 226, 203, 125}, "two headings"},
        {1300, {100, 160, 50, 80, 120, 100, 259, 100}, {155, 160, 60, 90, 238, 213, 259, 125}, "a value column's own heading"},
        {1300, {400, 400, 50, 80, 120, 100, 100, 100}, {352, 342, 60, 90, 131, 100, 100, 125}, "more than there is to spare"},
        {1100, {100, 160, 90, 140, 120, 100, 100, 100}, {155, 160, 90, 140, 166, 137, 127, 125}, "narrower: all fit"},
        {1050, {100, 160, 90, 140, 120, 100, 100, 100}, {155, 160, 90, 140, 149, 119, 112, 125}, "narrower still: all fit"},
        {1001, {100, 160, 50, 80, 120, 100, 100, 100}, {155, 160, 60, 90, 160, 133, 118, 125}, "the narrowest layout lends too"},
        {1001, {300, 300, 50, 80, 120, 100, 100, 100}, {213, 182, 60, 90, 131, 100, 100, 125}, "down to the widest values"},
        // Below the design width the value columns give up the room beyond their values and
        // headings (131, 100 and 100 here) while the serial number keeps its heading's.
        {950, {100, 160, 50, 80, 120, 100, 100, 100}, {155, 160, 60, 90, 142, 113, 105, 125}, "narrower than 1001"},
        {800, {100, 160, 50, 80, 120, 100, 100, 100}, {155, 160, 60, 90, 132, 100, 101, 125},
         "narrowed to what every column needs (923 with the rounding), then scrolled"},
    };
    for (const auto& c : cases) {
        const auto widths = SiteColumnWidths(c.client, c.headings, values);
        EXPECT_EQ(widths, c.widths) << c.why;
        int sum = 0;
        for (const int w : widths)
            sum += w;
        EXPECT_EQ(sum, SiteContentWidth(c.client, c.headings, values)) << c.why;
        for (const int column : {SITE_FLOW, SITE_VELOCITY, SITE_SOS})
            EXPECT_GE(widths[static_cast<std::size_t>(column)], values[static_cast<std::size_t>(column)]) << c.why;
    }
}

TEST(SiteContentLayoutTest, AValueColumnNeedsItsWidestTextAndTheFlowItsArrow)
{
    EXPECT_EQ(SiteValueWidth(SITE_VELOCITY, 70), 80);
    EXPECT_EQ(SiteValueWidth(SITE_FLOW, 100), 131);
}

TEST(SiteContentLayoutTest, RowsUnderThePointer)
{
    EXPECT_EQ(SiteContentHeight(0), 40);
    EXPECT_EQ(SiteContentHeight(8), 360);
    const struct
    {
        int y, meters, row;
        const char* why;
    } cases[] = {
        {10, 2, -1, "header"},      {39, 2, -1, "header's last pixel"}, {40, 2, 0, "first meter"},
        {85, 2, 1, "second meter"}, {120, 2, -1, "below the last meter"}, {50, 0, -1, "no meters"},
        {-5, 2, -1, "above"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteRowAt(c.y, c.meters), c.row) << c.why;
}

TEST(SiteContentLayoutTest, FlowTextEndsLeftOfItsArrowAroundTheCentre)
{
    // A cell from 405 to 586 (181 wide, centre 495) and a widest text of 100 pixels:
    // the text ends at 495 + 60 - 21 = 534, the arrow stands from 539 to 555.
    EXPECT_EQ(SiteFlowTextRight(QRect(405, 40, 181, 40), 100), 534);
}

} // namespace
