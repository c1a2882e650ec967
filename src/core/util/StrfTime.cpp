/*
 * Expands percent conversions for a time given in seconds since 1970. FormatStrfTime walks the
 * format once, copies plain characters and hands each conversion letter to Conversion, which takes
 * the field from the date or time and the names and forms from the runtime locale. Conversion
 * leans on small helpers that pad numbers and work out the week, the offset and a time form
 * without its zone.
 */
#include "core/util/StrfTime.h"

#include "core/platform/RuntimeLocale.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kSecondsPerMinute = 60, kMinutesPerHour = 60;

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The locale's long time form without its time-zone part, and without the brackets and
// blanks that only set that part off (Spanish "H:mm:ss (t)"). Quoted text stays as it is.
QString TimeForm(const QLocale& locale)
{
    const QString full = locale.timeFormat(QLocale::LongFormat);
    QString form;
    bool quoted = false;
    for (const QChar c : full) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // The quote characters stay in the form, since QLocale::toString needs them to tell
        // literal text from pattern letters.
        if (quoted || c != QLatin1Char('t'))
            form += c;
    }
    static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]"));
    form.remove(emptyBrackets);
    return form.simplified();
}

// Week of the year, 00 to 53: the days before the year's first firstDay (0 Sunday,
// 1 Monday) are week 0.
QString WeekOfYear(const QDate& d, int firstDay)
{
    const int yday = d.dayOfYear() - 1;
    // Days since the last firstDay, 0 to 6; yday minus this is where the current week began. In a
    // year that starts on a Sunday, with firstDay 1: 1 January has yday 0 and weekday 6, so (0 + 7
    // - 6) / 7 = 0; the next day has yday 1 and weekday 0, so (1 + 7 - 0) / 7 = 1.
    const int weekday = (d.dayOfWeek() % kDaysPerWeek - firstDay + kDaysPerWeek) % kDaysPerWeek;
    return TwoDigits((yday + kDaysPerWeek - weekday) / kDaysPerWeek);
}

QString UtcOffset(const QDateTime& dt)
{
    const int minutes = dt.offsetFromUtc() / kSecondsPerMinute;
    // The sign goes first, since quotient and remainder of a negative number would both carry it:
    // -12600 seconds are -210 minutes, written "-0330".
    const int a = minutes < 0 ? -minutes : minutes;
    return QString(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + TwoDigits(a / kMinutesPerHour)
           + TwoDigits(a % kMinutesPerHour);
}

QString Conversion(QChar letter, const QDateTime& dt, const QLocale& locale)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    switch (letter.unicode()) {
    case 'a': return locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
    case 'A': return locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
    case 'b': return locale.monthName(d.month(), QLocale::ShortFormat);
    case 'B': return locale.monthName(d.month(), QLocale::LongFormat);
    case 'c': return locale.toString(d, QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(t, TimeForm(locale));
    case 'd': return TwoDigits(d.day());
    case 'H': return TwoDigits(t.hour());
    // Hours 0 and 12 both show as 12, hour 13 as 01.
    case 'I': return TwoDigits(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
    case 'j': return QStringLiteral("%1").arg(d.dayOfYear(), 3, 10, QLatin1Char('0'));
    case 'm': return TwoDigits(d.month());
    case 'M': return TwoDigits(t.minute());
    case 'p': return t.hour() < 12 ? locale.amText() : locale.pmText();
    case 'S': return TwoDigits(t.second());
    case 'U': return WeekOfYear(d, 0);
    case 'w': return QString::number(d.dayOfWeek() % kDaysPerWeek);
    case 'W': return WeekOfYear(d, 1);
    case 'x': return locale.toString(d, QLocale::ShortFormat);
    case 'X': return locale.toString(t, TimeForm(locale));
    case 'y': return TwoDigits(d.year() % 100);
    case 'Y': return QString::number(d.year());
    case 'z': return UtcOffset(dt);
    case 'Z': return dt.timeZoneAbbreviation();
    case '%': return QStringLiteral("%");
    default: return QStringLiteral("%") + letter;
    }
}

} // namespace

QString FormatStrfTime(QStringView format, std::int64_t time)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(time);
    const QLocale& locale = RuntimeLocale().locale;
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A '%' that ends the format has no letter and is copied as it is.
        if (format[i] != QLatin1Char('%') || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        ++i;
        // A '#' with nothing after it is not skipped: it reaches Conversion as an unknown letter,
        // so "%#" at the end stays "%#".
        if (format[i] == QLatin1Char('#') && i + 1 < format.size())
            ++i;
        out += Conversion(format[i], dt, locale);
    }
    return out;
}
