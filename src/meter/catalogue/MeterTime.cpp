/*
 * Converts meter seconds to text and back by treating wall-clock figures as UTC, so no zone or
 * daylight-saving shift creeps in. Formatting and parsing use the same patterns and must stay in
 * step.
 */
#include "meter/catalogue/MeterTime.h"
#include "platform/Clock.h"
#include "platform/RuntimeLocale.h"

#include <QDateTime>
#include <QTimeZone>

namespace {
const QString kIsoForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The locale's short date with a four-digit year, then a 24-hour time: it reads back
// unambiguously.
QString LocaleForm()
{
    // A short form such as "dd.MM.yy" becomes "dd.MM.yyyy".
    QString date = RuntimeLocale().locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QStringLiteral("yyyy")))
        date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return date + QStringLiteral(" HH:mm:ss");
}
} // namespace

QString FormatMeterTime(std::int64_t seconds, bool iso)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return iso ? t.toString(kIsoForm) : RuntimeLocale().locale.toString(t, LocaleForm());
}

// On a text that does not parse, *seconds stays untouched.
bool ParseMeterTime(const QString& text, bool iso, std::int64_t* seconds)
{
    QDateTime t = iso ? QDateTime::fromString(text.trimmed(), kIsoForm)
                      : RuntimeLocale().locale.toDateTime(text.trimmed(), LocaleForm());
    if (!t.isValid())
        return false;
    // Keeps the date and time figures and changes only the zone: 12:00 read as local time becomes
    // 12:00 UTC.
    t.setTimeZone(QTimeZone::utc());
    *seconds = t.toSecsSinceEpoch();
    return true;
}

std::int64_t MeterTimeNow()
{
    QDateTime local = Clock::Now();
    // Local 14:30 is relabelled as 14:30 UTC, not converted.
    QDateTime wall(local.date(), local.time(), QTimeZone::utc());
    return wall.toSecsSinceEpoch();
}
