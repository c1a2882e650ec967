#pragma once
// Dates and times: seconds since 1970 (UTC) shown in local time in the ISO form or the
// form of the runtime locale, parsed back, meter times, durations, OLE dates, and the
// checks of user-typed strftime formats.
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <ctime>
#include <string>

// Local time as "%Y-%m-%d %H:%M:%S" (iso) or the runtime locale's date and time form;
// the time alone with timeOnly. A time that has no local form is shown as time 0.
QString FormatTime(std::int64_t time, bool iso, bool timeOnly);
// iso: exactly "%d-%d-%d %d:%d:%d" with nothing after it, taken as local time (fields out
// of range are normalised). Otherwise the runtime locale's form (seconds or the time may
// be left out); a date before 1900 gives time 0, one from 1900 through 1969 is refused.
bool ParseDateTime(QStringView text, std::int64_t& time, bool iso);
// The date and time of either form as its figures stand, counted in seconds from 1970-01-01
// 00:00 without a time zone (as a meter's wall clock counts them), whatever the year:
// before 1970 negative. Figures that name no real day or time of day (30 February, 24:00)
// are refused in either form.
bool ParseWallClock(QStringView text, std::int64_t& seconds, bool iso);
// The reverse: the figures of a count of seconds from 1970-01-01 00:00 without a time zone,
// in the ISO form or the runtime locale's, as they stand; no local time zone takes part, so
// an hour the zone skips or repeats shows as it is held.
QString FormatWallClock(std::int64_t seconds, bool iso);
// The runtime locale's date form as a QDate display format ("dd.MM.yyyy" in German,
// "M/d/yyyy" in English): what FormatTime shows before the time.
QString LocaleDateFormat();
// Re-formats a date text between the two forms; a text that does not parse stays as it is.
QString IsoToLocaleDateText(const QString& text);
QString LocaleToIsoDateText(const QString& text);

// "hh:mm:ss" with the hours not limited to 24.
QString FormatHms(unsigned seconds);
// " %d Days " before "hh:mm:ss" when at least one day.
QString FormatDuration(std::int64_t seconds);

// The local wall-clock figures of a time, counted as a meter counts its wall clock (as if
// they were UTC); 0 on failure.
std::int64_t LocalToUtcTime(std::int64_t time);
// An OLE date (days since 30 December 1899, local time) as a time; 0 before 1970.
std::int64_t VariantTimeToTime(double oleDate);
// A time as an OLE date of its local time; 0 when it cannot be converted.
double TimeToVariantTime(std::int64_t time);

// True when the format holds a conversion ('%' or "%#" and a letter) whose letter is not
// one of "aAbBcdHIjmMpSUwWxXyzZ%" nor of extraAllowed.
bool HasInvalidTimeFormat(QStringView format, QStringView extraAllowed = {});
// Removes every such conversion.
void StripInvalidTimeFormat(QString& format);

// FormatTime(time, true, false) for runs of close times (the rows of a log), as UTF-8
// bytes: the local form of a minute is worked out once and its seconds counted on.
class CIsoTimeWriter
{
public:
    void Append(std::string& out, std::int64_t time);

private:
    std::int64_t m_minuteStart = 0;
    bool m_known = false;
    std::tm m_tm{};
};

// ParseDateTime(text, time, true) for runs of rows of the same minutes: a row of the minute
// before is counted on from it; any other form goes the general way.
class CIsoTimeReader
{
public:
    bool Parse(QByteArrayView text, std::int64_t& time);

private:
    int m_minute[5] = {};
    int m_second = 0;
    std::int64_t m_time = 0;
    bool m_known = false;
};
