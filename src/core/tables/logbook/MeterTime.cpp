#include "core/tables/logbook/LogDecoders.h"
#include "core/util/TimeUtils.h"

QString MeterTimeText(std::int32_t time)
{
    return FormatWallClock(time, false);
}
