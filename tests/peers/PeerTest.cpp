// Our master against pymodbus and libmodbus slaves, and their masters against our simulator.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"

#include <gtest/gtest.h>

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");

QString PeerFile(const char* name)
{
    return QStringLiteral(PEERS_DIR "/") + QLatin1String(name);
}

std::uint16_t Expected(int address)
{
    return static_cast<std::uint16_t>(7 * address);
}

// Runs one request and waits for it; returns the record's result (or -1 on no answer).
int RunRequest(const std::function<void(sMbResult*)>& queue, std::uint16_t* data = nullptr, int n = 0)
{
    auto* record = new sMbResult;
    record->CreateEvent();
    queue(record);
    const bool done = record->event->Wait(5000);
    const int result = done ? record->result.load() : -1;
    if (data)
        std::copy_n(record->data, n, data);
    record->Release();
    return result;
}

// The same exchanges against any slave whose register i holds 7 * i.
void ExerciseMaster(CModbusMaster& master)
{
    // The slave may still be starting: try until it answers.
    std::uint16_t regs[MB_RESULT_REGS] = {};
    ASSERT_TRUE(WaitUntil([&] {
        return RunRequest([&](sMbResult* r) { master.QueueReadRegisters(100, 100, r, 0, 0); }, regs, 100) == 0;
    }, 15000));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(regs[i], Expected(100 + i)) << i;

    EXPECT_EQ(RunRequest([&](sMbResult* r) {
        r->data[0] = 11; r->data[1] = 22; r->data[2] = 33;
        master.QueueWriteRegisters(1000, 3, r, 0, 0);
    }), 0);
    EXPECT_EQ(RunRequest([&](sMbResult* r) {
        r->data[1] = 4444;
        master.QueueWriteRegister(1010, 1, r, 0, 0);
    }), 0);
    EXPECT_EQ(RunRequest([&](sMbResult* r) { master.QueueReadRegisters(1000, 11, r, 0, 0); }, regs, 11), 0);
    EXPECT_EQ(regs[0], 11);
    EXPECT_EQ(regs[1], 22);
    EXPECT_EQ(regs[2], 33);
    EXPECT_EQ(regs[3], Expected(1003));
    EXPECT_EQ(regs[10], 4444);
    EXPECT_EQ(RunRequest([&](sMbResult* r) { master.QueueReadRegister(9078, r, 0, 0); }, regs, 1), 0);
    EXPECT_EQ(regs[0], Expected(9078));

    CMbId set;
    set.Register(&master, 0, 50);
    set.Register(&master, 60, 10);
    set.Register(&master, 200, 1);
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated() && !master.IsCommError(); }, 10000));
    std::uint16_t block[50];
    ASSERT_TRUE(set.Read(&master, 60, 10, block));
    EXPECT_EQ(block[9], Expected(69));
    ASSERT_TRUE(set.Read(&master, 0, 50, block));
    EXPECT_EQ(block[49], Expected(49));
}

class PeerTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearCommLogAndQueue(); }
    void TearDown() override { ClearCommLogAndQueue(); }

    void MasterAgainstTcpServer(const QString& program, const QStringList& arguments, int port)
    {
        CPeerProcess server;
        ASSERT_TRUE(server.Start(program, arguments));
        ASSERT_TRUE(server.WaitForOutput(QStringLiteral("ready"))) << server.Output().toStdString();
        CModbusMaster master;
        master.SetSettings(TcpSettings(QStringLiteral("peer"), port));
        ASSERT_TRUE(master.Start());
        ExerciseMaster(master);
        EXPECT_TRUE(master.IsTcpReady());
        master.Stop();
    }

    void MasterAgainstRtuServer(const QString& program, QStringList arguments)
    {
        if (!HaveProgram(QStringLiteral("socat")))
            GTEST_SKIP() << "socat is not installed";
        CPtyPair ptys;
        ASSERT_TRUE(ptys.Start());
        CPeerProcess server;
        ASSERT_TRUE(server.Start(program, arguments << ptys.First()));
        ASSERT_TRUE(server.WaitForOutput(QStringLiteral("ready"))) << server.Output().toStdString();
        CModbusMaster master;
        master.SetSettings(RtuSettings(QStringLiteral("peer"), ptys.Second()));
        ASSERT_TRUE(master.Start());
        ExerciseMaster(master);
        master.Stop();
    }

    void ClientAgainstSimulator(const QString& program, const QStringList& before, bool rtu)
    {
        CPtyPair ptys;
        CSimPeer sim;
        QStringList arguments = before;
        if (rtu) {
            if (!HaveProgram(QStringLiteral("socat")))
                GTEST_SKIP() << "socat is not installed";
            ASSERT_TRUE(ptys.Start());
            ASSERT_TRUE(sim.StartRtu(ptys.First()));
            arguments << QStringLiteral("rtu") << ptys.Second();
        } else {
            ASSERT_TRUE(sim.StartTcp());
            arguments << QStringLiteral("tcp") << QString::number(sim.Port());
        }
        const sRunResult run = RunProgram(program, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String("done"))) << run.output.toStdString();
    }
};

bool HavePymodbus()
{
    static const bool have = HavePythonModule(QStringLiteral("pymodbus"));
    return have;
}

TEST_F(PeerTest, MasterReadsAndWritesPymodbusServerOverTcp)
{
    if (!HavePymodbus())
        GTEST_SKIP() << "pymodbus is not installed";
    const int port = FreeTcpPort();
    MasterAgainstTcpServer(PYTHON, {PeerFile("pymodbus_server.py"), QStringLiteral("tcp"), QString::number(port)}, port);
}

TEST_F(PeerTest, MasterReadsAndWritesPymodbusServerOverRtu)
{
    if (!HavePymodbus() || !HavePythonModule(QStringLiteral("serial")))
        GTEST_SKIP() << "pymodbus or pyserial is not installed";
    MasterAgainstRtuServer(PYTHON, {PeerFile("pymodbus_server.py"), QStringLiteral("rtu")});
}

#ifdef HAVE_LIBMODBUS
TEST_F(PeerTest, MasterReadsAndWritesLibmodbusServerOverTcp)
{
    const int port = FreeTcpPort();
    MasterAgainstTcpServer(QStringLiteral(MB_LIB_SERVER), {QStringLiteral("tcp"), QString::number(port)}, port);
}

TEST_F(PeerTest, MasterReadsAndWritesLibmodbusServerOverRtu)
{
    MasterAgainstRtuServer(QStringLiteral(MB_LIB_SERVER), {QStringLiteral("rtu")});
}

TEST_F(PeerTest, LibmodbusClientReadsAndWritesSimulatorOverTcp)
{
    ClientAgainstSimulator(QStringLiteral(MB_LIB_CLIENT), {}, false);
}

TEST_F(PeerTest, LibmodbusClientReadsAndWritesSimulatorOverRtu)
{
    ClientAgainstSimulator(QStringLiteral(MB_LIB_CLIENT), {}, true);
}
#endif

TEST_F(PeerTest, PymodbusClientReadsWritesAndReadsFileRecordsOverTcp)
{
    if (!HavePymodbus())
        GTEST_SKIP() << "pymodbus is not installed";
    ClientAgainstSimulator(PYTHON, {PeerFile("pymodbus_client.py")}, false);
}

TEST_F(PeerTest, PymodbusClientReadsWritesAndReadsFileRecordsOverRtu)
{
    if (!HavePymodbus() || !HavePythonModule(QStringLiteral("serial")))
        GTEST_SKIP() << "pymodbus or pyserial is not installed";
    ClientAgainstSimulator(PYTHON, {PeerFile("pymodbus_client.py")}, true);
}

} // namespace
