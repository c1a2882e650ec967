/*
 * Formats a time through FormatStrfTime and cuts the text to 80 characters.
 */
#include "core/widgets/axis/ChartTimeFormat.h"

#include "core/util/StrfTime.h"

namespace {

constexpr int kMaxLabelLength = 80;

} // namespace

QString FormatChartTime(QStringView format, std::int64_t time)
{
    return FormatStrfTime(format, time).left(kMaxLabelLength);
}
