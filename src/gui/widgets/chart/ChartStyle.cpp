#include "gui/widgets/chart/ChartStyle.h"

#include <iterator>

// Gives the code's position in CHART_LINE_TYPE_CODES plus one: 9 gives 4.
int ChartLineWidth(int lineTypeCode)
{
    for (std::size_t i = 0; i < std::size(CHART_LINE_TYPE_CODES); ++i)
        if (CHART_LINE_TYPE_CODES[i] == lineTypeCode)
            return static_cast<int>(i) + 1;
    return 1;
}
