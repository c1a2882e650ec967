#include "gui/widgets/chart/ChartTimeTicker.h"

#include "gui/widgets/chart/Chart.h"

namespace {

constexpr double MINUTE = 60.0;
constexpr double DAY = 86400.0;

} // namespace

CChartTimeTicker::CChartTimeTicker(int clockType) : m_twelveHour(clockType == CChart::CLOCK_12_HOUR)
{
    setDateTimeSpec(Qt::UTC);
}

double CChartTimeTicker::getTickStep(const QCPRange& range)
{
    m_step = QCPAxisTickerDateTime::getTickStep(range);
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
