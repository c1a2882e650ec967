#include "meter/catalogue/MeterTime.h"
#include "platform/Clock.h"
#include "platform/RuntimeLocale.h"

#include <QDateTime>
#include <QTimeZone>

namespace {
const QString kIsoForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString LocaleForm()
{
    return RuntimeLocale().locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ')
           + RuntimeLocale().locale.timeFormat(QLocale::LongFormat).section(QLatin1Char(' '), 0, 0);
}
} // namespace

QString FormatMeterTime(std::int64_t seconds, bool iso)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return iso ? t.toString(kIsoForm) : RuntimeLocale().locale.toString(t, LocaleForm());
}

bool ParseMeterTime(const QString& text, bool iso, std::int64_t* seconds)
{
    QDateTime t = iso ? QDateTime::fromString(text.trimmed(), kIsoForm)
                      : RuntimeLocale().locale.toDateTime(text.trimmed(), LocaleForm());
    if (!t.isValid())
        return false;
    t.setTimeZone(QTimeZone::utc());
    *seconds = t.toSecsSinceEpoch();
    return true;
}

std::int64_t MeterTimeNow()
{
    QDateTime local = Clock::Now();
    QDateTime wall(local.date(), local.time(), QTimeZone::utc());
    return wall.toSecsSinceEpoch();
}
