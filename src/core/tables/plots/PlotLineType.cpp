/*
 * Maps line types, counted from 1, to chart codes and back through one table, so its order fixes
 * both directions: type 3 gives code 6, and code 6 gives type 3.
 */
#include "core/tables/plots/PlotLineType.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int CODES[PLOT_LINE_TYPE_COUNT] = {0, 5, 6, 9, 10, 11};

} // namespace

int PlotLineTypeCount()
{
    return PLOT_LINE_TYPE_COUNT;
}

int PlotLineTypeCode(int lineType)
{
    return CODES[std::clamp(lineType, 1, PLOT_LINE_TYPE_COUNT) - 1];
}

int PlotLineTypeIndex(int code)
{
    const int* found = std::find(std::begin(CODES), std::end(CODES), code);
    return found == std::end(CODES) ? 1 : static_cast<int>(found - std::begin(CODES)) + 1;
}
