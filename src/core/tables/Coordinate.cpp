/*
 * Formats coordinate labels and looks up line-type codes.
 */
#include "core/tables/Coordinate.h"
#include "core/platform/Format.h"

#include <algorithm>

QString FormatCoordinate(const QString& letters, int number)
{
    return SprintfC(u"%s-%d", letters, number);
}

int PlotLineTypeCode(int lineType)
{
    static constexpr int CODES[6] = {0, 5, 6, 9, 10, 11};
    // Type 3 reads CODES[2], 6; type 9 clamps to 6, giving 11.
    return CODES[std::clamp(lineType, 1, 6) - 1];
}
