// Filters and the text export of a shown log.
#include "core/platform/RuntimeLocale.h"
#include "core/tables/logbook/LogExport.h"
#include "core/tables/logbook/LogFilter.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/TimeUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::int64_t Local(int y, int mo, int d, int h, int mi, int s)
{
    std::int64_t t = 0;
    ParseDateTime(QStringLiteral("%1-%2-%3 %4:%5:%6").arg(y).arg(mo).arg(d).arg(h).arg(mi).arg(s), t, true);
    return t;
}

// Seven rows, one minute apart from 08:00 to 08:06. The filter expectations rely on their mixed
// letter case, on the umlauts and on Nordost containing Nord.
CLogTable History()
{
    CLogTable t;
    t.kind = LOG_KIND_HISTORY;
    t.headers = {"Zeit", "USM", "Benutzer", "Ereignis"};
    const char* rows[][3] = {
        {"Nord", "Operator", "Login"},       {"Nord", "Expert", "Druck: alter Wert 1"},
        {"Süd", "Operator", "Login"},        {"Nord", "operator", "LOGOUT"},
        {"Nordost", "Operator", "Login"},    {"Süd", "Expert", "Logout"},
        {"Nord", "Operator", "Druck geändert"},
    };
    int i = 0;
    for (const auto& r : rows)
        t.rows.push_back({{FormatTime(Local(2026, 3, 2, 8, i++, 0), false, false), QString::fromUtf8(r[0]),
                           r[1], r[2]}});
    return t;
}

QStringList Visible(const CLogTable& t, int column)
{
    QStringList out;
    for (const sLogRow& r : t.rows)
        if (!r.hidden)
            out << r.cells[column];
    return out;
}

TEST(LogFilter, TextFilterOverColumnsIgnoringCase)
{
    CLogTable t = History();
    // The result is the number of rows whose hidden flag changed, not the number left visible. The
    // texts apply from column 1 on, an empty one matches everything, and all must match: rows 0, 3
    // and 4 stay and four become hidden.
    EXPECT_EQ(FilterByText(t, {"nord", "", "log"}, 1), 4);
    EXPECT_EQ(Visible(t, 3), QStringList({"Login", "LOGOUT", "Login"}));
    EXPECT_EQ(FilterByText(t, {"nord", "", "log"}, 1), 0); // nothing changes again
    // Rows 0, 3, 4 and 6 match now; of these only row 6 was hidden before, hence 1.
    EXPECT_EQ(FilterByText(t, {"NORD", "OPERATOR", ""}, 1), 1);
    EXPECT_EQ(Visible(t, 1), QStringList({"Nord", "Nord", "Nordost", "Nord"}));
    EXPECT_EQ(FilterByText(t, {"", "", ""}, 1), 3);
    EXPECT_EQ(t.VisibleRowCount(), 7);
    // Beyond ASCII the letter case counts, as everywhere in the program.
    FilterByText(t, {QString::fromUtf8("SÜD"), "", ""}, 1);
    EXPECT_EQ(t.VisibleRowCount(), 0);
}

TEST(LogFilter, DateFilterCoversWholeDays)
{
    CLogTable t;
    t.kind = LOG_KIND_DAY_ARCHIVE;
    for (std::uint32_t time : {1772409600u - 1, 1772409600u, 1772438400u, 1772495999u, 1772496000u})
        t.rows.push_back({{"x", "a", "b"}, time});
    const std::int64_t from = 1772409600; // 2026-03-02 00:00:00 in the meter's encoding
    const std::int64_t to = from + 86399;
    // Both bounds are inclusive: the row one second before from and the one at from + 86400 are
    // hidden, while those at from and from + 86399 stay.
    EXPECT_EQ(FilterByDateAndText(t, from, to, {}, {}), 2);
    EXPECT_EQ(t.VisibleRowCount(), 3);
    EXPECT_FALSE(t.rows[1].hidden);
    EXPECT_FALSE(t.rows[3].hidden);
    // "B" finds the cell "b", so the three rows in range stay and nothing changes; "z" then hides
    // all three.
    EXPECT_EQ(FilterByDateAndText(t, from, to, {}, "B"), 0);
    EXPECT_EQ(FilterByDateAndText(t, from, to, "z", {}), 3);
    // A to day before the from day hides every row.
    FilterByDateAndText(t, to + 1, from, {}, {});
    EXPECT_EQ(t.VisibleRowCount(), 0);
    // A meter's clock counts on past 2038: a record of 2040 lies in its own day.
    t.rows.push_back({{"x", "a", "b"}, 2208945600u}); // 2040-01-01 12:00:00
    // 2208945600 is above 2147483647, so a record time held as signed 32 bits would turn negative
    // and fall outside this day.
    FilterByDateAndText(t, 2208902400, 2208902400 + 86399, {}, {});
    EXPECT_EQ(t.VisibleRowCount(), 1);
    EXPECT_FALSE(t.rows.back().hidden);
}

TEST(LogExport, FormatByExactExtension)
{
    // Just the lower-case .txt selects Txt; other spellings and a missing extension fall to Csv.
    EXPECT_EQ(LogExportFormatFor("/tmp/events.txt"), ELogExportFormat::Txt);
    EXPECT_EQ(LogExportFormatFor("/tmp/events.TXT"), ELogExportFormat::Csv);
    EXPECT_EQ(LogExportFormatFor("/tmp/events.csv"), ELogExportFormat::Csv);
    EXPECT_EQ(LogExportFormatFor("/tmp/events"), ELogExportFormat::Csv);
}

TEST(LogExport, TxtPadsCellsAndCsvJoinsThem)
{
    SelectRuntimeLocale(0);
    const QString time = FormatTime(Local(2026, 3, 2, 8, 0, 5), false, false);
    const QStringList cells = {time, "J-45", "a name longer than twenty"};
    // Txt pads cells to 20 characters and does not cut a longer one.
    EXPECT_EQ(LogExportLine(cells, ELogExportFormat::Txt, false, u'.'),
              time.leftJustified(20) + "J-45                a name longer than twenty");
    // With true, the first cell is turned from the shown time into ISO form; a cell that does not
    // parse, as below, is passed on unchanged.
    EXPECT_EQ(LogExportLine(cells, ELogExportFormat::Csv, true, u'.'),
              "2026-03-02 08:00:05;J-45;a name longer than twenty");
    EXPECT_EQ(LogExportLine({"not a time", "x"}, ELogExportFormat::Csv, true, u'.'), "not a time;x");
}

TEST(LogExport, CsvNumbersTakeTheCsvDecimalPointTxtKeepsWhatIsShown)
{
    // Numbers as a German grid shows them; texts with a comma stay as they are.
    SelectRuntimeLocale(0);
    // A cell counts as a number here only if a single decimal comma stands between digits, with a
    // leading minus allowed: -28,0 changes, while 1,2,3 has two commas and ,5 has no digit in
    // front.
    const QStringList cells = {"x", "1000,370", "-28,0", "12345", "Pfad 1, oben", "1,2,3", ",5", "-"};
    EXPECT_EQ(LogExportLine(cells, ELogExportFormat::Csv, false, u'.'), "x;1000.370;-28.0;12345;Pfad 1, oben;1,2,3;,5;-");
    EXPECT_EQ(LogExportLine(cells, ELogExportFormat::Csv, false, u','), "x;1000,370;-28,0;12345;Pfad 1, oben;1,2,3;,5;-");
    EXPECT_TRUE(LogExportLine(cells, ELogExportFormat::Txt, false, u'.').contains("1000,370"));
    // An English grid shows '.', and the option may ask for ','.
    SelectRuntimeLocale(1);
    EXPECT_EQ(LogExportLine({"x", "1000.370", "a.b"}, ELogExportFormat::Csv, false, u','), "x;1000,370;a.b");
    // The selected locale outlasts the test, so the German one is put back.
    SelectRuntimeLocale(0);
}

TEST(LogExport, FilteredRowsAreLeftOutWhenAsked)
{
    CLogTable t = History();
    FilterByText(t, {"Nord", "Operator", ""}, 1);
    ASSERT_EQ(t.VisibleRowCount(), 4);
    // Each line ends in a newline and the header counts too: 4 visible rows give 5, all 7 give 8.
    EXPECT_EQ(LogExportText(t, ELogExportFormat::Csv, true, u'.').count(u'\n'), 5);
    EXPECT_EQ(LogExportText(t, ELogExportFormat::Csv, false, u'.').count(u'\n'), 8);
    EXPECT_TRUE(LogExportText(t, ELogExportFormat::Csv, true, u'.')
                    .startsWith("Zeit;USM;Benutzer;Ereignis\n2026-03-02 08:00:00;"));

    CLogTable s;
    s.kind = LOG_KIND_SUBSTITUTES;
    s.headers = {"Bereich", "von [m/s]"};
    s.rows.push_back({{"3", "-28,0"}});
    EXPECT_EQ(LogExportText(s, ELogExportFormat::Csv, true, u','), "Bereich;von [m/s]\n3;-28,0\n");
}

TEST(LogExport, WrittenWithCrLfInTheLanguagesCodePage)
{
    SelectRuntimeLocale(0);
    QTemporaryDir dir;
    const QString path = dir.filePath("history.csv");
    ASSERT_TRUE(WriteLogExport(path, QString::fromUtf8("Zeit;USM\nx;Süd\n")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split after \xFC because the d behind it is a hex digit and would be read
    // into the escape.
    EXPECT_EQ(file.readAll(), QByteArray("Zeit;USM\r\nx;S\xFC" "d\r\n"));
    EXPECT_FALSE(WriteLogExport(dir.filePath("missing/folder/x.csv"), "x"));
}

} // namespace
