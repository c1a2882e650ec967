// Where the raw-data path selector puts its rows, and what a click hits.
#include "core/widgets/rawsignal/RawSelectorLayout.h"

#include <gtest/gtest.h>

namespace {

using States = std::array<sRawSelectorRowState, RAW_SELECTOR_MAX_ROWS>;

States Present(std::initializer_list<int> paths)
{
    States states{};
    for (int p : paths)
        states[static_cast<size_t>(p)].present = true;
    return states;
}

TEST(RawSelectorLayout, RowsStackWithoutTheAbsentPaths)
{
    struct sCase
    {
        const char* name;
        States states;
        int rowCount;
        std::vector<int> paths;
        std::vector<int> tops;
    };
    const sCase cases[] = {
        {"three paths", Present({0, 1, 2, 3, 4}), 3, {0, 1, 2}, {10, 84, 158}},
        {"eight paths", Present({0, 1, 2, 3, 4, 5, 6, 7}), 8, {0, 1, 2, 3, 4, 5, 6, 7},
         {10, 84, 158, 232, 306, 380, 454, 528}},
        {"path 2 inactive", Present({0, 2, 3}), 8, {0, 2, 3}, {10, 84, 158}},
        {"none", Present({}), 8, {}, {}},
    };
    for (const sCase& c : cases) {
        const auto rows = LayoutSelectorRows(c.states, c.rowCount, 80, 230);
        ASSERT_EQ(rows.size(), c.paths.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].path, c.paths[i]) << c.name;
            const int y = c.tops[i];
            EXPECT_EQ(rows[i].label, QPoint(0, y)) << c.name;
            EXPECT_EQ(rows[i].boxes[0], QRect(10, y + 30, 16, 16)) << c.name;
            EXPECT_EQ(rows[i].boxes[1], QRect(10, y + 52, 16, 16)) << c.name;
            EXPECT_EQ(rows[i].boxLabels[1], QPoint(36, y + 52)) << c.name;
        }
    }
    EXPECT_EQ(SelectorContentSize(3), QSize(100, 232));
    EXPECT_EQ(SelectorContentSize(8), QSize(100, 602));
}

TEST(RawSelectorLayout, TheRefreshButtonAppearsWithTheFirstResultAndGivesWayToTheBar)
{
    States states = Present({0, 1, 2});
    states[1].hasResult = true;
    states[2].hasResult = true;
    states[2].progress = 40;
    const auto rows = LayoutSelectorRows(states, 8, 80, 230);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].refresh.isEmpty());
    EXPECT_TRUE(rows[0].result.isEmpty());
    EXPECT_EQ(rows[1].refresh, QRect(80, 84, 16, 16));
    EXPECT_EQ(rows[1].result, QRect(104, 84, 126, 16));
    EXPECT_TRUE(rows[2].refresh.isEmpty());
    EXPECT_EQ(rows[2].bar, QPoint(80, 158));

    struct sClick
    {
        QPoint at;
        sRawSelectorHit::EWhat what;
        int path;
        int direction;
    };
    const sClick clicks[] = {
        {{85, 90}, sRawSelectorHit::Refresh, 1, -1},
        {{80, 84}, sRawSelectorHit::Refresh, 1, -1},
        {{96, 84}, sRawSelectorHit::None, -1, -1},       // just past the button
        {{85, 164}, sRawSelectorHit::None, -1, -1},      // where the bar runs
        {{85, 16}, sRawSelectorHit::None, -1, -1},       // before the first result
        {{12, 42}, sRawSelectorHit::Box, 0, 0},
        {{25, 137}, sRawSelectorHit::Box, 1, 1},
        {{26, 137}, sRawSelectorHit::None, -1, -1},
        {{12, 60}, sRawSelectorHit::None, -1, -1},       // between the boxes
    };
    for (const sClick& c : clicks) {
        const sRawSelectorHit hit = HitSelector(rows, c.at);
        EXPECT_EQ(hit.what, c.what) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.path, c.path) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(hit.direction, c.direction) << c.at.x() << "," << c.at.y();
    }
}

} // namespace
