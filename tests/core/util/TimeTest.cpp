/*
 * Checks the conversions between epoch seconds and text, meter clock values, OLE dates and
 * durations, and the filter for strftime patterns. Results depend on two settings outside the
 * calls: the time zone, which the tests set through a scoped object, and the runtime locale, which
 * they select by number. Failing parses are checked by presetting the output and expecting it
 * unchanged. The run test takes the general ISO form as the reference for the faster row writer
 * and reader.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/util/TimeUtils.h"
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kJuly1Noon2026Utc = 1782907200;  // 2026-07-01 12:00:00 UTC

} // namespace

TEST(Time, IsoFormsInUtc)
{
    CScopedTimeZone zone("UTC");
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, true, false), "2026-07-01 12:00:00");
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, true, true), "12:00:00");
    // A time beyond the calendar's range is shown as the epoch instead of failing.
    EXPECT_EQ(FormatTime(INT64_MAX, true, false), "1970-01-01 00:00:00");
    std::int64_t time = 1;
    EXPECT_TRUE(ParseDateTime(u"2026-07-01 12:00:00", time, true));
    EXPECT_EQ(time, kJuly1Noon2026Utc);
    EXPECT_TRUE(ParseDateTime(u"2026-06-31 12:00:00", time, true));  // normalised to 1 July
    EXPECT_EQ(time, kJuly1Noon2026Utc);

    // The ISO form must match to its last character: a trailing blank, a missing time of day,
    // other separators and an extreme year are refused.
    struct sCase
    {
        const char16_t* text;
    } rejected[] = {{u"2026-07-01 12:00:00x"}, {u"2026-07-01 12:00:00 "}, {u"2026-07-01"}, {u""},
                    {u"2026/07/01 12:00:00"}, {u"-2147483648-1-1 0:0:0"}};
    for (const sCase& c : rejected) {
        time = 7;
        EXPECT_FALSE(ParseDateTime(c.text, time, true)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(time, 7);
    }
}

TEST(Time, RoundTripsUnderDaylightSaving)
{
    CScopedTimeZone zone("Europe/Berlin");
    const std::int64_t winter = 1767268800;  // 2026-01-01 12:00:00 UTC
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, true, false), "2026-07-01 14:00:00");
    EXPECT_EQ(FormatTime(winter, true, false), "2026-01-01 13:00:00");
    // What the locale form writes must be readable in the same locale, to the second and on both
    // sides of the clock change: Berlin is two hours ahead of UTC in July and one in January.
    for (int language = 0; language < 5; ++language) {
        SelectRuntimeLocale(language);
        for (std::int64_t t : {kJuly1Noon2026Utc, winter, std::int64_t(kJuly1Noon2026Utc + 59)}) {
            std::int64_t back = 0;
            const QString iso = FormatTime(t, true, false);
            EXPECT_TRUE(ParseDateTime(iso, back, true));
            EXPECT_EQ(back, t);
            const QString local = FormatTime(t, false, false);
            EXPECT_TRUE(ParseDateTime(local, back, false)) << local.toStdString();
            EXPECT_EQ(back, t) << local.toStdString();
            EXPECT_EQ(LocaleToIsoDateText(IsoToLocaleDateText(iso)), iso);
        }
    }
    SelectRuntimeLocale(0);
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, false, false), "01.07.2026 14:00:00");
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, false, true), "14:00:00");
    SelectRuntimeLocale(1);
    EXPECT_EQ(FormatTime(kJuly1Noon2026Utc, false, false), "7/1/2026 2:00:00 PM");
    // Text that is no date passes through both conversions unchanged.
    EXPECT_EQ(IsoToLocaleDateText("not a date"), "not a date");
    EXPECT_EQ(LocaleToIsoDateText("not a date"), "not a date");
}

TEST(Time, RunsOfRowTimesReadAndWriteAsTheGeneralFormDoes)
{
    // Seconds across the spring and the autumn change, a day's jump and single times far
    // apart; the writer and the reader count on within a minute and must never drift.
    CScopedTimeZone zone("Europe/Berlin");
    // The three runs last 200 seconds and begin 90 seconds before a turning point: the spring
    // change, the autumn change, and the start of the hour that autumn repeats. The single times
    // add a jump of one day, the epoch, and a time 36,500 days before it.
    std::vector<std::int64_t> times;
    for (std::int64_t start : {1774746000 - 90, 1792890000 - 90, 1792886400 - 90}) // 29 Mar, 25 Oct 2026
        for (std::int64_t t = start; t < start + 200; ++t)
            times.push_back(t);
    times.insert(times.end(), {1782907200, 1782907200 + 86400, 0, -86400 * 365LL * 100});
    // One writer and one reader serve the whole list, because what they carry over from one time
    // to the next is what is being tested. New objects in the loop would hide a drift.
    CIsoTimeWriter writer;
    CIsoTimeReader reader;
    for (std::int64_t t : times) {
        std::string text;
        writer.Append(text, t);
        const QString general = FormatTime(t, true, false);
        ASSERT_EQ(QString::fromStdString(text), general) << t;
        std::int64_t read = 0, expected = 0;
        EXPECT_EQ(reader.Parse(QByteArrayView(text), read), ParseDateTime(general, expected, true)) << t;
        // Compared with the general parse and not with t: in the repeated autumn hour one text
        // stands for two moments, so reading it back need not give t.
        EXPECT_EQ(read, expected) << text;
    }
    // Forms the general parse takes or refuses, the same way.
    for (const char* text : {"2026-7-1 12:00:00", "2026-06-31 12:00:00", "2026-07-01 12:00:61", "2026-07-01 12:00",
                             "2026-07-01 12:00:00x", "0999-01-01 00:00:00"}) {
        std::int64_t read = 1, expected = 1;
        const bool ok = ParseDateTime(QString::fromLatin1(text), expected, true);
        EXPECT_EQ(reader.Parse(QByteArrayView(text), read), ok) << text;
        // The values are compared only after success; for refused forms just the return values
        // have to agree.
        if (ok) {
            EXPECT_EQ(read, expected) << text;
        }
    }
}

TEST(Time, LocaleFormEdges)
{
    CScopedTimeZone zone("UTC");
    SelectRuntimeLocale(0);
    std::int64_t time = 5;
    EXPECT_TRUE(ParseDateTime(u"01.07.2026 12:00", time, false));
    EXPECT_EQ(time, kJuly1Noon2026Utc);
    EXPECT_TRUE(ParseDateTime(u"01.07.2026", time, false));
    // A date alone means midnight, 12 hours before noon.
    EXPECT_EQ(time, kJuly1Noon2026Utc - 12 * 3600);
    // A date in 1899 is accepted and gives 0, while one in 1950 is refused.
    EXPECT_TRUE(ParseDateTime(u"01.07.1899 12:00:00", time, false));
    EXPECT_EQ(time, 0);
    time = 5;
    EXPECT_FALSE(ParseDateTime(u"01.07.1950 12:00:00", time, false));
    EXPECT_FALSE(ParseDateTime(u"32.07.2026 12:00:00", time, false));
    EXPECT_FALSE(ParseDateTime(u"01.07.2026 25:00:00", time, false));
    EXPECT_FALSE(ParseDateTime(u"", time, false));
    // None of the four refused texts has touched the preset 5.
    EXPECT_EQ(time, 5);
}

TEST(Time, TypedDatesNeedNoLeadingZeros)
{
    CScopedTimeZone zone("UTC");
    const std::int64_t march5 = 1804240800;  // 2027-03-05 10:00:00 UTC
    // Day and month order follow the language: 5.3. in 0 and 2, 3/5 in 1, 5/3 in 4. An hour
    // without minutes is accepted only with AM or PM, and 12:00 am is midnight, 10 hours before
    // march5. Impossible dates such as 29 February 2027 are refused here, whereas the ISO form
    // carries 31 June over into July.
    const struct
    {
        int language;
        const char16_t* text;
        std::int64_t expected;  // -1: refused
    } cases[] = {
        {0, u"5.3.2027 10:00", march5},
        {0, u"05.03.2027 10:00:00", march5},
        {0, u"5.3.27 10:00", march5},
        {0, u"5.3.2027 10:0:0", march5},
        {0, u"5.3.2027", march5 - 10 * 3600},
        {0, u"5.3.2027 10", -1},
        {0, u"29.2.2027 10:00", -1},
        {0, u"5.13.2027 10:00", -1},
        {0, u"5.3.2027 24:00", -1},
        {0, u"5.3.2027 10:60", -1},
        {0, u"5.3/2027 10:00", -1},
        {1, u"3/5/2027 10:00", march5},
        {1, u"03/05/2027 14:00", march5 + 4 * 3600},
        {1, u"3/5/2027 2:00 PM", march5 + 4 * 3600},
        {1, u"3/5/2027 12:00 am", march5 - 10 * 3600},
        {1, u"3/5/2027 10 AM", march5},
        {1, u"3/5/2027 13:00 PM", -1},
        {4, u"5/3/2027 10:00", march5},
        {2, u"5.3.2027 10:00:00", march5},
    };
    for (const auto& c : cases) {
        SelectRuntimeLocale(c.language);
        std::int64_t time = 7;
        const bool parsed = ParseDateTime(c.text, time, false);
        EXPECT_EQ(parsed, c.expected >= 0) << QString::fromUtf16(c.text).toStdString();
        // A refused text must leave the 7 in place.
        EXPECT_EQ(time, c.expected >= 0 ? c.expected : 7) << QString::fromUtf16(c.text).toStdString();
    }
    SelectRuntimeLocale(0);
}

TEST(Time, MeterTimes)
{
    CScopedTimeZone zone("Europe/Berlin");
    // The meter's wall clock 2026-07-01 12:00:00 comes as that figure taken as UTC; Berlin's
    // summer noon is 10:00 UTC.
    EXPECT_EQ(FormatWallClock(kJuly1Noon2026Utc, true), "2026-07-01 12:00:00");
    // The call adds Berlin's summer offset of 7200 seconds, turning the figure for 10:00 into the
    // one for 12:00.
    EXPECT_EQ(LocalToUtcTime(kJuly1Noon2026Utc - 7200), kJuly1Noon2026Utc);
    EXPECT_EQ(LocalToUtcTime(INT64_MAX), 0);
    // The hour Berlin's clocks skip is a time like any other on a meter's clock, past 2038 too.
    constexpr std::int64_t skipped = 2216255400; // 2040-03-25 02:30:00
    EXPECT_EQ(FormatWallClock(skipped, true), "2040-03-25 02:30:00");
    SelectRuntimeLocale(0);
    EXPECT_EQ(FormatWallClock(skipped, false), "25.03.2040 02:30:00");
    std::int64_t seconds = 0;
    // No time zone takes part in reading a wall-clock text, so the skipped half past two comes
    // back as the same figure.
    EXPECT_TRUE(ParseWallClock(u"25.03.2040 02:30:00", seconds, false));
    EXPECT_EQ(seconds, skipped);
    // Figures before 1970 are formatted normally; only one out of range falls back to the epoch.
    EXPECT_EQ(FormatWallClock(-1, true), "1969-12-31 23:59:59");
    EXPECT_EQ(FormatWallClock(INT64_MAX, true), "1970-01-01 00:00:00");
    // Figures that name no day or no time of day are no wall-clock time, in either form.
    for (const char16_t* iso : {u"2026-06-31 12:00:00", u"2040-02-30 00:00:00", u"2026-07-01 24:00:00",
                                u"2026-07-01 12:60:00", u"2026-13-01 12:00:00", u"2026-07-01 12:00:60"}) {
        seconds = 7;
        // Stricter than ParseDateTime, which accepts 31 June and moves it to 1 July.
        EXPECT_FALSE(ParseWallClock(iso, seconds, true)) << QString::fromUtf16(iso).toStdString();
        EXPECT_EQ(seconds, 7);
    }
    EXPECT_FALSE(ParseWallClock(u"30.02.2040 00:00:00", seconds, false));
    // 2040 is a leap year, so 29 February exists although the 30th was refused.
    EXPECT_TRUE(ParseWallClock(u"2040-02-29 23:59:59", seconds, true));
    EXPECT_EQ(FormatWallClock(seconds, true), "2040-02-29 23:59:59");
}

TEST(Time, OleDates)
{
    CScopedTimeZone zone("UTC");
    EXPECT_EQ(VariantTimeToTime(25569.0), 0);             // 1970-01-01
    // OLE dates count days, with the time of day as the fraction: 46204.5 − 25569 is 20635.5 days
    // after the epoch, or 1782907200 seconds.
    EXPECT_EQ(VariantTimeToTime(46204.5), kJuly1Noon2026Utc);
    // Dates before 1970, not-a-number and values out of range all give 0, the same result as the
    // epoch itself, so a caller cannot tell them apart.
    EXPECT_EQ(VariantTimeToTime(1.0), 0);                  // 1899
    EXPECT_EQ(VariantTimeToTime(20000.0), 0);              // 1954
    EXPECT_EQ(VariantTimeToTime(NAN), 0);
    EXPECT_EQ(VariantTimeToTime(1e300), 0);
    EXPECT_DOUBLE_EQ(TimeToVariantTime(kJuly1Noon2026Utc), 46204.5);
    EXPECT_DOUBLE_EQ(TimeToVariantTime(0), 25569.0);
    // Local time: Berlin's summer noon UTC is 14:00 on the wall.
    CScopedTimeZone berlin("Europe/Berlin");
    EXPECT_DOUBLE_EQ(TimeToVariantTime(kJuly1Noon2026Utc), 46204.5 + 2.0 / 24);
    // 17 seconds are no exact fraction of a day in a double, yet the way back has to return the
    // same second.
    EXPECT_EQ(VariantTimeToTime(TimeToVariantTime(kJuly1Noon2026Utc + 17)), kJuly1Noon2026Utc + 17);
}

TEST(Time, Durations)
{
    // Hours are not wrapped into days: 360000 / 3600 gives 100.
    EXPECT_EQ(FormatHms(360000), "100:00:00");
    EXPECT_EQ(FormatHms(3661), "01:01:01");
    // 90061 is 86400 + 3661, so one day and 01:01:01. The day part starts with a blank and is left
    // out when it is zero.
    EXPECT_EQ(FormatDuration(90061), " 1 Days 01:01:01");
    EXPECT_EQ(FormatDuration(59), "00:00:59");
    EXPECT_EQ(FormatDuration(86400), " 1 Days 00:00:00");
}

TEST(Time, TimeFormatChecks)
{
    QString pattern = "%u_%H_%M_%S";
    StripInvalidTimeFormat(pattern);
    EXPECT_EQ(pattern, "_%H_%M_%S");
    // An invalid form is removed whole, with its "%" and "#". The pair "%%" is a literal percent
    // sign, so the "x" after it is plain text, and the lone "%" at the end stays.
    pattern = "%#Q%%x%";
    StripInvalidTimeFormat(pattern);
    EXPECT_EQ(pattern, "%%x%");

    EXPECT_TRUE(HasInvalidTimeFormat(u"a%Qb"));
    EXPECT_FALSE(HasInvalidTimeFormat(u"%#d.%m"));
    // The second argument names letters to accept in addition, which makes "%u" valid here and
    // invalid in the next call.
    EXPECT_FALSE(HasInvalidTimeFormat(u"%u", u"u"));
    EXPECT_TRUE(HasInvalidTimeFormat(u"%u"));
    // A "%" or "%#" at the end has no letter to judge and does not count as invalid.
    EXPECT_FALSE(HasInvalidTimeFormat(u"50%"));
    EXPECT_FALSE(HasInvalidTimeFormat(u"%#"));
}
