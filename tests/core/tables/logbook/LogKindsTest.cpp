// The log kinds' names, columns and widths, and the coordinate codes of the logbooks.
#include "core/tables/logbook/LogCoordinate.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/platform/RuntimeLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(LogKinds, NamesAndColumnsOfEveryKind)
{
    SelectRuntimeLocale(0);
    // Both arrays are indexed by kind, so their order must follow the kind constants; a new kind
    // needs an entry in each, or the loop reads past their ends.
    const char* names[] = {"USM Historie", "USM Parameter Log", "USM Event Log", "Modbusmeldungen",
                           "Ersatzwerte", "Periodenarchiv", "Tagesarchiv", "Monatsarchiv"};
    const int columns[] = {4, 5, 3, 3, 14, 61, 61, 61};
    for (int kind = 0; kind < LOG_KIND_COUNT; ++kind) {
        EXPECT_EQ(GetLogKindName(kind), QString::fromUtf8(names[kind])) << kind;
        EXPECT_EQ(LogColumnCount(kind), columns[kind]) << kind;
        // Archive headers are built from a meter's definitions by SetArchiveColumns, so they are
        // left out here.
        if (!IsArchiveKind(kind)) {
            EXPECT_EQ(LogColumnHeaders(kind).size(), columns[kind]) << kind;
        }
    }
    EXPECT_EQ(GetLogKindName(LOG_KIND_NONE), QString());
    EXPECT_EQ(GetLogKindName(-1), QString());
    EXPECT_EQ(LogColumnHeaders(LOG_KIND_PARAMETERS),
              QStringList({"Zeit", "Koordinate", "Name", "alter Wert", "neuer Wert"}));
    EXPECT_EQ(LogColumnHeaders(LOG_KIND_SUBSTITUTES).last(), "Faktor P8");
}

struct sWidthCase
{
    const char* why;
    int kind;
    int width;
    std::vector<int> expected; // the leading widths, then the last
};

TEST(LogKinds, ColumnWidthsFollowTheClientWidth)
{
    // The last column gets what the others leave, but not less than its minimum. The parameter log
    // at 390 has 390 - 335 = 55 left; half of that is 27, raised to 30 each, so the columns then
    // exceed the client width. For substitute values the first 13 columns take 910, so 1000 leaves
    // 90 and 900 falls back to 70.
    const sWidthCase cases[] = {
        {"history: the message takes the rest", 0, 1000, {125, 150, 100, 625}},
        {"history: the rest never below 30", 0, 300, {125, 150, 100, 30}},
        {"parameter log halves the rest", 1, 535, {125, 90, 120, 100, 100}},
        {"parameter log at 390: rest 55, both minimal", 1, 390, {125, 90, 120, 30, 30}},
        {"parameter log at rest 62 halves", 1, 397, {125, 90, 120, 31, 31}},
        {"event log", 2, 400, {125, 70, 205}},
        {"communication log", 3, 200, {125, 150, 30}},
        {"substitute values below their minimum", 4, 900, {60, 70, 70, 100, 70, 50, 70, 70, 70, 70, 70, 70, 70, 70}},
        {"substitute values", 4, 1000, {60, 70, 70, 100, 70, 50, 70, 70, 70, 70, 70, 70, 70, 90}},
    };
    for (const sWidthCase& c : cases)
        EXPECT_EQ(LogColumnWidths(c.kind, c.width), c.expected) << c.why;

    const std::vector<int> archive = LogColumnWidths(LOG_KIND_DAY_ARCHIVE, 8000);
    ASSERT_EQ(archive.size(), 61u);
    EXPECT_EQ(archive.front(), 125);
    EXPECT_EQ(archive[59], 120);
    // 8000 - 125 - 59 * 120 = 795.
    EXPECT_EQ(archive.back(), 795);
    EXPECT_EQ(LogColumnWidths(LOG_KIND_PERIOD_ARCHIVE, 500).back(), 120);
}

TEST(LogCoordinate, CodesAsTheMeterStoresThem)
{
    // A code is letter index * 256 + number. A to Z are 0 to 25 and AA follows as 26: 13317 is 52
    // * 256 + 5, and 52 is BA. 6655 and 6656 lie on either side of the step to two letters.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {2349, "J-45"},  {13317, "BA-5"}, {6655, "Z-255"}, {6656, "AA-0"},
        {7198, "AC-30"}, {0, "A-0"},      {65535, "IV-255"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CoordinateCodeText(code), QString::fromLatin1(text)) << code;
    const sLogCoordinate c = CoordinateFromCode(13317);
    EXPECT_EQ(c.letters, "BA");
    EXPECT_EQ(c.number, 5);
}

} // namespace
