// A meter that stops answering, over TCP and over a serial line, silent (the simulator's
// "noreply") or gone (its process killed, the line left in place): the values grid, its CSV
// recording and the value server show "???" as soon as the status strip turns grey, and no
// recording line after that repeats the last value.
#include "GridTestSupport.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "ValueServerClient.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/values/UsmValueStore.h"
#include "support/ExpertPass.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>

namespace {

constexpr const char* ITEM = "VolumenStrom:W";
// The simulator's flow as the grid and the value server show it in German.
constexpr const char* FLOW = "1250,000";
// How often the test looks, as the application's tick and the grid's timer do, only faster.
constexpr int LOOK_MS = 100;
// How long the values are watched after the strip turned grey.
constexpr int WATCH_MS = 3000;

struct sStop
{
    const char* name;
    bool rtu;
    bool killed;
};

class StoppedMeterSimTest : public GridTest, public ::testing::WithParamInterface<sStop>
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        sUsmSettings settings;
        if (GetParam().rtu) {
            QV_REQUIRE_PEER(HaveProgram(QStringLiteral("socat")), "socat");
            ASSERT_TRUE(m_ptys.Start());
            ASSERT_TRUE(m_sim.Start({"--map", QV_FIXED_MAP, "--rtu", m_ptys.First()}));
            settings.useTcp = false;
            settings.comPort = m_ptys.Second();
        } else {
            ASSERT_TRUE(m_sim.Start({"--map", QV_FIXED_MAP, "--tcp", "0"}));
            settings.ipAddress = "127.0.0.1";
            settings.tcpPort = m_sim.Port();
        }
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "M1", 0, 0, false);
        ASSERT_TRUE(WaitUntil([this] { return !Grey(); }));
        CDDEServer::SetServerName(QStringLiteral("quorval-stopped-%1").arg(QCoreApplication::applicationPid()));
        ASSERT_EQ(m_server.Start(), 0);
        ASSERT_TRUE(m_client.Connect());
    }

    void TearDown() override
    {
        m_server.Stop();
        GridTest::TearDown();
    }

    // The status strip as the application's tick leaves it: grey while the value store's
    // last sample found no data of the meter.
    bool Grey()
    {
        CUsmValueStore* store = m_meter->GetValueStore();
        store->Poll();
        return !store->IsFirstSampleTaken() || store->IsLiveLinkFailed();
    }

    void StopMeter()
    {
        if (GetParam().killed)
            ASSERT_EQ(kill(m_sim.Pid(), SIGKILL), 0);
        else
            ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    }

    CPtyPair m_ptys;
    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
    CDDEServer m_server;
    CValueServerClient m_client;
};

TEST_P(StoppedMeterSimTest, GridCsvLineAndValueServerShowUnknownWithTheGreyStrip)
{
    CGridValues grid;
    const sValueList list = Selected({"VolumenStrom", "Cm"});
    grid.SetValueList(m_meter, &list);
    const int row = RowOf(grid, "VolumenStrom");
    ASSERT_GT(row, 0);
    ASSERT_TRUE(WaitUntil([&] {
        grid.Tick();
        return grid.GetItemText(row, VGC_VALUE) == FLOW && grid.GetItemText(RowOf(grid, "Cm"), VGC_VALUE) != "???";
    }));
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.csv");
    ASSERT_TRUE(grid.StartRecordingTo(path, 1));
    ASSERT_EQ(m_client.Ask(QStringLiteral("ADVISE\tvalue\t") + ITEM), QStringLiteral("ACK\tADVISE\t") + ITEM);
    ASSERT_TRUE(WaitUntil([&] {
        m_server.OnTimer();
        m_client.Ask(QStringLiteral("REQUEST\tvalue\t") + ITEM);
        return m_client.advised.contains(FLOW);
    }));

    StopMeter();
    QElapsedTimer sinceStop;
    sinceStop.start();
    qint64 greyMs = -1, gridMs = -1, serverMs = -1, lastTick = -LOOK_MS;
    qint64 bytesBeforeGrey = 0;
    QStringList shownAfterGrey;
    ASSERT_TRUE(WaitUntil([&] {
        const qint64 now = sinceStop.elapsed();
        if (now - lastTick < LOOK_MS)
            return false;
        lastTick = now;
        if (greyMs < 0 && Grey()) {
            greyMs = now;
            bytesBeforeGrey = QFileInfo(path).size();
        }
        grid.Tick();
        const QString shown = grid.GetItemText(row, VGC_VALUE);
        if (gridMs < 0 && shown == "???")
            gridMs = now;
        // The advise pass of this tick, then a request behind it: what the pass sent has
        // arrived once the request is answered.
        m_server.OnTimer();
        const QString requested = m_client.Ask(QStringLiteral("REQUEST\tvalue\t") + ITEM).section(u'\t', 2);
        if (serverMs < 0 && requested == "???" && !m_client.advised.isEmpty() && m_client.advised.last() == "???")
            serverMs = now;
        if (greyMs >= 0) {
            shownAfterGrey << shown;
            EXPECT_EQ(requested, "???");
            EXPECT_EQ(m_client.advised.last(), "???");
        }
        return greyMs >= 0 && now - greyMs >= WATCH_MS;
    }));
    grid.StopRecording();

    EXPECT_EQ(shownAfterGrey.count("???"), shownAfterGrey.size()) << shownAfterGrey.join(' ').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    const QList<QByteArray> after = all.mid(bytesBeforeGrey).split('\n');
    ASSERT_GE(after.size(), WATCH_MS / LOOK_MS / 2) << all.constData();
    for (const QByteArray& line : after) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith(";???;???\r")) << "a line after the grey strip: " << line.constData();
        }
    }
    EXPECT_TRUE(gridMs >= 0 && gridMs <= greyMs) << gridMs << " " << greyMs;
    EXPECT_TRUE(serverMs >= 0 && serverMs <= greyMs) << serverMs << " " << greyMs;
    std::cout << GetParam().name << ": strip grey " << greyMs << " ms after the stop, the grid's \"???\" after "
              << gridMs << " ms, the value server's after " << serverMs << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedMeterSimTest,
                         ::testing::Values(sStop{"TcpSilent", false, false}, sStop{"TcpGone", false, true},
                                           sStop{"RtuSilent", true, false}, sStop{"RtuGone", true, true}),
                         [](const ::testing::TestParamInfo<sStop>& info) { return std::string(info.param.name); });

} // namespace
