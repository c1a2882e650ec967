/*
 * Computes a row order for moving the selected rows and returns it as old indexes, without
 * touching the rows themselves. It starts from the identity order, marks the selected rows and
 * rearranges by the chosen move. With five rows and 1 and 3 selected, Top gives 1 3 0 2 4, End 0 2
 * 4 1 3, Up 1 0 3 2 4 and Down 0 2 1 4 3.
 */
#include "core/tables/lists/RowOrder.h"

#include <algorithm>
#include <numeric>

std::vector<int> MoveRows(int count, const std::vector<int>& selected, ERowMove move)
{
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> isSelected(order.size(), false);
    for (int row : selected) {
        // Indexes outside the list are ignored, and a duplicate just sets the same mark again.
        if (row >= 0 && row < count)
            isSelected[static_cast<std::size_t>(row)] = true;
    }
    const bool firstSelected = count > 0 && isSelected.front();
    const bool lastSelected = count > 0 && isSelected.back();
    switch (move) {
    case ERowMove::Top:
    case ERowMove::End:
        if ((move == ERowMove::Top && firstSelected) || (move == ERowMove::End && lastSelected))
            break;
        // Stable, so the selected rows and the others each keep their relative order. For End the
        // test is reversed, which puts the unselected rows first.
        std::stable_partition(order.begin(), order.end(), [&](int row) {
            return isSelected[static_cast<std::size_t>(row)] == (move == ERowMove::Top);
        });
        break;
    case ERowMove::Up:
        if (firstSelected)
            break;
        // Ascending, so a row just moved to i - 1 is not met again and moves by one only; a
        // selected block 1 2 of four rows gives 1 2 0 3.
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (isSelected[static_cast<std::size_t>(order[i])])
                std::swap(order[i - 1], order[i]);
        }
        break;
    case ERowMove::Down:
        if (lastSelected)
            break;
        // Descending for the same reason as Up is ascending: a row moved to i + 1 has already been
        // passed.
        for (std::size_t i = order.size() - 1; i-- > 0;) {
            if (isSelected[static_cast<std::size_t>(order[i])])
                std::swap(order[i], order[i + 1]);
        }
        break;
    }
    return order;
}
