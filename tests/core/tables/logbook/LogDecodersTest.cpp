// The decoders on byte images: events, parameter changes, substitute values and archives,
// with the counts and texts of hostile images bounded.
#include "LogbookTestSupport.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/TimeUtils.h"
#include "support/MeterTestSupport.h"

#include <cstdlib>
#include <ctime>

namespace {

// Each test gets its own meter and selects the German locale first, so the expected decimal commas
// and German words do not depend on what an earlier test selected.
class LogDecodersTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0); // German: decimal comma
        m_meter.SetMatrixVersion(150);
    }

    QStringList Row(const CLogTable& t, int r) const { return t.rows.at(static_cast<std::size_t>(r)).cells; }
    // Expected names come from the meter's own definitions instead of being written out. The
    // result of FindByCoordinate is dereferenced directly, so pass only coordinates that version
    // 150 defines.
    QString Name(const char* letters, int number) const
    {
        return m_meter.FindByCoordinate(QString::fromLatin1(letters), number)->GetDisplayText(&m_meter);
    }

    CUSM m_meter{"M1", 0, SERIAL_CONFIRMED};
};

CImage EventImage(int count)
{
    return CImage(EVENTLOG_BYTES).U16(0, static_cast<std::uint16_t>(count));
}

// An entry holds its time at byte 0, the job at 4 and the info at 6. Entry i lies 60 * i seconds
// after METER_TIME, so entry 2 is stamped two minutes later than entry 0.
void PutEvent(CImage& image, int i, int job, int info)
{
    const int at = EVENTLOG_ENTRIES_AT + i * EVENTLOG_ENTRY_BYTES;
    image.U32(at, METER_TIME + static_cast<std::uint32_t>(60 * i)).U16(at + 4, static_cast<std::uint16_t>(job));
    image.U16(at + 6, static_cast<std::uint16_t>(info));
}

TEST_F(LogDecodersTest, EventsByJob)
{
    struct sCase
    {
        int job, info;
        QString type, info_text;
    };
    QString err3;
    GetErrorText(err3, 3);
    // How the info is shown depends on the job: an error text for 10 and 11, a coordinate for 20,
    // four hex digits for 50, plain decimal for unknown jobs. Code 2349 is 9 * 256 + 45, and with
    // A as 0 letter 9 is J, hence J-45; 6499 is 25 * 256 + 99, hence Z-99. The escaped question
    // marks prevent a trigraph.
    const sCase cases[] = {
        {0, 0, "---", ""},
        {1, 0, "Power on", ""},
        {2, 0, "Power off", ""},
        {10, 3, "Err +", err3},
        {11, 3, "Err -", err3},
        {12, 0, "Err clear", ""},
        {13, 0, "D+F Reset", ""},
        {20, 2349, "Para Chg", "J-45 (" + Name("J", 45) + ")"},
        {20, 6499, "Para Chg", "Z-99"}, // a coordinate the version does not define
        {50, 10, "Status", "000A"},
        {7, 12, "Job 7 (?\?\?)", "12"},
        {65535, 65535, "Job 65535 (?\?\?)", "65535"},
    };
    CImage image = EventImage(std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        PutEvent(image, i, cases[i].job, cases[i].info);
    CLogTable table;
    DecodeEventLog(image.View(), &m_meter, table);
    ASSERT_EQ(table.rows.size(), std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        EXPECT_EQ(Row(table, i)[1], cases[i].type) << i;
        EXPECT_EQ(Row(table, i)[2], cases[i].info_text) << i;
    }
    // err3 is the expected text for jobs 10 and 11; were it empty, those two cases would also pass
    // for a decoder that finds no error text.
    EXPECT_FALSE(err3.isEmpty());
    EXPECT_EQ(Row(table, 0)[0], MeterTimeText(static_cast<std::uint32_t>(METER_TIME)));

    CLogTable unknown;
    DecodeEventLog(image.View(), nullptr, unknown); // no meter: the coordinate alone
    EXPECT_EQ(Row(unknown, 7)[2], "J-45");
}

TEST_F(LogDecodersTest, EventCountsBeyondTheLog)
{
    CLogTable table;
    DecodeEventLog(EventImage(0).View(), &m_meter, table);
    EXPECT_TRUE(table.rows.empty());

    // 1000 is the first count refused, since 999 is still decoded further down. A refused count
    // gives one row with a message in the info column instead of entries.
    for (int count : {1000, 65535}) {
        CLogTable t;
        DecodeEventLog(EventImage(count).View(), &m_meter, t);
        ASSERT_EQ(t.rows.size(), 1u) << count;
        EXPECT_EQ(Row(t, 0), QStringList({"", "", QStringLiteral("invalid Idx %1").arg(count)}));
    }

    // 999 entries claimed, 3 backed by a short image: three rows, nothing read past it.
    CImage shortImage(EVENTLOG_ENTRIES_AT + 3 * EVENTLOG_ENTRY_BYTES + 5);
    // 999 is an accepted count, so the image's size alone limits the rows. The 5 bytes behind the
    // third entry end inside the job field and must not become a row.
    shortImage.U16(0, 999);
    CLogTable t;
    DecodeEventLog(shortImage.View(), &m_meter, t);
    EXPECT_EQ(t.rows.size(), 3u);
    CLogTable none;
    DecodeEventLog(CLogBytes(nullptr, 0), &m_meter, none);
    EXPECT_TRUE(none.rows.empty());
}

// The old value's field spans bytes 8 to 27 and the new value starts at 28, so old may hold at
// most 20 bytes.
void PutChange(CImage& image, int i, int job, int coordinate, const QByteArray& old, const QByteArray& now)
{
    const int at = PARAMLOG_ENTRIES_AT + i * PARAMLOG_ENTRY_BYTES;
    image.U32(at, METER_TIME + static_cast<std::uint32_t>(i)).U16(at + 4, static_cast<std::uint16_t>(job));
    image.U16(at + 6, static_cast<std::uint16_t>(coordinate)).Bytes(at + 8, old).Bytes(at + 28, now);
}

TEST_F(LogDecodersTest, ParameterChangesWithCoordinatesAndValues)
{
    CImage image(PARAMLOG_BYTES);
    image.U16(0, 5);
    PutChange(image, 0, 20, 2349, "15 min", "60 min");
    PutChange(image, 1, 21, 2349, "x", "y");                                // not a change: no row
    PutChange(image, 2, 20, 6499, "1", "2");                                // unknown coordinate
    // 0x0506 is 5 * 256 + 6, so F-6. Byte F8 is the degree sign and 81 the small u umlaut in that
    // code page. The literal is split after \xF8 because the C behind it would be taken as another
    // hex digit.
    PutChange(image, 3, 20, 0x0506, "20,5 \xF8" "C", "M\x81hle");          // code page 437
    PutChange(image, 4, 20, 0x0206, "ABCDEFGHIJKLMNOPQRST", "12345678901234567890"); // 20 without NUL
    CLogTable table;
    DecodeParameterLog(image.View(), &m_meter, table);
    // Five entries give four rows because job 21 is skipped, so from entry 2 on the row number is
    // one less than the entry number.
    ASSERT_EQ(table.rows.size(), 4u);

    EXPECT_EQ(Row(table, 0), QStringList({MeterTimeText(static_cast<std::uint32_t>(METER_TIME)), "J-45",
                                          Name("J", 45), "15 min", "60 min"}));
    EXPECT_EQ(table.rows[0].definition, m_meter.FindByCoordinate("J", 45));
    EXPECT_EQ(table.rows[0].warnColumn, -1);

    EXPECT_EQ(Row(table, 1).mid(1, 2), QStringList({"Z-99", "unknown coordinate"}));
    EXPECT_EQ(table.rows[1].definition, nullptr);
    EXPECT_EQ(table.rows[1].warnColumn, 2);

    EXPECT_EQ(Row(table, 2)[1], "F-6");
    EXPECT_EQ(Row(table, 2)[3], QString::fromUtf8("20,5 °C"));
    EXPECT_EQ(Row(table, 2)[4], QString::fromUtf8("Mühle"));
    EXPECT_EQ(Row(table, 3)[3], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Row(table, 3)[4], "12345678901234567890");
}

TEST_F(LogDecodersTest, ParameterCountBoundedByTheLog)
{
    CImage image(PARAMLOG_BYTES);
    image.U16(0, 65535);
    // Every entry is a job 20 change, so none is lost to the job check and the 200 rows show the
    // cap itself. Unlike in the event log, a count that is too high is cut down without a message
    // row.
    for (int i = 0; i < PARAMLOG_MAX_ENTRIES; ++i)
        PutChange(image, i, 20, 2349, "a", "b");
    CLogTable table;
    DecodeParameterLog(image.View(), &m_meter, table);
    EXPECT_EQ(table.rows.size(), 200u);

    CImage shortImage(PARAMLOG_ENTRIES_AT + PARAMLOG_ENTRY_BYTES + 10);
    shortImage.U16(0, 2);
    PutChange(shortImage, 0, 20, 2349, "a", "b");
    CLogTable t;
    DecodeParameterLog(shortImage.View(), &m_meter, t);
    EXPECT_EQ(t.rows.size(), 1u);
}

// Factor k of path p is 1 + 0.001 * (10 * p + k), so the decimals tell where a factor came from:
// path index 7 with factor index 7 gives 1.077.
std::vector<std::uint16_t> SubstituteRecords(int ranges)
{
    CImage image(ranges * SUBST_RECORD_BYTES);
    for (int r = 0; r < ranges; ++r) {
        const int at = r * SUBST_RECORD_BYTES;
        // Status cycles through copy (from range 3), valid and two invalid values.
        const int status[] = {1, 2, 0, 7};
        image.Bytes(at, QByteArray("2026-03-01 12:") + QByteArray::number(10 + r % 50));
        image.U16(at + SUBST_STATUS_AT, static_cast<std::uint16_t>(status[r % 4])).U16(at + SUBST_SOURCE_AT, 3);
        for (int p = 0; p < SUBST_PATHS; ++p)
            for (int k = 0; k < SUBST_FACTORS; ++k)
                image.F32(at + SUBST_FACTORS_AT + 32 * p + 4 * k, 1.0f + 0.001f * static_cast<float>(10 * p + k));
    }
    return image.Registers();
}

TEST_F(LogDecodersTest, SubstituteValuesBefore146)
{
    sSubstituteTable s;
    s.boundaries = SubstituteBoundariesBefore146();
    s.records = SubstituteRecords(24);
    CLogTable table;
    DecodeSubstitutes(s, table);
    // Each range takes one row per path, 24 * 8 = 192, so row n belongs to range n / 8 and path n
    // % 8 + 1.
    ASSERT_EQ(table.rows.size(), 192u);
    EXPECT_EQ(Row(table, 0), QStringList({"0", "-40,0", "-36,0", "2026-03-01 12:10", "Kopie von 3", "1", "1,000",
                                          "1,001", "1,002", "1,003", "1,004", "1,005", "1,006", "1,007"}));
    EXPECT_EQ(Row(table, 7)[5], "8");
    EXPECT_EQ(Row(table, 7)[13], "1,077");
    EXPECT_EQ(Row(table, 8)[4], QString::fromUtf8("gültig"));
    EXPECT_EQ(Row(table, 16)[4], QString::fromUtf8("ungültig"));
    EXPECT_EQ(Row(table, 24)[4], QString::fromUtf8("ungültig"));
    EXPECT_EQ(Row(table, 191).mid(0, 3), QStringList({"23", "36,0", "40,0"}));
    EXPECT_EQ(Row(table, 12 * 8).mid(1, 2), QStringList({"0,0", "0,2"}));
}

TEST_F(LogDecodersTest, SubstituteValuesWithOpenEnds)
{
    sSubstituteTable s;
    s.boundaries = SubstituteBoundaries146();
    s.openEnds = true;
    s.records = SubstituteRecords(23);
    CLogTable table;
    DecodeSubstitutes(s, table);
    ASSERT_EQ(table.rows.size(), 184u);
    EXPECT_EQ(Row(table, 0).mid(1, 2), QStringList({"- unendlich", "-36,0"}));
    EXPECT_EQ(Row(table, 8).mid(1, 2), QStringList({"-36,0", "-32,0"}));
    EXPECT_EQ(Row(table, 183).mid(0, 3), QStringList({"22", "36,0", "+ unendlich"}));

    // Fewer records than ranges, and a time text that fills its 20 bytes without a NUL.
    s.records = SubstituteRecords(2);
    CImage longTime(SUBST_RECORD_BYTES);
    // The whole record is filled with x, so its status and factors mean nothing and only the time
    // text of row 16, the first row of range 2, is checked.
    longTime.Bytes(0, QByteArray(SUBST_RECORD_BYTES, 'x'));
    const std::vector<std::uint16_t> extra = longTime.Registers();
    s.records.insert(s.records.end(), extra.begin(), extra.end());
    CLogTable t;
    DecodeSubstitutes(s, t);
    ASSERT_EQ(t.rows.size(), 24u);
    EXPECT_EQ(Row(t, 16)[3], QString(20, u'x'));
}

// Each counter yields one record. The times are out of order: three counters give 3, 1 and 1 hours
// after METER_TIME, so a span taken from the first and the last record would be wrong.
CImage ArchiveRecords(const std::vector<std::uint32_t>& counters)
{
    CImage image(static_cast<int>(counters.size()) * ARCHIVE_RECORD_BYTES);
    for (std::size_t i = 0; i < counters.size(); ++i) {
        const int at = static_cast<int>(i) * ARCHIVE_RECORD_BYTES;
        image.U32(at, METER_TIME + static_cast<std::uint32_t>(3600 * (i % 2 ? i : counters.size() - i)));
        for (int c = 1; c <= ARCHIVE_VALUE_COLUMNS; ++c)
            image.F32(at + 4 * c, 1.5f * static_cast<float>(c));
        // The integer columns are written after the floats because they overwrite the same slots.
        // A counter of 100 puts 118 into column 18.
        for (int c = ARCHIVE_FIRST_INT_COLUMN; c <= ARCHIVE_LAST_INT_COLUMN; ++c)
            image.U32(at + 4 * c, counters[i] + static_cast<std::uint32_t>(c));
    }
    return image;
}

TEST_F(LogDecodersTest, ArchiveColumnsAndRecords)
{
    CLogTable table;
    SetArchiveColumns(&m_meter, table);
    // One time column, 56 value columns and 4 period deltas make 61.
    ASSERT_EQ(table.headers.size(), 61);
    EXPECT_EQ(table.headers[0], "Zeit");
    EXPECT_EQ(table.headers[1], Name("AC", 5));
    EXPECT_EQ(table.headers[7], Name("L", 26));
    EXPECT_EQ(table.headers[56], Name("BA", 63));
    EXPECT_EQ(table.headers[57], "Perioden-Delta: " + Name("BA", 5));
    EXPECT_EQ(table.headers[59], "Perioden-Delta: " + Name("BA", 9));
    EXPECT_EQ(table.columnDefinitions[1], m_meter.FindByCoordinate("AC", 5));

    const CImage records = ArchiveRecords({100, 90, 4000000000u});
    const sArchiveSpan span = FillArchive(records.View(), &m_meter, table);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_TRUE(span.any);
    EXPECT_EQ(span.first, static_cast<std::uint32_t>(METER_TIME + 3600));
    EXPECT_EQ(span.last, static_cast<std::uint32_t>(METER_TIME + 3 * 3600));
    EXPECT_EQ(table.rows[1].recordTime, static_cast<std::uint32_t>(METER_TIME + 3600));
    const QStringList first = Row(table, 0);
    EXPECT_EQ(first[1], "1,500");            // AC-5 "%.3f"
    EXPECT_EQ(first[18], "118");             // BA-5, an integer column: "%d"
    EXPECT_EQ(first[15], "22,5000");         // BA-2 "%.4f"
    EXPECT_EQ(first.mid(57), QStringList({"", "", "", ""})); // no earlier record
    // 90 after 100 gives 10, so the delta is a magnitude. The column number added to each counter
    // cancels out.
    EXPECT_EQ(Row(table, 1).mid(57), QStringList({"10", "10", "10", "10"})); // counters went down
    EXPECT_EQ(Row(table, 2)[57], "3999999910");
    // An integer column reads its 32 bits as the meter's value is held: BA-5 signed, the
    // period's status BA-13 ("%X") unsigned.
    EXPECT_EQ(Row(table, 2)[18], "-294967278");
    EXPECT_EQ(Row(table, 2)[25], "4000000025");

    // Without a meter every column is unknown and floats show as "%f".
    CLogTable unknown;
    SetArchiveColumns(nullptr, unknown);
    EXPECT_EQ(unknown.headers[1], "unbekannt");
    EXPECT_EQ(unknown.headers[60], "Perioden-Delta: unbekannt");
    FillArchive(records.View(), nullptr, unknown);
    EXPECT_EQ(Row(unknown, 0)[1], "1,500000");

    CLogTable empty;
    SetArchiveColumns(&m_meter, empty);
    EXPECT_FALSE(FillArchive(CLogBytes(nullptr, 0), &m_meter, empty).any);
    EXPECT_TRUE(empty.rows.empty());
}

TEST_F(LogDecodersTest, MeterTimesKeepTheirWallClockInAnyZone)
{
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    // The C library keeps the zone it last read, so tzset must follow each change of TZ.
    tzset();
    const QString text = MeterTimeText(static_cast<std::uint32_t>(METER_TIME));
    std::int64_t parsed = 0;
    const bool ok = ParseDateTime(text, parsed, false);
    const QString iso = FormatTime(parsed, true, false);
    // The zone is put back before the assertions, because a failed ASSERT leaves the test at once
    // and later tests would run in New York time. A null value means TZ was unset, which differs
    // from set but empty.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
    ASSERT_TRUE(ok) << text.toStdString();
    // New York is five hours behind UTC on this date, so a conversion through local time would
    // show up as a shifted hour.
    EXPECT_EQ(iso, "2026-03-02 08:00:00");
}

} // namespace
