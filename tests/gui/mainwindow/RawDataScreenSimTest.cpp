// The raw-data screen's kind and direction against the simulator: a control the user leaves
// as it was writes nothing, though the meter's value changed while it had the focus; one the
// user changed writes what it shows.
#include "FrameTestFixture.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/util/UserLevel.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QTest>

namespace {

class RawDataScreenSimTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        settings.ignoreSerialNumber = true;
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Mitte", 0, 0, false);
        ASSERT_TRUE(WaitUntil([this] {
            m_meter->GetValueStore()->Poll();
            return m_meter->GetVersionNumber() == 150;
        }));
        m_frame = Open(nullptr, m_meter, SCREEN_RAWDATA);
        m_frame->resize(1200, 800);
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        m_raw = static_cast<CScreenRawData*>(m_frame->GetForm()->GetScreen(SCREEN_RAWDATA));
        ASSERT_EQ(m_raw->GetMeter(), m_meter);
        m_defs = CScreenRawData::LookUpDefinitions(m_meter);
        ASSERT_TRUE(m_defs.type && m_defs.subType);
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
        ASSERT_TRUE(m_raw->GetTypeCombo()->isEnabled());
        ASSERT_TRUE(m_raw->GetSubTypeEdit()->isEnabled());
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), m_meter);
    }

    // Polls until the meter's registers hold the kind and direction, and the controls left
    // to the poll show them.
    bool WaitForMeter(int type, int subType)
    {
        return WaitUntil([&] {
            m_meter->GetValueStore()->Poll();
            m_raw->Poll();
            const bool typeShown = m_raw->GetTypeCombo()->hasFocus() || m_raw->GetTypeCombo()->currentIndex() == type;
            const bool subTypeShown = m_raw->GetSubTypeEdit()->hasFocus()
                                   || m_raw->GetSubTypeEdit()->text() == EnumText(m_defs.subType, subType);
            return Register(m_defs.type) == type && Register(m_defs.subType) == subType && typeShown && subTypeShown;
        });
    }

    QString EnumText(const Cusewert* def, int index) const { return def->GetEnumTexts(m_meter).value(index); }
    int Register(const Cusewert* def)
    {
        return m_sim.Command(QStringLiteral("get 1 %1").arg(def->reg)).section(u' ', 1).toInt();
    }
    void Set(const Cusewert* def, int value)
    {
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(def->reg).arg(value)), "ok");
    }
    int Writes() { return m_sim.Command("writes").section(u' ', 1).toInt(); }

    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
    CMainFrame* m_frame = nullptr;
    CScreenRawData* m_raw = nullptr;
    CScreenRawData::sDefinitions m_defs;
};

// A click into each control and out again, while another master changes the meter's value:
// the meter keeps the other master's value. A control the user changes writes its text.
TEST_F(RawDataScreenSimTest, AControlLeftAsItWasWritesNothingAndAChangedOneWritesWhatItShows)
{
    CSparkColorCombo* type = m_raw->GetTypeCombo();
    CSparkColorEdit* subType = m_raw->GetSubTypeEdit();
    QWidget* elsewhere = m_raw->GetSelector();
    Set(m_defs.type, 0);
    Set(m_defs.subType, 0);
    ASSERT_TRUE(WaitForMeter(0, 0));
    const int writes = Writes();

    // The other master changes both values; the control without the focus shows its new one
    // once the screen has read them.
    QWidget* const controls[] = {type, subType};
    for (int value = 1; value <= 2; ++value) {
        QWidget* control = controls[value - 1];
        SCOPED_TRACE(control == type ? "kind" : "direction");
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        Set(m_defs.type, value);
        Set(m_defs.subType, value);
        ASSERT_TRUE(WaitForMeter(value, value));
        elsewhere->setFocus();
        ASSERT_FALSE(control->hasFocus());
        QCoreApplication::processEvents();
        EXPECT_EQ(Writes(), writes);
        EXPECT_EQ(Register(m_defs.type), value);
        EXPECT_EQ(Register(m_defs.subType), value);
        // Left, the control shows the other master's value.
        EXPECT_TRUE(WaitForMeter(value, value));
    }

    // Changed by the user: written as shown.
    type->setFocus();
    type->setCurrentIndex(0);
    elsewhere->setFocus();
    EXPECT_TRUE(WaitUntil([&] { return Register(m_defs.type) == 0; }));
    subType->setFocus();
    subType->selectAll();
    QTest::keyClicks(subType, EnumText(m_defs.subType, 0));
    elsewhere->setFocus();
    EXPECT_TRUE(WaitUntil([&] { return Register(m_defs.subType) == 0; }));
    EXPECT_EQ(Writes(), writes + 2);
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
}

} // namespace
