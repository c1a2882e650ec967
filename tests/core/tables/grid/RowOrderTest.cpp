// The list editor's moves of its selected rows.
#include "core/tables/lists/RowOrder.h"

#include <gtest/gtest.h>

namespace {

// Runs MoveRows on five rows numbered 0 to 4 and compares the order it returns, which names the
// old row at each new position.
TEST(RowOrder, SelectedRowsMoveTogetherAndStopAtTheEnds)
{
    using V = std::vector<int>;
    const struct
    {
        V selected;
        ERowMove move;
        // A selected row already at the end it moves towards holds the others too: {0, 3} moved up
        // leaves row 3 in place.
        V order;
    } cases[] = {
        {{1, 3}, ERowMove::Up, {1, 0, 3, 2, 4}},
        {{0, 3}, ERowMove::Up, {0, 1, 2, 3, 4}},
        {{1, 2}, ERowMove::Up, {1, 2, 0, 3, 4}},
        {{1, 3}, ERowMove::Down, {0, 2, 1, 4, 3}},
        {{2, 4}, ERowMove::Down, {0, 1, 2, 3, 4}},
        {{2, 3}, ERowMove::Down, {0, 1, 4, 2, 3}},
        {{1, 3}, ERowMove::Top, {1, 3, 0, 2, 4}},
        {{0, 3}, ERowMove::Top, {0, 1, 2, 3, 4}},
        {{1, 3}, ERowMove::End, {0, 2, 4, 1, 3}},
        {{1, 4}, ERowMove::End, {0, 1, 2, 3, 4}},
        {{}, ERowMove::Up, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveRows(5, c.selected, c.move), c.order) << static_cast<int>(c.move);
    EXPECT_TRUE(MoveRows(0, {}, ERowMove::Top).empty());
}

} // namespace
