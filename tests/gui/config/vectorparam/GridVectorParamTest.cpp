// The two grids: status icons and texts, rows whose macro the meter does not know, which
// rows count as errors, and the check of the values to write.
#include "core/config/vectorparam/VectorRows.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/Usm.h"
#include "core/ui/images/PngIds.h"
#include "gui/config/vectorparam/GridVectorParam.h"
#include "gui/config/vectorparam/VectorParamWrite.h"
#include "support/MeterTestSupport.h"
#include "support/OwnCatalogueVersion.h"
#include "support/QtPrinters.h"

#include <array>

namespace {

// Checks the two grids and the write checks without the window: rows are built from plain strings,
// put into a grid, and the icons, texts, colours and edit states are read back. The write grid
// looks up each row's macro in the meter's catalogue, and only rows with a definition are checked
// and can be edited. ValidateWriteValues() and CompareWithMeter() then mark refused rows in the
// grid, with the calculated rows as the reference for putting icons and comments back. After a
// change of catalogue version, ShowDefinitions() has to run before the grid is judged again.
class GridVectorParamTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        m_meter->SetMatrixVersion(150);
        m_statistical.SetupGrid();
        m_write.SetupGrid();
    }

    // Turns one string list per row into CVectorRows, field by field. Field 0 is the name or
    // macro, 1 the value, 2 the unit, 7 the status and 8 the comment. A shorter list leaves the
    // remaining fields unset, as the two-field row for the null meter does.
    static CVectorRows Rows(const std::vector<QStringList>& rows)
    {
        CVectorRows result(static_cast<int>(rows.size()));
        for (int row = 0; row < result.Count(); ++row)
            for (int field = 0; field < rows[static_cast<std::size_t>(row)].size(); ++field)
                result.SetText(row, field, rows[static_cast<std::size_t>(row)][field]);
        return result;
    }

    std::unique_ptr<CUSM> m_meter;
    CGridVectorParam_StatisticalValues m_statistical;
    CGridVectorParam_WriteValues m_write;
};

TEST_F(GridVectorParamTest, StatusIconsAndTexts)
{
    m_statistical.SetRows(Rows({{"a", "1", "", "", "", "", "", "OK", ""},
                                {"b", "2", "", "", "", "", "", "WARNING", ""},
                                {"c", "3", "", "", "", "", "", "FEHLER", "zu groß"},
                                {"d", "4", "", "", "", "", "", "", ""}}));
    ASSERT_EQ(m_statistical.GetRowCount(), 5);
    // An empty status has no icon, which the grid reports as -1.
    const int icons[] = {IDP_STATE_OK, IDP_STATE_WARNING, IDP_STATE_ALARM, -1};
    const char* texts[] = {"OK", "WARNING", "FEHLER", ""};
    for (int i = 0; i < 4; ++i) {
        // Row 0 is the heading, so entry i stands in grid row i + 1.
        EXPECT_EQ(m_statistical.GetItemImage(i + 1, CGridVectorParam::COLUMN_STATUS), icons[i]) << i;
        EXPECT_EQ(m_statistical.GetItemText(i + 1, CGridVectorParam::COLUMN_STATUS), texts[i]) << i;
        // Only the value is edited.
        EXPECT_EQ(m_statistical.GetItemState(i + 1, CGridVectorParam::COLUMN_VALUE), 0u);
        EXPECT_EQ(m_statistical.GetItemState(i + 1, 0), GVIS_READONLY);
        EXPECT_EQ(m_statistical.GetItemBkColour(i + 1, 0), 0xEBEBEBu);
    }
    EXPECT_EQ(m_statistical.GetItemText(0, 1), "Werte");
    EXPECT_EQ(m_statistical.GetItemText(0, 8), "Kommentar");
    // Row c with FEHLER makes this true; after Clear() only the heading is left and nothing counts
    // as an error.
    EXPECT_TRUE(m_statistical.HasErrorRow());
    m_statistical.Clear();
    EXPECT_EQ(m_statistical.GetRowCount(), 1);
    EXPECT_FALSE(m_statistical.HasErrorRow());
}

TEST_F(GridVectorParamTest, WriteRowsByTheMetersCatalogue)
{
    m_write.SetRows(m_meter.get(), Rows({{"PfadLaenge0", "300.05", "mm", "", "", "", "", "OK", ""},
                                         {"VektorKorrektur", "1", "", "", "", "", "", "OK", ""}}));
    // A known macro: its name in the user-interface language, the icon without text.
    EXPECT_EQ(m_write.GetItemText(1, 0), "Pfadlänge Pfad 1");
    EXPECT_EQ(m_write.GetItemImage(1, CGridVectorParam::COLUMN_STATUS), IDP_STATE_OK);
    EXPECT_EQ(m_write.GetItemText(1, CGridVectorParam::COLUMN_STATUS), "");
    ASSERT_TRUE(m_write.GetDefinition(1));
    // An unknown one: the macro, "Gescheitert" with the cross, a grey value never edited.
    EXPECT_EQ(m_write.GetItemText(2, 0), "VektorKorrektur");
    EXPECT_EQ(m_write.GetItemImage(2, CGridVectorParam::COLUMN_STATUS), IDP_STATE_ALARM);
    EXPECT_EQ(m_write.GetItemText(2, CGridVectorParam::COLUMN_COMMENT), "Makro VektorKorrektur nicht gefunden");
    EXPECT_EQ(m_write.GetItemState(2, CGridVectorParam::COLUMN_VALUE), GVIS_READONLY);
    EXPECT_EQ(m_write.GetItemBkColour(2, CGridVectorParam::COLUMN_VALUE), 0xEBEBEBu);
    EXPECT_FALSE(m_write.GetDefinition(2));
    // It is never written, so it stops nothing; a plug-in's error does.
    EXPECT_FALSE(m_write.HasErrorRow());
    // Row 2 already shows the cross, so HasErrorRow() cannot go by the icon alone. Row 1 has a
    // definition and would be written, so its error counts.
    m_write.SetRowStatus(1, "FEHLER");
    EXPECT_TRUE(m_write.HasErrorRow());
    // Without a meter nothing is known.
    m_write.SetRows(nullptr, Rows({{"PfadLaenge0", "1"}}));
    // A null meter is allowed: the row then shows the macro itself in place of the name from the
    // catalogue.
    EXPECT_EQ(m_write.GetItemText(1, 0), "PfadLaenge0");
}

TEST_F(GridVectorParamTest, ValidateWriteValuesMarksAndRestores)
{
    // These rows fill the grid and also serve as the reference for each check, which is how
    // "geprüft" and the triangle can return after a refusal.
    const CVectorRows rows = Rows({{"PfadLaenge0", "300.05", "mm", "", "", "", "", "OK", ""},
                                   {"Nennweite", "200", "mm", "", "", "", "", "WARNING", "geprüft"},
                                   {"W0", "0.1382", "", "", "", "", "", "", ""},
                                   {"VektorKorrektur", "x", "", "", "", "", "", "OK", ""}});
    m_write.SetRows(m_meter.get(), rows);
    struct sCase
    {
        const char* why;
        QString pathLength, diameter, weight;
        bool accepted;
        int icons[3];
        const char* comments[3];
    };
    // The order matters, since all cases work on the same grid: the last one shows that the marks
    // set by the one before it are taken back. There 301 and 250 are accepted again, while the
    // emptied weight is refused because an empty text is no decimal number.
    const sCase cases[] = {
        {"as calculated", "300.05", "200", "0.1382", true, {IDP_STATE_OK, IDP_STATE_WARNING, -1}, {"", "geprüft", ""}},
        {"a decimal comma is a number too", "300,05", "200", "0.1382", true, {IDP_STATE_OK, IDP_STATE_WARNING, -1},
         {"", "geprüft", ""}},
        {"rejected values", "abc", "70000", "0.1382", false, {IDP_STATE_ALARM, IDP_STATE_ALARM, -1},
         {"ungültiger Wert – nicht gesendet: keine Dezimalzahl",
          "ungültiger Wert – nicht gesendet: außerhalb -32768 … 32767", ""}},
        {"corrected: comment and icon come back", "301", "250", "", false, {IDP_STATE_OK, IDP_STATE_WARNING, IDP_STATE_ALARM},
         {"", "geprüft", "ungültiger Wert – nicht gesendet: keine Dezimalzahl"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        m_write.SetItemText(1, CGridVectorParam::COLUMN_VALUE, c.pathLength);
        m_write.SetItemText(2, CGridVectorParam::COLUMN_VALUE, c.diameter);
        m_write.SetItemText(3, CGridVectorParam::COLUMN_VALUE, c.weight);
        // One refused row makes the result false, but the check goes on to the end: "abc" and
        // "70000" are both marked in one pass. The "x" of the unknown macro does not count, so the
        // first case is accepted.
        EXPECT_EQ(ValidateWriteValues(m_meter.get(), rows, m_write), c.accepted);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m_write.GetItemImage(i + 1, CGridVectorParam::COLUMN_STATUS), c.icons[i]) << i;
            EXPECT_EQ(m_write.GetItemText(i + 1, CGridVectorParam::COLUMN_COMMENT), c.comments[i]) << i;
        }
        // The unknown macro's value is never looked at.
        EXPECT_EQ(m_write.GetItemText(4, CGridVectorParam::COLUMN_COMMENT), "Makro VektorKorrektur nicht gefunden");
    }
}

// The meter identified anew with another catalogue version after the calculation: the rows
// and every check before a write judge by that version's definitions, as the write does. A
// unit the version changed is refused, a number its type now holds is taken, and a macro it
// does not hold is marked and left out; back on the calculation's version all is as before.
TEST_F(GridVectorParamTest, TheChecksJudgeByTheMetersCatalogueVersionNow)
{
    // 70000 lies above 32767 and is refused until the type is widened below. The comments
    // "geprüft" and "gemessen" show whether the original texts come back.
    const CVectorRows rows = Rows({{"PfadLaenge0", "300.05", "mm", "", "", "", "", "OK", ""},
                                   {"Nennweite", "70000", "mm", "", "", "", "", "WARNING", "geprüft"},
                                   {"W0", "0.1382", "", "", "", "", "", "OK", "gemessen"}});
    m_write.SetRows(m_meter.get(), rows);
    const auto judged = [&](const char* why, bool valid, bool units, const int (&icons)[3],
                            const std::array<const char*, 3>& comments) {
        SCOPED_TRACE(why);
        EXPECT_EQ(ValidateWriteValues(m_meter.get(), rows, m_write), valid);
        CMbId id;
        // The comparison runs after the value check on the same rows, so the icons and comments
        // read below are the outcome of both.
        EXPECT_EQ(CompareWithMeter(m_meter.get(), rows, m_write, id), units);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m_write.GetItemImage(i + 1, CGridVectorParam::COLUMN_STATUS), icons[i]) << i;
            EXPECT_EQ(m_write.GetItemText(i + 1, CGridVectorParam::COLUMN_COMMENT), comments[static_cast<std::size_t>(i)])
                << i;
        }
    };
    judged("the calculation's version", false, true, {IDP_STATE_OK, IDP_STATE_ALARM, IDP_STATE_OK},
           {"", "ungültiger Wert – nicht gesendet: außerhalb -32768 … 32767", "gemessen"});
    {
        // The changes are collected on this version first and take effect with Enter().
        COwnCatalogueVersion version(*MeterCatalogue(), m_meter.get());
        version.Change("PfadLaenge0", [](Cusewert& def) { def.units[0] = QStringLiteral("m"); });
        // With the wider type 70000 is in range, so the same text that was refused before is now
        // accepted.
        version.Change("Nennweite", [](Cusewert& def) {
            def.type = TYPE_LONG;
            def.count = 2;
        });
        version.Drop("W0");
        version.Enter();
        // The grid keeps the definitions it looked up earlier, so it has to be told to look them
        // up again. The values stay as they are.
        m_write.ShowDefinitions(m_meter.get());
        EXPECT_FALSE(m_write.GetDefinition(3));
        EXPECT_EQ(m_write.GetItemText(3, 0), "W0");
        EXPECT_EQ(m_write.GetItemState(3, CGridVectorParam::COLUMN_VALUE), GVIS_READONLY);
        // The values are valid although W0 shows the cross, because a row without a definition is
        // left out. The comparison fails on the first row alone, where the calculation gives mm
        // and the meter now expects m.
        judged("another version", true, false, {IDP_STATE_ALARM, IDP_STATE_WARNING, IDP_STATE_ALARM},
               {"Einheiten sind unterschiedlich (USM [m]  )", "geprüft", "Makro W0 nicht gefunden"});
        // The meter has to be back on its former version before the definitions are looked up
        // again below.
        version.Leave();
    }
    m_write.ShowDefinitions(m_meter.get());
    ASSERT_TRUE(m_write.GetDefinition(3));
    // W0 has its definition again, and with it the value can be edited.
    EXPECT_EQ(m_write.GetItemState(3, CGridVectorParam::COLUMN_VALUE), 0u);
    // The refused unit keeps its mark until the values are calculated again.
    judged("the calculation's version again", false, true, {IDP_STATE_ALARM, IDP_STATE_ALARM, IDP_STATE_OK},
           {"Einheiten sind unterschiedlich (USM [m]  )", "ungültiger Wert – nicht gesendet: außerhalb -32768 … 32767",
            "gemessen"});
}

} // namespace
