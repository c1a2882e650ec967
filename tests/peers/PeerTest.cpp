// Our master against pymodbus and libmodbus slaves, and their masters against our simulator.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MbWriteTestAccess.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");

QString PeerFile(const char* name)
{
    return QStringLiteral(PEERS_DIR "/") + QLatin1String(name);
}

constexpr int PEER_REGISTERS = 10000; // the slaves' holding registers 0..9999

// The product wraps at 16 bits: register 100 holds 700, while register 9999 holds 69993 - 65536 =
// 4457.
std::uint16_t Expected(int address)
{
    return static_cast<std::uint16_t>(7 * address);
}

// Runs one request and waits for it; returns the record's result (or -1 on no answer).
int RunRequest(const std::function<void(sMbResult*)>& queue, std::uint16_t* data = nullptr, int n = 0)
{
    // The record carries both the values to write and the answer. Its event is what the wait below
    // rests on, so a record without one does not serve here.
    const CMbRecordRef record = CMbRecordRef::NewWithEvent();
    queue(record.get());
    const bool done = record->event->Wait(TEST_WAIT_MS);
    // -1 stands for a wait that ran out. The data is copied whatever the result, so a caller looks
    // at the result before the registers.
    const int result = done ? record->result.load() : -1;
    if (data)
        std::copy_n(record->data, n, data);
    return result;
}

// The same exchanges against any slave whose register i holds 7 * i.
void ExerciseMaster(CModbusMaster& master)
{
    // The slave may still be starting: try until it answers.
    std::uint16_t regs[MB_RESULT_REGS] = {};
    // ASSERT macros return from this function only; the callers go on to stop the master after it.
    ASSERT_TRUE(WaitUntil([&] {
        return RunRequest([&](sMbResult* r) { master.QueueReadRegisters(100, 100, r, 0, 0); }, regs, 100) == 0;
    }));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(regs[i], Expected(100 + i)) << i;

    // The values go into the record before it is queued, as the write takes them from there.
    EXPECT_EQ(RunRequest([&](sMbResult* r) {
        r->data[0] = 11; r->data[1] = 22; r->data[2] = 33;
        sMbWriteTestAccess::QueueWriteRegisters(master, 1000, 3, r, 0, 0);
    }), 0);
    // The 1 after the address goes with data[1], where the value was put; register 1010 must then
    // read 4444.
    EXPECT_EQ(RunRequest([&](sMbResult* r) {
        r->data[1] = 4444;
        sMbWriteTestAccess::QueueWriteRegister(master, 1010, 1, r, 0, 0);
    }), 0);
    // One read of 1000 to 1010 covers both writes and the gap between them. Register 1003 must
    // still hold 7 * 1003 = 7021, which shows that the write of three registers stopped in time.
    EXPECT_EQ(RunRequest([&](sMbResult* r) { master.QueueReadRegisters(1000, 11, r, 0, 0); }, regs, 11), 0);
    EXPECT_EQ(regs[0], 11);
    EXPECT_EQ(regs[1], 22);
    EXPECT_EQ(regs[2], 33);
    EXPECT_EQ(regs[3], Expected(1003));
    EXPECT_EQ(regs[10], 4444);
    EXPECT_EQ(RunRequest([&](sMbResult* r) { master.QueueReadRegister(9078, r, 0, 0); }, regs, 1), 0);
    EXPECT_EQ(regs[0], Expected(9078));

    // Past the slave's registers: its exception 2 in the completion code.
    CDoneCollector done;
    const CMbRecordRef record = CMbRecordRef::New();
    // The slave's last register is 9999, so 10000 is the first that does not exist. The completion
    // code holds the function with its error bit, 0x83, in the high byte and the exception in the
    // low byte: 0x8302.
    master.QueueReadRegister(PEER_REGISTERS, record.get(), done.Handle(), 1);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(done.done[0].wParam, 0x83u * 256 + 2);
    EXPECT_EQ(record->result, 1);

    // Three blocks of different sizes with gaps between them are kept up to date together. Each
    // must give back its own registers: the last of the block at 60 is register 69 with 483, the
    // last of the block at 0 is register 49 with 343.
    CMbId set;
    set.Register(&master, 0, 50);
    set.Register(&master, 60, 10);
    set.Register(&master, 200, 1);
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated() && !master.IsCommError(); }));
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

    // The port is passed twice, inside the arguments for the server and alone for the master, and
    // both must be the same. The master starts only after the server has printed "ready".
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

    // The arguments come by value because the device name is appended here. The server opens the
    // first pseudo-terminal and the master the second, so what one writes the other reads.
    void MasterAgainstRtuServer(const QString& program, QStringList arguments)
    {
        // A skip returns from this helper only, so a test calls the helper as its last step.
        QV_REQUIRE_PEER(HaveProgram(QStringLiteral("socat")), "socat");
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
        // Declared before the simulator and so destroyed after it: the simulator ends while its
        // line still exists.
        CPtyPair ptys;
        CSimPeer sim;
        QStringList arguments = before;
        if (rtu) {
            QV_REQUIRE_PEER(HaveProgram(QStringLiteral("socat")), "socat");
            ASSERT_TRUE(ptys.Start());
            ASSERT_TRUE(sim.StartRtu(ptys.First()));
            arguments << QStringLiteral("rtu") << ptys.Second();
        } else {
            ASSERT_TRUE(sim.StartTcp());
            arguments << QStringLiteral("tcp") << QString::number(sim.Port());
        }
        // The client program is run to its end and judges the answers itself. Exit code 0 alone is
        // not enough: "done" must be in its output too, so a client that leaves early without an
        // error still fails the test.
        const sRunResult run = RunProgram(program, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.Transcript();
        EXPECT_TRUE(run.Text().contains(QLatin1String("done"))) << run.Transcript();
    }
};

bool HavePymodbus()
{
    // Python is started for this question once in a run of the test program; later tests take the
    // kept answer.
    static const bool have = HavePythonModule(QStringLiteral("pymodbus"));
    return have;
}

TEST_F(PeerTest, MasterReadsAndWritesPymodbusServerOverTcp)
{
    QV_REQUIRE_PEER(HavePymodbus(), "pymodbus");
    const int port = FreeTcpPort();
    MasterAgainstTcpServer(PYTHON, {PeerFile("pymodbus_server.py"), QStringLiteral("tcp"), QString::number(port)}, port);
}

TEST_F(PeerTest, MasterReadsAndWritesPymodbusServerOverRtu)
{
    // The serial line needs the module "serial" besides pymodbus, hence the second check that the
    // TCP test does without.
    QV_REQUIRE_PEER(HavePymodbus() && HavePythonModule(QStringLiteral("serial")), "pymodbus or pyserial");
    MasterAgainstRtuServer(PYTHON, {PeerFile("pymodbus_server.py"), QStringLiteral("rtu")});
}

#ifdef HAVE_LIBMODBUS
TEST_F(PeerTest, MasterReadsAndWritesLibmodbusServerOverTcp)
{
    // No check for a missing peer here: this test is compiled only where libmodbus was found at
    // build time.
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

// The empty list means that the client gets just the transport and the device as arguments.
TEST_F(PeerTest, LibmodbusClientReadsAndWritesSimulatorOverRtu)
{
    ClientAgainstSimulator(QStringLiteral(MB_LIB_CLIENT), {}, true);
}
#endif

TEST_F(PeerTest, PymodbusClientReadsWritesAndReadsFileRecordsOverTcp)
{
    QV_REQUIRE_PEER(HavePymodbus(), "pymodbus");
    ClientAgainstSimulator(PYTHON, {PeerFile("pymodbus_client.py")}, false);
}

TEST_F(PeerTest, PymodbusClientReadsWritesAndReadsFileRecordsOverRtu)
{
    QV_REQUIRE_PEER(HavePymodbus() && HavePythonModule(QStringLiteral("serial")), "pymodbus or pyserial");
    ClientAgainstSimulator(PYTHON, {PeerFile("pymodbus_client.py")}, true);
}

} // namespace
