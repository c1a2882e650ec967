// The status-bit window against the simulator: the words of a meter, one or one column per
// path, colours and counters of set bits, a meter change that keeps the word, a meter that
// leaves the site (the window closes), and the window's element of the window configuration.
#include "core/meter/catalogue/BitNames.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/util/Xml.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/tables/statusbits/GridUsmStatusBits.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/UsmCombo.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"

namespace {

constexpr COLORREF SET_ALARM = 0x0000FF, CLEAR_ALARM = 0xB4B4FF, SET_PLAIN = 0x00BD84, CLEAR_PLAIN = 0x84BDAC;

class StatusBitsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0",
                                 "--threepath", "2"}));
        m_six = AddMeter("Sechs", 1, "11111100");
        m_three = AddMeter("Drei", 2, "11100000");
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        MeterTest::TearDown();
    }

    CUSM* AddMeter(const QString& name, int unit, const QString& mask)
    {
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        settings.unit = static_cast<std::uint8_t>(unit);
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, name, 0, 0, false);
        EXPECT_TRUE(WaitUntil([meter, mask] {
            meter->GetValueStore()->Poll();
            return meter->GetVersionNumber() == 150 && meter->GetPathMask() == mask;
        }, TEST_WAIT_MS));
        return meter;
    }

    // The window on the meter showing the word whose title starts so.
    static void ChooseWord(CDlgUsmStatusBits& window, const QString& title)
    {
        CSparkColorCombo* words = window.GetWordCombo();
        const int index = words->findText(title, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << title.toStdString();
        words->setCurrentIndex(index);
        emit words->activated(index);
    }

    CSimPeer m_sim;
    CUSM* m_six = nullptr;
    CUSM* m_three = nullptr;
};

TEST_F(StatusBitsTest, PerPathWordsGetAColumnPerPathAndCountTheSecondsABitIsSet)
{
    CDlgUsmStatusBits window(nullptr, m_six);
    ASSERT_TRUE(window.Create());
    window.show();
    CGridUsmStatusBits* grid = window.GetGrid();
    EXPECT_EQ(window.windowTitle(), "USM Status Bits");
    ASSERT_GE(window.GetWordCombo()->count(), 2);
    // Room for the widest name and every path column.
    EXPECT_GE(grid->height(), 510);

    // The status word: one value column, no merged heading.
    ChooseWord(window, "Statuswort");
    EXPECT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->GetRowCount(), 17);
    EXPECT_EQ(grid->GetItemText(12, 0), "11");
    EXPECT_EQ(grid->GetItemText(12, 2), "Fehler");
    EXPECT_EQ(grid->GetItemText(0, 2), "Beschreibung");
    EXPECT_EQ(grid->GetHeadingSpan(0, 1), qMakePair(1, 1));

    // The path status: six value columns under one heading.
    ChooseWord(window, "Status Pfad");
    ASSERT_EQ(grid->GetColumnCount(), 8);
    EXPECT_EQ(grid->GetItemText(0, 1), "Pfad 1..6");
    EXPECT_EQ(grid->GetHeadingSpan(0, 3), qMakePair(1, 6));
    EXPECT_EQ(grid->GetItemText(1, 7), "Kein Signal");
    EXPECT_EQ(grid->GetColumnWidth(1), grid->GetRowHeight(1));

    // The alarm takes path 2's signal: bit 0 (an alarm bit) and bit 4 set in its column.
    EXPECT_EQ(m_sim.Command("alarm on 1"), "ok");
    // Each path's column fills when its own value was read: wait for path 1's as well.
    ASSERT_TRUE(WaitUntil([grid] {
        grid->Refresh();
        return grid->GetItemBkColour(1, 2) == SET_ALARM && grid->GetItemBkColour(1, 1) == CLEAR_ALARM;
    }, TEST_WAIT_MS));
    const int before = grid->GetCounter(0, 1);
    ASSERT_GE(before, 1);
    for (int second = 0; second < 4; ++second)
        grid->Refresh();
    EXPECT_EQ(grid->GetCounter(0, 1), before + 4);
    EXPECT_EQ(grid->GetItemText(1, 2), QString::number(before + 4));
    EXPECT_EQ(grid->GetItemBkColour(5, 2), SET_PLAIN);
    EXPECT_EQ(grid->GetItemBkColour(1, 1), CLEAR_ALARM);
    EXPECT_EQ(grid->GetItemText(1, 1), "0");
    EXPECT_EQ(grid->GetItemBkColour(2, 1), CLEAR_PLAIN);
    // Bits without a name stay empty.
    EXPECT_EQ(grid->GetItemText(8, 2), "");

    // Back to normal: the count stays, the colour follows the bit.
    EXPECT_EQ(m_sim.Command("alarm off"), "ok");
    ASSERT_TRUE(WaitUntil([grid] {
        grid->Refresh();
        return grid->GetItemBkColour(1, 2) == CLEAR_ALARM;
    }, TEST_WAIT_MS));
    const int after = grid->GetCounter(0, 1);
    grid->Refresh();
    EXPECT_EQ(grid->GetCounter(0, 1), after);
    EXPECT_GE(after, before + 4);
}

TEST_F(StatusBitsTest, AnotherMeterKeepsTheWordAndARemovedMeterClosesTheWindow)
{
    CDlgUsmStatusBits window(nullptr, m_six);
    // In the list the menu puts it in, where it hears of meters leaving.
    theApp.AddStatusBitWindow(&window);
    ASSERT_TRUE(window.Create());
    ChooseWord(window, "Status Pfad");
    const CBitNames* set = window.GetSelectedSet();
    ASSERT_NE(set, nullptr);

    // The three-path meter: the same word; columns of its missing paths stay empty.
    CUsmCombo* meters = window.GetMeterCombo();
    meters->SelectUsm(m_three);
    emit meters->activated(meters->currentIndex());
    EXPECT_EQ(window.GetMeter(), m_three);
    EXPECT_EQ(window.GetSelectedSet(), set);
    CGridUsmStatusBits* grid = window.GetGrid();
    EXPECT_EQ(grid->GetColumnCount(), 8);
    ASSERT_TRUE(WaitUntil([grid] {
        grid->Refresh();
        return grid->GetItemText(1, 1) != "";
    }, TEST_WAIT_MS));
    EXPECT_EQ(grid->GetItemText(1, 4), "");
    EXPECT_EQ(grid->GetItemBkColour(1, 4), CLR_DEFAULT);

    // The meter shown leaves the site: the window closes rather than show another one, and
    // the user hears of it.
    window.show();
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), m_three);
    EXPECT_EQ(window.GetMeter(), nullptr);
    EXPECT_EQ(grid->GetMeter(), nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_boxes.texts.value(0), "Der USM „Drei“ wurde aus der Anlage gelöscht.\n\n"
                                      "Diese Fenster arbeiteten mit ihm und wurden geschlossen:\n"
                                          + window.windowTitle());
    grid->Refresh();
}

TEST_F(StatusBitsTest, TheWindowConfigurationKeepsMeterWordAndPlace)
{
    auto* window = new CDlgUsmStatusBits(nullptr, m_three);
    window->Create();
    ChooseWord(*window, "Status Pfad");
    const XmlNodeOwner element(XmlNewElement("dlgusmstatusbits"));
    window->WriteXml(element.get());
    window->close();
    QString text;
    EXPECT_TRUE(XmlGetChildText(element.get(), "usm", text));
    EXPECT_EQ(text, "Drei");
    EXPECT_TRUE(XmlGetChildText(element.get(), "macro", text));
    EXPECT_EQ(text, "PathStat0");
    EXPECT_TRUE(XmlFindChild(element.get(), "left"));

    CDlgUsmStatusBits* again = CDlgUsmStatusBits::CreateFromXml(element.get());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->GetMeter(), m_three);
    EXPECT_EQ(again->GetSelectedSet()->macro, "PathStat0");
    again->close();

    // A meter the site does not have, or no word: no window.
    const XmlNodeOwner unknown(XmlNewElement("dlgusmstatusbits"));
    XmlAddChildText(unknown.get(), "usm", u"West");
    XmlAddChildText(unknown.get(), "macro", u"PathStat0");
    EXPECT_EQ(CDlgUsmStatusBits::CreateFromXml(unknown.get()), nullptr);
    const XmlNodeOwner wordless(XmlNewElement("dlgusmstatusbits"));
    XmlAddChildText(wordless.get(), "usm", u"Drei");
    EXPECT_EQ(CDlgUsmStatusBits::CreateFromXml(wordless.get()), nullptr);
}

} // namespace
