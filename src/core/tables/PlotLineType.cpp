/*
 * Table lookup that clamps out-of-range line types to the nearest end.
 */
#include "core/tables/PlotLineType.h"

#include <algorithm>

int PlotLineTypeCode(int lineType)
{
    static constexpr int CODES[6] = {0, 5, 6, 9, 10, 11};
    return CODES[std::clamp(lineType, 1, 6) - 1];
}
