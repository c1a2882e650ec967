#pragma once
// How the list editor moves its selected rows: to the top, up by one, down by one, to the
// end. A move that would push the first (last) row past its end moves nothing.
#include <vector>

enum class ERowMove { Top, Up, Down, End };

// The new order of the rows, as old indexes; selected holds the selected rows' indexes.
std::vector<int> MoveRows(int count, const std::vector<int>& selected, ERowMove move);
