/*
 * Formats a meter's time stamp as wall-clock text for the decoders.
 */
#include "core/tables/logbook/LogDecoders.h"
#include "core/util/TimeUtils.h"

QString MeterTimeText(std::uint32_t time)
{
    return FormatWallClock(time, false);
}
