/*
 * Converts second counts since 1970 to and from text, OLE dates and wall-clock counts, and checks
 * strftime formats. Calendar figures in a std::tm are the common middle step: ToLocal and
 * FromLocal cross the local time zone, while gmtime_r and FromFigures take the figures as they
 * stand. Parsing reads the text into figures first and converts them second, so a failed step
 * leaves the caller's result unwritten. The writer and reader classes at the end remember one
 * minute between calls, so each object carries state and suits one run of rows.
 */
#include "core/util/TimeUtils.h"

#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/Scan.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// The closing '%' lets "%%", the literal percent sign, pass as a conversion.
constexpr QStringView kAllowedTimeLetters = u"aAbBcdHIjmMpSUwWxXyzZ%";
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kFirstKnownYear = 1900;
constexpr int kEpochYear = 1970;
const QDate kOleEpoch(1899, 12, 30);
constexpr double kOleFirstDay1900 = 2.0;  // 1 January 1900
constexpr double kOleMaxDays = 3.0e6;     // far beyond any date the program meets

struct sLocaleForm
{
    const char* date;
    const char* time;
};

// The runtime locale's "%c" and "%X" forms, per language (index 0..4; else the C form).
const sLocaleForm& LocaleForm()
{
    static const sLocaleForm forms[] = {
        {"dd.MM.yyyy", "HH:mm:ss"},   // German
        {"M/d/yyyy", "h:mm:ss AP"},   // English
        {"dd.MM.yyyy", "H:mm:ss"},    // Russian
        {"dd.MM.yyyy", "HH:mm:ss"},   // Polish
        {"dd/MM/yyyy", "H:mm:ss"},    // Spanish
        {"MM/dd/yy", "HH:mm:ss"},     // before any language was chosen
    };
    // Read anew at each call, so a change of language shows at once; an index outside 0 to 4 takes
    // the last row.
    const int language = RuntimeLocale().language;
    return forms[(language >= 0 && language < 5) ? language : 5];
}

bool ToLocal(std::int64_t time, std::tm& tm)
{
    const std::time_t t = static_cast<std::time_t>(time);
    return localtime_r(&t, &tm) != nullptr;
}

// mktime with daylight saving decided by the time zone; false when it cannot convert.
bool FromLocal(std::tm tm, std::int64_t& time)
{
    // A fixed 0 would read a summer time as standard time and come out an hour off.
    tm.tm_isdst = -1;
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    // -1 is also the real time one second before 1970, so only errno, cleared beforehand, tells
    // failure from that value.
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return false;
    time = t;
    return true;
}

// std::tm counts years from 1900 and months from 0: 5 March 2024 becomes 124, 2, 5.
std::tm MakeTm(const QDate& date, const QTime& time)
{
    std::tm tm{};
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    tm.tm_hour = time.hour();
    tm.tm_min = time.minute();
    tm.tm_sec = time.second();
    return tm;
}

QString FormatLocale(const std::tm& tm, bool timeOnly)
{
    const sLocaleForm& form = LocaleForm();
    // The C locale keeps plain digits and fixed AM and PM texts whatever the system's settings;
    // only the pattern depends on the language.
    const QLocale c = QLocale::c();
    const QString time = c.toString(QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), QString::fromLatin1(form.time));
    if (timeOnly)
        return time;
    return c.toString(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QString::fromLatin1(form.date))
           + u' ' + time;
}

// "%d-%d-%d %d:%d:%d" as figures; fields out of range are left for the conversion to
// normalise.
bool IsoFigures(QStringView text, std::tm& tm)
{
    CScanner scan(text);
    int year, month, day, hour, minute, second;
    if (!scan.Int(year) || !scan.Literal(u'-') || !scan.Int(month) || !scan.Literal(u'-') || !scan.Int(day))
        return false;
    scan.SkipSpace();
    if (!scan.Int(hour) || !scan.Literal(u':') || !scan.Int(minute) || !scan.Literal(u':') || !scan.Int(second)
        || !scan.AtEnd())
        return false;
    // Keeps the two subtractions below within int, whose overflow is undefined.
    if (year < std::numeric_limits<int>::min() + 1900 || month == std::numeric_limits<int>::min())
        return false;
    // Written only once the whole text has passed, so a refused text leaves the caller's tm alone.
    tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return true;
}

// A two-digit year means 1930 to 2029.
int FullYear(int year, qsizetype digits)
{
    // The number of digits typed decides, not the value: "29" gives 2029 and "30" gives 1930, but
    // "0029" stays the year 29.
    constexpr int CENTURY_PIVOT = 30;
    if (digits > 2)
        return year;
    return year < CENTURY_PIVOT ? 2000 + year : 1900 + year;
}

// A date as people type it: day, month and year in the order of the language's form,
// separated by '.', '/' or '-', without leading zeros if they like; a time with or without
// seconds, in 24-hour form or with AM or PM. Only real dates and times of day pass.
bool LocaleFigures(QStringView text, QDate& date, QTime& clock)
{
    // The back-reference \2 demands the same separator twice, so "1.2/2024" fails, as does a
    // three-digit year. Groups 1 and 3 are day and month in either order, 4 the year, 5 to 7 the
    // time and 8 the AM or PM.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4}|\\d{2})"
        "(?:\\s+(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?\\s*([AaPp][Mm])?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return false;
    // "3/5/2024" is 5 March with the English form, which starts with the month, and 3 May with the
    // Spanish one.
    const bool monthFirst = QByteArray(LocaleForm().date).startsWith('M');
    const int day = match.captured(monthFirst ? 3 : 1).toInt();
    const int month = match.captured(monthFirst ? 1 : 3).toInt();
    const int year = FullYear(match.captured(4).toInt(), match.capturedLength(4));
    date = QDate(year, month, day);
    if (!date.isValid())
        return false;
    // Groups that took no part are empty and convert to 0, so a date alone means 00:00:00.
    int hour = match.captured(5).toInt();
    const bool hasHour = match.capturedLength(5) > 0;
    const QString half = match.captured(8).toUpper();
    // A bare hour is refused: "5.3.2024 7" fails, while "5.3.2024 7 PM" and "5.3.2024 7:00" pass.
    if (hasHour && match.capturedLength(6) == 0 && half.isEmpty())
        return false;
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 7 PM gives 19.
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    clock = QTime(hour, match.captured(6).toInt(), match.captured(7).toInt());
    return clock.isValid();
}

// Nothing checks the calendar here; mktime carries excess over, so 2023-02-30 becomes 2 March
// 2023.
bool ParseIso(QStringView text, std::int64_t& time)
{
    std::tm tm{};
    return IsoFigures(text, tm) && FromLocal(tm, time);
}

bool ParseLocale(QStringView text, std::int64_t& time)
{
    QDate date;
    QTime clock;
    if (!LocaleFigures(text, date, clock))
        return false;
    // Must come before the 1970 test, which would refuse these dates too. Two-digit years never
    // get here, as FullYear gives them at least 1930.
    if (date.year() < kFirstKnownYear) {
        time = 0;
        return true;
    }
    if (date.year() < kEpochYear)
        return false;
    // The year was tested in local figures, so the result can still be negative: 1 January 1970
    // 00:00 in a zone one hour ahead of UTC gives -3600.
    return FromLocal(MakeTm(date, clock), time);
}

// timegm; false when the figures lie beyond any time.
bool FromFigures(std::tm tm, std::int64_t& seconds)
{
    errno = 0;
    const std::time_t t = timegm(&tm);
    // As in FromLocal, -1 alone is no failure: 1969-12-31 23:59:59 is a valid wall clock and
    // counts as -1.
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return false;
    seconds = t;
    return true;
}

// Whether the figures name a day of the calendar and a time of the day as they stand, with
// nothing for the conversion to carry over (no 30 February, no 24:00).
bool FiguresStand(const std::tm& tm)
{
    return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).isValid()
        && QTime(tm.tm_hour, tm.tm_min, tm.tm_sec).isValid();
}

// The figures as "%Y-%m-%d %H:%M:%S" (iso) or the runtime locale's form; the time alone
// with timeOnly.
QString FormatFigures(const std::tm& tm, bool iso, bool timeOnly)
{
    if (!iso)
        return FormatLocale(tm, timeOnly);
    // strftime's "%Y-%m-%d %H:%M:%S", written here so that no C-library locale takes part.
    const QString clock = SprintfC(u"%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    // The year is not padded, so one below 1000 comes out shorter than four digits; CIsoTimeWriter
    // leaves such years to this path.
    return timeOnly ? clock : SprintfC(u"%d-%02d-%02d ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + clock;
}

bool IsAllowedLetter(QChar letter, QStringView extra)
{
    return kAllowedTimeLetters.contains(letter) || extra.contains(letter);
}

// Length of the conversion at pos ('%' or "%#" and its letter), 0 when the format ends first.
qsizetype ConversionLength(QStringView format, qsizetype pos)
{
    // "%d" gives 2 and "%#d" gives 3, so the letter stands at pos + length - 1; a closing "%" or
    // "%#" gives 0.
    qsizetype letter = pos + 1;
    if (letter < format.size() && format[letter] == u'#')
        ++letter;
    return letter < format.size() ? letter - pos + 1 : 0;
}

} // namespace

QString FormatTime(std::int64_t time, bool iso, bool timeOnly)
{
    std::tm tm{};
    // Fails when the year does not fit the tm; the figures of time 0 then replace whatever was
    // left there.
    if (!ToLocal(time, tm))
        ToLocal(0, tm);
    return FormatFigures(tm, iso, timeOnly);
}

QString FormatWallClock(std::int64_t seconds, bool iso)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // The inverse of FromFigures, so a text ParseWallClock accepted comes back with the same
    // figures.
    if (!gmtime_r(&t, &tm)) {
        const std::time_t zero = 0;
        gmtime_r(&zero, &tm);
    }
    return FormatFigures(tm, iso, false);
}

QString LocaleDateFormat()
{
    return QString::fromLatin1(LocaleForm().date);
}

bool ParseDateTime(QStringView text, std::int64_t& time, bool iso)
{
    return iso ? ParseIso(text, time) : ParseLocale(text, time);
}

bool ParseWallClock(QStringView text, std::int64_t& seconds, bool iso)
{
    std::tm tm{};
    // IsoFigures lets any numbers through, so FiguresStand has to refuse what timegm would carry
    // over. LocaleFigures has already checked day and clock by itself.
    if (iso)
        return IsoFigures(text, tm) && FiguresStand(tm) && FromFigures(tm, seconds);
    QDate date;
    QTime clock;
    return LocaleFigures(text, date, clock) && FromFigures(MakeTm(date, clock), seconds);
}

QString IsoToLocaleDateText(const QString& text)
{
    std::int64_t time = 0;
    // The detour through a time also normalises: in German "2023-02-30 10:00:00" becomes
    // "02.03.2023 10:00:00".
    return ParseDateTime(text, time, true) ? FormatTime(time, false, false) : text;
}

QString LocaleToIsoDateText(const QString& text)
{
    std::int64_t time = 0;
    return ParseDateTime(text, time, false) ? FormatTime(time, true, false) : text;
}

QString FormatHms(unsigned seconds)
{
    // Hours are not reduced to a day: 90061 seconds give "25:01:01".
    return SprintfC(u"%2.2d:%2.2d:%2.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

QString FormatDuration(std::int64_t seconds)
{
    const std::int64_t days = seconds / kSecondsPerDay;
    const std::int64_t rest = seconds % kSecondsPerDay;
    const QString clock = SprintfC(u"%2.2d:%2.2d:%2.2d", rest / 3600, (rest / 60) % 60, rest % 60);
    // 90061 seconds give " 1 Days 01:01:01", with the leading space; below one day only the clock
    // appears.
    return days >= 1 ? SprintfC(u" %d Days ", days) + clock : clock;
}

std::int64_t LocalToUtcTime(std::int64_t time)
{
    std::tm tm{};
    std::int64_t seconds = 0;
    // The result is the time plus the zone's offset at that moment: 0 in a zone one hour ahead of
    // UTC gives 3600.
    return ToLocal(time, tm) && FromFigures(tm, seconds) ? seconds : 0;
}

std::int64_t VariantTimeToTime(double oleDate)
{
    // NaN compares false with both bounds, so it needs its own test; the bounds keep the later
    // conversion to whole days in range.
    if (!std::isfinite(oleDate) || oleDate < kOleFirstDay1900 || oleDate > kOleMaxDays)
        return 0;
    double whole = std::floor(oleDate);
    // Most seconds have no exact binary fraction of a day, so cutting off instead of rounding
    // could lose one.
    std::int64_t seconds = std::llround((oleDate - whole) * kSecondsPerDay);
    // A fraction of 0.999999 is 86399.91 seconds and rounds to 86400. That must become 00:00:00 of
    // the next day, since QTime would wrap round and leave the date a day early.
    if (seconds >= kSecondsPerDay) {
        whole += 1;
        seconds -= kSecondsPerDay;
    }
    const QDate date = kOleEpoch.addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < kEpochYear)
        return 0;
    const QTime clock = QTime(0, 0).addSecs(static_cast<int>(seconds));
    std::int64_t time = 0;
    return FromLocal(MakeTm(date, clock), time) ? time : 0;
}

double TimeToVariantTime(std::int64_t time)
{
    std::tm tm{};
    if (!ToLocal(time, tm))
        return 0;
    const QDate date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    // Taken from the local clock figures, so each day counts 86400 seconds even when the clocks
    // change: local noon on 1 January 1970 gives 25569.5.
    const int seconds = (tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec;
    return static_cast<double>(kOleEpoch.daysTo(date)) + static_cast<double>(seconds) / kSecondsPerDay;
}

bool HasInvalidTimeFormat(QStringView format, QStringView extraAllowed)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        const qsizetype length = ConversionLength(format, i);
        // An unfinished conversion at the end has no letter to judge and does not count as
        // invalid.
        if (length == 0)
            return false;
        if (!IsAllowedLetter(format[i + length - 1], extraAllowed))
            return true;
        // Steps onto the letter and the loop steps past it; otherwise the second '%' of "%%Q"
        // would start a false conversion "%Q".
        i += length - 1;
    }
    return false;
}

void StripInvalidTimeFormat(QString& format)
{
    qsizetype i = 0;
    while (i < format.size()) {
        if (format[i] != u'%') {
            ++i;
            continue;
        }
        const qsizetype length = ConversionLength(format, i);
        if (length == 0)
            return;
        // No extra letters apply here, so conversions that HasInvalidTimeFormat accepted through
        // extraAllowed are removed. After a removal i stays, because the following text has moved
        // up to it: "%Q%d" becomes "%d".
        if (IsAllowedLetter(format[i + length - 1], {}))
            i += length;
        else
            format.remove(i, length);
    }
}

namespace {

constexpr int kSecondsPerMinute = 60;

void AppendDigits(std::string& out, int value, int digits)
{
    // Room for four digits, the most a caller may ask for; filled from the right, so 7 in two
    // digits gives "07".
    char text[4];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[i] = static_cast<char>('0' + value % 10);
    out.append(text, static_cast<std::size_t>(digits));
}

// The digits of text[from, from + count), or -1.
int Digits(QByteArrayView text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

void CIsoTimeWriter::Append(std::string& out, std::int64_t time)
{
    // Within the remembered minute no conversion is needed; a time before it or 60 seconds or more
    // after its start works out a new one.
    if (!m_known || time < m_minuteStart || time >= m_minuteStart + kSecondsPerMinute) {
        std::tm tm{};
        // Only years of exactly four digits match what FormatTime writes; for others m_known stays
        // false and the next call converts again.
        m_known = ToLocal(time, tm) && tm.tm_year + 1900 >= 1000 && tm.tm_year + 1900 <= 9999 && tm.tm_sec < 60;
        if (!m_known) {
            out += FormatTime(time, true, false).toStdString();
            return;
        }
        m_tm = tm;
        // The start of the minute: a time of 125 with 5 seconds on the clock gives 120, which then
        // serves 120 to 179.
        m_minuteStart = time - tm.tm_sec;
    }
    AppendDigits(out, m_tm.tm_year + 1900, 4);
    out += '-';
    AppendDigits(out, m_tm.tm_mon + 1, 2);
    out += '-';
    AppendDigits(out, m_tm.tm_mday, 2);
    out += ' ';
    AppendDigits(out, m_tm.tm_hour, 2);
    out += ':';
    AppendDigits(out, m_tm.tm_min, 2);
    out += ':';
    // Counted from the minute's start, because m_tm.tm_sec belongs to the row that filled it.
    AppendDigits(out, static_cast<int>(time - m_minuteStart), 2);
}

bool CIsoTimeReader::Parse(QByteArrayView text, std::int64_t& time)
{
    // "YYYY-MM-DD HH:MM:SS" with every field in range; else the general parse.
    constexpr qsizetype kLength = 19;
    // The length is tested first, so the fixed positions here and in Digits stay inside the text.
    const bool shaped = text.size() == kLength && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
                        text[13] == ':' && text[16] == ':';
    const int fields[5] = {shaped ? Digits(text, 0, 4) : -1, shaped ? Digits(text, 5, 2) : -1,
                           shaped ? Digits(text, 8, 2) : -1, shaped ? Digits(text, 11, 2) : -1,
                           shaped ? Digits(text, 14, 2) : -1};
    const int second = shaped ? Digits(text, 17, 2) : -1;
    // The day is checked only up to 31: 31 April passes, and the general parse carries it to 1 May
    // for the whole minute.
    const bool plain = shaped && fields[0] >= kFirstKnownYear && fields[1] >= 1 && fields[1] <= 12 &&
                       fields[2] >= 1 && fields[2] <= 31 && fields[3] >= 0 && fields[3] <= 23 && fields[4] >= 0 &&
                       fields[4] < kSecondsPerMinute && second >= 0 && second < kSecondsPerMinute;
    if (!plain) {
        m_known = false;
        return ParseDateTime(QString::fromUtf8(text), time, true);
    }
    if (m_known && std::equal(std::begin(fields), std::end(fields), std::begin(m_minute))) {
        // The difference may be negative: after a stored row with second 42, one with second 7
        // gives m_time - 35. The stored row stays the base for the whole minute.
        time = m_time + (second - m_second);
        return true;
    }
    if (!ParseDateTime(QString::fromLatin1(text), time, true)) {
        m_known = false;
        return false;
    }
    // Stored only after a successful parse, so m_time, m_second and m_minute describe the same
    // row.
    std::copy(std::begin(fields), std::end(fields), std::begin(m_minute));
    m_second = second;
    m_time = time;
    m_known = true;
    return true;
}
