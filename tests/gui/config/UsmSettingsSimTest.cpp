// The meter settings against the simulator: the link state of the connection page and the
// question about a changed serial number, asked by the application's own dialog.
#include "UsmSettingsTestSupport.h"
#include "core/inspection/InspectionSettings.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/ui/controls/SparkButton.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/TimeBound.h"

#include <QFile>
#include <QElapsedTimer>
#include <QRadioButton>

namespace {

constexpr std::uint32_t SIM_SERIAL = 12345678; // the simulator's unit 1

class UsmSettingsSimTest : public UsmSettingsTest
{
protected:
    void SetUp() override
    {
        UsmSettingsTest::SetUp();
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
    }

    void TearDown() override
    {
        Clock::Release();
        UsmSettingsTest::TearDown();
    }

    CUSM* Connect(const sMbTimeouts& timeouts)
    {
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), Tcp(m_sim.Port()), "M1", 0, 0, true);
        meter->GetMaster()->SetTimeouts(timeouts);
        return meter;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CSimPeer m_sim;
};

TEST_F(UsmSettingsSimTest, LinkStateFollowsTheMeter)
{
    CUSM* meter = Connect(TestTimeouts());
    auto dialog = Open(meter);
    CDlgUsmSettingsModbus* page = dialog->Tab()->ModbusPage();
    dialog->show();
    ASSERT_TRUE(WaitUntil([&] { return page->GetLinkState() == 1; }));
    EXPECT_EQ(page->GetLinkText(), "Modbus OK");
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    // The meter's time-out (400 ms here) and a turn of the page's timer, with room for a
    // busy machine.
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(WaitUntil([&] { return page->GetLinkState() == 0; }));
    EXPECT_LT(waited.elapsed(), TimeBoundMs(3000));
    EXPECT_EQ(page->GetLinkText(), "Modbus Fehler");
    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return page->GetLinkState() == 1; }));
    // A row not created yet has no link.
    dialog->OnAdd();
    ASSERT_TRUE(WaitUntil([&] { return page->GetLinkState() == -1; }));
    EXPECT_EQ(page->GetLinkText(), "");
    dialog->reject();
}

TEST_F(UsmSettingsSimTest, AChangedSerialNumberAsksTheDialog)
{
    // The test's clock drives the samples: the links wait as long as they must.
    sMbTimeouts patient;
    patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 3600 * 1000;
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    CUSM* meter = Connect(patient);
    CUsmValueStore& store = *meter->GetValueStore();
    ASSERT_TRUE(WaitUntil([&] {
        store.Poll();
        return store.GetState() == CUsmValueStore::STATE_SAMPLING && store.Registrations().IsUpdated();
    }));
    // One second after another until the meter holds the number the simulator gives.
    const auto sampleUntil = [&](const std::function<bool()>& condition) {
        return WaitUntil([&] {
            Clock::Advance(1000);
            store.Poll();
            QCoreApplication::processEvents();
            return condition();
        });
    };
    ASSERT_TRUE(sampleUntil([&] { return meter->GetSerialNumber() == SIM_SERIAL; }));
    EXPECT_EQ(meter->GetSerialState(), SERIAL_CONFIRMED);

    // The meter's inspection settings, saved for its number.
    CInspectionSettings saved(meter);
    saved.pressure = 33;
    ASSERT_TRUE(saved.Save());
    ASSERT_TRUE(Bytes(saved.GetFilePath()).contains("<isp messwerknr=\"12345678\">"));

    // Accepted: the new number is stored and the reference database starts again.
    QString message;
    bool okAtFirst = true;
    int choice = CDlgMesswerkNrUnexpected::CHOICE_EXCHANGED;
    onModal = [&](QDialog& modal) {
        auto* question = qobject_cast<CDlgMesswerkNrUnexpected*>(&modal);
        EXPECT_NE(question, nullptr);
        message = question->GetMessage();
        okAtFirst = question->OkButton()->isEnabled();
        (choice == CDlgMesswerkNrUnexpected::CHOICE_EXCHANGED ? question->AcceptButton() : question->RefuseButton())
            ->click();
        question->OkButton()->click();
        return question->result();
    };
    ASSERT_EQ(m_sim.Command("serial 1 87654321"), "ok");
    ASSERT_TRUE(sampleUntil([&] { return m_modals.contains("CDlgMesswerkNrUnexpected"); }));
    EXPECT_EQ(message, "Der USM mit der IP-Adresse 127.0.0.1 hat eine unerwartete Messwerknummer.\n"
                       "erwartet:\t\t 12345678\nausgelesen:\t\t 87654321");
    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(meter->GetSerialNumber(), 87654321u);
    EXPECT_EQ(meter->GetSerialState(), SERIAL_CONFIRMED);
    EXPECT_TRUE(Bytes(meter->GetRefValues()->GetFilePath()).contains("MesswerkNr 87654321"));
    // The inspection settings go on as the meter's under its new number.
    EXPECT_TRUE(Bytes(saved.GetFilePath()).contains("<isp messwerknr=\"87654321\">")) << Bytes(saved.GetFilePath()).toStdString();
    CInspectionSettings after(meter);
    after.Load();
    EXPECT_FALSE(after.GetOtherMetersNumber());
    EXPECT_EQ(after.pressure, 33);
    EXPECT_TRUE(Bytes(theApp.GetSiteFilePath()).contains("<messwerknr>87654321</messwerknr>"));

    // Refused: the number stays, the reference database is not used until it returns.
    m_modals.clear();
    choice = CDlgMesswerkNrUnexpected::CHOICE_REFUSED;
    ASSERT_EQ(m_sim.Command("serial 1 11111111"), "ok");
    ASSERT_TRUE(sampleUntil([&] { return m_modals.contains("CDlgMesswerkNrUnexpected"); }));
    EXPECT_EQ(meter->GetSerialNumber(), 87654321u);
    EXPECT_EQ(meter->GetSerialState(), SERIAL_MISMATCH);
    EXPECT_TRUE(Bytes(theApp.GetSiteFilePath()).contains("<state_messwerknr>2</state_messwerknr>"));
    m_boxes.texts.clear();
    ASSERT_EQ(m_sim.Command("serial 1 87654321"), "ok");
    ASSERT_TRUE(sampleUntil([&] { return !m_boxes.texts.isEmpty(); }));
    EXPECT_EQ(m_boxes.texts, QStringList{"USM M1:\nDie Messwerknummer ist jetzt richtig"});
    EXPECT_EQ(meter->GetSerialState(), SERIAL_CONFIRMED);
}

} // namespace
