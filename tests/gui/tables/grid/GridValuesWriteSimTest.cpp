// Values typed into the grid while the link is down, and texts, whole numbers and dates the
// meter cannot hold: the user is told which value was not written and why, and the meter
// history keeps only what the meter acknowledged.
#include "GridSimTestSupport.h"
#include "core/meter/modbus/ModbusMaster.h"

#include <memory>

namespace {

class GridValuesWriteSimTest : public GridSimTest
{
protected:
    void SetUp() override
    {
        GridSimTest::SetUp();
        if (HasFatalFailure())
            return;
        m_list = Selected({"VwUg", "Messstelle"});
        m_grid = std::make_unique<CGridValues>();
        m_grid->SetValueList(m_meter, &m_list);
        m_grid->show();
        theApp.SetUser(2, {});
        m_grid->UpdateWriteAccess();
    }

    void TearDown() override
    {
        m_grid.reset();
        GridSimTest::TearDown();
    }

    // Ticks until the cell shows the text.
    bool WaitForCell(int row, const QString& text)
    {
        return WaitUntil([&] {
            m_grid->Tick();
            return m_grid->GetItemText(row, VGC_VALUE) == text;
        });
    }

    sValueList m_list;
    std::unique_ptr<CGridValues> m_grid;
};

TEST_F(GridValuesWriteSimTest, AValueTypedWithTheLinkClosedIsNamedAndNotRecorded)
{
    const int row = RowOf(*m_grid, "VwUg");
    ASSERT_TRUE(WaitForCell(row, "0,300"));
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return !m_meter->GetMaster()->IsTcpReady(); }));
    ASSERT_TRUE(WaitForCell(row, "???"));
    const QByteArray history = History();
    ASSERT_TRUE(TypeInto(*m_grid, row, "0,35"));
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.texts.isEmpty(); }));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts.first(),
              QString::fromUtf8("Der USM M1 hat diese Werte nicht übernommen oder nicht bestätigt:\n"
                                "Schleichmengengrenze (VwUg): neuer Wert 0,35 – keine Verbindung zum USM, nicht gesendet"));
    EXPECT_EQ(History(), history);

    // The meter kept its value; with the link up the same write is one history line.
    ASSERT_EQ(m_sim.Command("open"), "ok");
    ASSERT_TRUE(WaitForCell(row, "0,300"));
    ASSERT_TRUE(TypeInto(*m_grid, row, "0,35"));
    ASSERT_TRUE(WaitUntil([&] { return History().size() > history.size(); }));
    const QString added = QString::fromUtf8(History().mid(history.size()));
    EXPECT_EQ(added.count(u'\n'), history.isEmpty() ? 2 : 1) << added.toStdString();
    EXPECT_TRUE(added.endsWith("Schleichmengengrenze (VwUg): alter Wert: 0.300 neuer Wert: 0.35\n")) << added.toStdString();
    EXPECT_TRUE(WaitForCell(row, "0,350"));
    EXPECT_EQ(m_boxes.texts.size(), 1);
}

TEST_F(GridValuesWriteSimTest, ATextTheMeterCannotHoldIsNotSentAndTheCellShowsTheMetersText)
{
    const int row = RowOf(*m_grid, "Messstelle");
    ASSERT_TRUE(WaitUntil([&] {
        m_grid->Tick();
        return m_grid->GetItemText(row, VGC_VALUE) != "???";
    }));
    const QString held = m_grid->GetItemText(row, VGC_VALUE);
    const QByteArray history = History();
    const int writes = Writes();
    ASSERT_TRUE(TypeInto(*m_grid, row, QString::fromUtf8("Łęczyca Ż2")));
    EXPECT_EQ(m_grid->GetItemText(row, VGC_VALUE), held);
    ASSERT_TRUE(WaitUntil([this] { return !m_boxes.texts.isEmpty(); }));
    EXPECT_TRUE(m_boxes.texts.first().endsWith(
        QString::fromUtf8("Messstellenname (Messstelle): neuer Wert Łęczyca Ż2 – nicht gesendet: der USM kann diesen "
                          "Text nicht so speichern, er hielte „??czyca ?2“")))
        << m_boxes.texts.first().toStdString();
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(History(), history);

    // What the code page holds goes in, and the history holds what the meter holds.
    ASSERT_TRUE(TypeInto(*m_grid, row, "Leczyca Z2"));
    ASSERT_TRUE(WaitForCell(row, "Leczyca Z2"));
    ASSERT_TRUE(WaitUntil([&] { return History().size() > history.size(); }));
    EXPECT_TRUE(QString::fromUtf8(History()).endsWith("(Messstelle): alter Wert: " + held + " neuer Wert: Leczyca Z2\n"));
    EXPECT_EQ(m_boxes.texts.size(), 1);
}

// A whole number beyond its register, a date beyond the meter's clock and a number that is no
// whole one: each named in the box with its reason, nothing sent, the meter's value back in
// the cell. A date past 2038 is written and shown as typed, not read back as a signed count.
TEST_F(GridValuesWriteSimTest, AWholeNumberOrDateTheMeterCannotHoldIsNamedWithItsReason)
{
    m_list = Selected({"Nennweite", "MesswerkNr", "Uhrzeit"});
    m_grid->SetValueList(m_meter, &m_list);
    m_grid->UpdateWriteAccess();
    const int clock = RowOf(*m_grid, "Uhrzeit");
    ASSERT_TRUE(WaitForCell(RowOf(*m_grid, "Nennweite"), "200"));
    ASSERT_TRUE(WaitForCell(RowOf(*m_grid, "MesswerkNr"), "12345678"));
    const struct
    {
        const char* macro;
        const char* typed;
        const char* named; // in the box's line
    } cases[] = {
        {"Nennweite", "70000", "Nennweite (Nennweite): neuer Wert 70000 – nicht gesendet: außerhalb -32768 … 32767"},
        {"Nennweite", "1,5", "neuer Wert 1,5 – nicht gesendet: keine ganze Zahl (der USM hält -32768 … 32767)"},
        {"MesswerkNr", "-1", "Messwerknummer (MesswerkNr): neuer Wert -1 – nicht gesendet: außerhalb 0 … 4294967295"},
        {"Uhrzeit", "1.1.1899 0:00:00",
         "neuer Wert 1.1.1899 0:00:00 – nicht gesendet: ein Datum, das der USM nicht speichern kann "
         "(01.01.1970 00:00:00 … 07.02.2106 06:28:15)"},
        {"Uhrzeit", "01.01.2200 00:00:00", "neuer Wert 01.01.2200 00:00:00 – nicht gesendet: ein Datum, das der USM"},
    };
    const QByteArray history = History();
    const int writes = Writes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = RowOf(*m_grid, c.macro);
        const qsizetype boxes = m_boxes.texts.size();
        ASSERT_TRUE(TypeInto(*m_grid, row, QString::fromUtf8(c.typed)));
        ASSERT_TRUE(WaitUntil([&] { return m_boxes.texts.size() > boxes; }));
        EXPECT_TRUE(m_boxes.texts.last().contains(QString::fromUtf8(c.named))) << m_boxes.texts.last().toStdString();
        EXPECT_NE(m_grid->GetItemText(row, VGC_VALUE), QString::fromUtf8(c.typed));
    }
    // A cell emptied holds nothing to write: nothing is said, the meter's value comes back.
    const qsizetype boxes = m_boxes.texts.size();
    ASSERT_TRUE(TypeInto(*m_grid, RowOf(*m_grid, "Nennweite"), ""));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts.size(), boxes) << m_boxes.texts.last().toStdString();
    EXPECT_EQ(m_grid->GetItemText(RowOf(*m_grid, "Nennweite"), VGC_VALUE), "200");
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(History(), history);
    EXPECT_EQ(m_sim.Command("get 1 100"), "value 24910");
    EXPECT_EQ(m_sim.Command("get 1 252"), "value 200");

    ASSERT_TRUE(TypeInto(*m_grid, clock, "01.01.2040 00:00:00"));
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 220") == "value 32384"; }));
    EXPECT_EQ(m_sim.Command("get 1 221"), "value 33706");
    EXPECT_TRUE(WaitForCell(clock, "01.01.2040 00:00:00"));
    ASSERT_TRUE(WaitUntil([&] { return History().size() > history.size(); }));
    EXPECT_TRUE(History().endsWith("neuer Wert: 01.01.2040 00:00:00\n")) << History().constData();
}

} // namespace
