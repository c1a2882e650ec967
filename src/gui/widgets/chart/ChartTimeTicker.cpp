#include "gui/widgets/chart/ChartTimeTicker.h"

#include "gui/widgets/chart/Chart.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr double MINUTE = 60.0;
constexpr double HOUR = 3600.0;
constexpr double DAY = 86400.0;
// About this many labelled ticks along the axis.
constexpr int TICKS = 6;
// Steps a clock reader expects, in seconds: whole seconds, minutes, hours and days.
constexpr double STEPS[] = {1,          2,          5,           10,          15,         30,
                            MINUTE,     2 * MINUTE, 5 * MINUTE,  10 * MINUTE, 15 * MINUTE, 30 * MINUTE,
                            HOUR,       2 * HOUR,   3 * HOUR,    6 * HOUR,    12 * HOUR,  DAY,
                            2 * DAY,    7 * DAY,    14 * DAY,    28 * DAY};

} // namespace

CChartTimeTicker::CChartTimeTicker(int clockType) : m_twelveHour(clockType == CChart::CLOCK_12_HOUR)
{
    setDateTimeSpec(Qt::UTC);
    setTickCount(TICKS);
}

double CChartTimeTicker::ClockStep(double span, int ticks)
{
    // The smallest clock step that gives no more than the wanted number of ticks.
    const double wanted = span / std::max(ticks, 1);
    for (double step : STEPS)
        if (step >= wanted)
            return step;
    return STEPS[std::size(STEPS) - 1];
}

double CChartTimeTicker::getTickStep(const QCPRange& range)
{
    m_step = ClockStep(range.size(), tickCount());
    return m_step;
}

QString CChartTimeTicker::FormatForStep(double step) const
{
    if (step >= DAY)
        return QStringLiteral("dd.MM.yy");
    if (step >= MINUTE)
        return m_twelveHour ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm");
    return m_twelveHour ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss");
}

QString CChartTimeTicker::getTickLabel(double tick, const QLocale& locale, QChar, int)
{
    return locale.toString(keyToDateTime(tick).toUTC(), FormatForStep(m_step));
}
