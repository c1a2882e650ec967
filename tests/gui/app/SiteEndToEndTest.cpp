// A whole start against two simulated meters: a site file with a TCP meter and an RTU meter
// (through a pseudo-terminal) loads, both are identified and sampled by the application's
// tick, derive their values, report their errors and write their reference snapshots.
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/WriteValue.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBox.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/CloseMainFrames.h"
#include "support/IsolatedSettings.h"
#include "support/MessageBoxCapture.h"
#include "support/TimeBound.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString MAP = QStringLiteral(QV_VALUES_FIXTURES "/usm150.map");

class SiteEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IsolateSettings(Path("config"), Path("system"));
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval").setValue("settings/Sprache", 0);
        QSettings(Path("config/Xov/quorvalent.conf"), QSettings::IniFormat).setValue("Settings/DefaultSite", "Werk");
        theApp.SetPaths({QCoreApplication::applicationDirPath(), Path("appdata"), Path("docs")});
        theApp.SetFirstSampleLimitMs(0);
        m_previousModal = SetModalResponder([](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        });
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));
    }

    void TearDown() override
    {
        if (m_running) {
            CloseMainFrames();
            theApp.ExitInstance();
        }
        Clock::Release();
        SetModalResponder(m_previousModal);
    }

    QString Path(const QString& name) const { return m_dir.path() + '/' + name; }

    void WriteSite(const QByteArray& xml)
    {
        QDir().mkpath(Path("appdata/Quorvalent"));
        QFile file(Path("appdata/Quorvalent/Werk.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    // One tick a second until every meter samples with fresh registrations.
    bool WaitAllSampling()
    {
        return WaitUntil(
            [] {
                Clock::Advance(1000);
                theApp.AppTimerProc();
                for (CUSM* meter : theApp.GetMeters()) {
                    CUsmValueStore* store = meter->GetValueStore();
                    if (store->GetState() != CUsmValueStore::STATE_SAMPLING || !store->Registrations().IsUpdated()
                        || !meter->IsDataValid())
                        return false;
                }
                return true;
            });
    }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
    bool m_running = false;
    ModalResponder m_previousModal;
};

TEST_F(SiteEndToEndTest, TcpAndRtuMetersOfASiteAreIdentifiedSampledAndWrittenTo)
{
    QV_REQUIRE_PEER(HaveProgram("socat"), "socat");
    CSimPeer tcpSim, rtuSim;
    CPtyPair pty;
    ASSERT_TRUE(tcpSim.Start({"--map", MAP, "--tcp", "0"}));
    ASSERT_TRUE(pty.Start());
    ASSERT_TRUE(rtuSim.Start({"--map", MAP, "--rtu", pty.First(), "--baud", "38400"}));
    WriteSite("<site client=\"Stadtwerke\" location=\"Nord\" country=\"DE\" image_for_reports=\"\"><usms>"
              "<usm><name>Ost</name><mbisip>1</mbisip><ipadresse>127.0.0.1</ipadresse><ipport>"
              + QByteArray::number(tcpSim.Port())
              + "</ipport></usm><usm><name>West</name><mbisip>0</mbisip><comport>" + pty.Second().toUtf8()
              + "</comport></usm></usms></site>");

    m_running = true;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(theApp.GetMeters().size(), 2u);
    // The test's clock drives the links' time-outs too: the seconds it lets pass must not
    // cut a reply short.
    sMbTimeouts patient;
    patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 3600 * 1000;
    for (CUSM* meter : theApp.GetMeters())
        meter->GetMaster()->SetTimeouts(patient);
    ASSERT_TRUE(WaitAllSampling());

    // Twenty-one more seconds fill the turbulence window of both.
    for (int i = 0; i < 21; ++i) {
        Clock::Advance(1000);
        theApp.AppTimerProc();
    }
    for (CUSM* meter : theApp.GetMeters()) {
        SCOPED_TRACE(meter->GetName().toStdString());
        EXPECT_EQ(meter->GetVersionNumber(), 150);
        EXPECT_EQ(meter->GetSerialNumber(), 4711u);
        EXPECT_NEAR(meter->GetValue(SLOT_VE0), 11.0, 1e-5);
        EXPECT_NEAR(meter->GetValue(SLOT_VRATIO_13), 11.0 / 12, 1e-5);
        EXPECT_NEAR(meter->GetValue(SLOT_SWIRLAVERAGE), 4.0, 1e-5);
        EXPECT_EQ(meter->GetValue(SLOT_TURBULENZ0), 0.0);
        int position = 0;
        QString text;
        bool warning = false;
        int path = 0;
        ASSERT_TRUE(meter->NextActiveErrorText(&position, &text, &warning, &path));
        EXPECT_EQ(text, "Pfad 1.2: Signal gestört");
        EXPECT_EQ(path, 0x80);
        QFile refs(Path("appdata/Quorvalent/" + meter->GetName() + ".ref.csv"));
        ASSERT_TRUE(refs.open(QIODevice::ReadOnly));
        EXPECT_EQ(refs.readAll().count("\r\n2026-12-14 "), 1);
    }

    // A value written through WriteText reaches the RTU meter with function code 16 and the
    // meter history.
    CUSM* west = theApp.FindUsm("West");
    ASSERT_TRUE(west);
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    ASSERT_TRUE(WriteText(west->GetValueDefinition(SLOT_VWUG), west, "0,5", &west->GetValueStore()->Registrations(),
                          true, false, nullptr));
    EXPECT_TRUE(WaitUntil([&] { return rtuSim.Command("get 1 1007") == "value 16128"; }));
    // The line follows the meter's answer.
    QString text;
    EXPECT_TRUE(WaitUntil([&] {
        QFile history(Path("appdata/Quorvalent/wynhist.csv"));
        text = history.open(QIODevice::ReadOnly) ? QString::fromUtf8(history.readAll()) : QString();
        return text.contains(";West;Xov Konfigurator;");
    }));
    theApp.SetUser(USER_LEVEL_MONITOR, {});
    EXPECT_TRUE(text.contains(";West;Xov Konfigurator;")) << text.toStdString();
    EXPECT_TRUE(text.contains("alter Wert: ")) << text.toStdString();
    EXPECT_TRUE(text.contains(" neuer Wert: 0.5\n")) << text.toStdString();

    // The site file now carries the serial numbers read.
    QFile site(Path("appdata/Quorvalent/Werk.xml"));
    ASSERT_TRUE(site.open(QIODevice::ReadOnly));
    const QByteArray xml = site.readAll();
    EXPECT_EQ(xml.count("<messwerknr>4711</messwerknr>"), 2);
    EXPECT_TRUE(xml.contains("client=\"Stadtwerke\""));
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
}

TEST_F(SiteEndToEndTest, TheStartWaitsForFirstSamplesOnlyAsLongAsTheyTake)
{
    CSimPeer sim;
    ASSERT_TRUE(sim.Start({"--map", MAP, "--tcp", "0"}));
    WriteSite("<site><usms><usm><name>Ost</name><mbisip>1</mbisip><ipadresse>127.0.0.1</ipadresse><ipport>"
              + QByteArray::number(sim.Port()) + "</ipport></usm></usms></site>");
    // A limit no busy machine reaches: the start must end when the values are there, not at
    // the limit, which the program's own second would hide.
    theApp.SetFirstSampleLimitMs(TEST_WAIT_MS);
    // While the start waits, this watches for the moment the meter's values are there (the
    // identified meter's registrations all read) and for how long the start still waits
    // after it: it should look again soon, not at the next step of a coarse wait. The start
    // looks between two of its waits, where no watch runs: values that come after the last
    // watch of a wait are taken at once, and no watch sees them there before the first sample.
    QElapsedTimer clock;
    clock.start();
    qint64 dataThere = -1, stillWaiting = -1;
    bool watchedWaiting = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (theApp.GetMeters().empty())
            return;
        CUsmValueStore* store = theApp.GetMeters()[0]->GetValueStore();
        if (store->IsFirstSampleTaken())
            return;
        watchedWaiting = true;
        if (dataThere < 0 && store->GetState() == CUsmValueStore::STATE_SAMPLING && store->Registrations().IsUpdated())
            dataThere = clock.elapsed();
        if (dataThere >= 0)
            stillWaiting = clock.elapsed();
    });
    watch.start(1);
    m_running = true;
    ASSERT_TRUE(theApp.InitInstance());
    ASSERT_EQ(theApp.GetMeters().size(), 1u);
    EXPECT_TRUE(theApp.GetMeters()[0]->GetValueStore()->IsFirstSampleTaken());
    ASSERT_TRUE(watchedWaiting) << "no watch ran while the start waited";
    // Values that no watch saw there before the first sample were taken at once.
    if (dataThere >= 0) {
        EXPECT_LT(stillWaiting - dataThere, TimeBoundMs(50)) << "data there at " << dataThere << " ms, still waiting at " << stillWaiting;
    }
}

} // namespace
