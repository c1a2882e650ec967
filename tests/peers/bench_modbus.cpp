// Benchmark, not a test: reads of 100 registers from the simulator by our master's cyclic
// reads and by a libmodbus client, over TCP loopback and over a pseudo-terminal pair (RTU).
// The two take turns, round after round, so that drift of a shared machine moves both
// alike; each round gives a rate and the CPU time per read of this process. Then the CPU
// time of a connected master with a block registered.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <modbus.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int ROUNDS = 5;
constexpr int PHASE_MS = 1000;
constexpr int IDLE_MS = 3000;
constexpr int BLOCK_ADDRESS = 1000;
constexpr int BLOCK_REGS = 100;
constexpr int RTU_BAUD = 38400;
constexpr int BITS_PER_BYTE = 10;   // start, 8 data, stop
constexpr int REQUEST_BYTES = 8;    // unit, function, address, count, CRC
constexpr int REPLY_BYTES = 5 + 2 * BLOCK_REGS;

// One phase: reads per second and CPU milliseconds of this process per read.
struct sPhase
{
    double rate = 0;
    double cpuPerRead = 0;
};

double CpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0
         + usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

long long Count(CSimPeer& sim)
{
    return sim.Command(QStringLiteral("count")).mid(6).toLongLong();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Our master reads the registered block over and over for one phase; the simulator counts.
sPhase OurPhase(CSimPeer& sim, CModbusMaster& master)
{
    CMbId set;
    set.Register(&master, BLOCK_ADDRESS, BLOCK_REGS);
    WaitUntil([&] { return set.IsUpdated() && !master.IsCommError(); });
    const long long before = Count(sim);
    const double cpuBefore = CpuMs();
    QElapsedTimer timer;
    timer.start();
    QThread::msleep(PHASE_MS);
    const long long reads = std::max(1LL, Count(sim) - before);
    sPhase phase{reads * 1000.0 / timer.elapsed(), (CpuMs() - cpuBefore) / reads};
    set.UnregisterAll();
    return phase;
}

// A libmodbus client reads the block in a loop for one phase and counts itself.
sPhase LibmodbusPhase(modbus_t* ctx)
{
    std::uint16_t regs[BLOCK_REGS];
    long long reads = 0;
    const double cpuBefore = CpuMs();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < PHASE_MS)
        reads += modbus_read_registers(ctx, BLOCK_ADDRESS, BLOCK_REGS, regs) == BLOCK_REGS ? 1 : 0;
    reads = std::max(1LL, reads);
    return {reads * 1000.0 / timer.elapsed(), (CpuMs() - cpuBefore) / reads};
}

// Runs both sides in turns, the order swapped every round, and prints the medians.
void Compare(const char* link, const std::function<sPhase()>& ours, const std::function<sPhase()>& theirs)
{
    std::vector<double> ourRate, theirRate, ratio, ourCpu, theirCpu;
    for (int round = 0; round < ROUNDS; ++round) {
        sPhase a, b;
        if (round % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        ourRate.push_back(a.rate);
        theirRate.push_back(b.rate);
        ratio.push_back(b.rate > 0 ? a.rate / b.rate : 0);
        ourCpu.push_back(a.cpuPerRead);
        theirCpu.push_back(b.cpuPerRead);
    }
    std::printf("%s, 100-register reads per second (median of %d rounds): master %.0f, libmodbus %.0f, "
                "ratio %.2f (rounds %.2f..%.2f)\n",
                link, ROUNDS, Median(ourRate), Median(theirRate), Median(ratio),
                *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    std::printf("%s, CPU time per read: master %.1f us, libmodbus %.1f us\n", link, Median(ourCpu) * 1000,
                Median(theirCpu) * 1000);
    const double ourMs = 1000.0 / Median(ourRate);
    const double theirMs = 1000.0 / Median(theirRate);
    std::printf("%s, time per read: master %.3f ms, libmodbus %.3f ms\n", link, ourMs, theirMs);
}

bool CompareTcp(CSimPeer& sim)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("bench"), sim.Port()));
    master.Start();
    if (!WaitUntil([&] { return master.IsTcpReady(); }))
        return false;
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", sim.Port());
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0)
        return false;
    Compare("TCP", [&] { return OurPhase(sim, master); }, [&] { return LibmodbusPhase(ctx); });
    modbus_close(ctx);
    modbus_free(ctx);
    master.Stop();
    return true;
}

bool CompareRtu()
{
    CPtyPair ptys;
    CSimPeer sim;
    if (!ptys.Start()
        || !sim.Start({QStringLiteral("--rtu"), ptys.First(), QStringLiteral("--baud"), QString::number(RTU_BAUD),
                       QStringLiteral("--reply-ms"), QStringLiteral("0")}))
        return false;
    sMbSettings settings = RtuSettings(QStringLiteral("bench"), ptys.Second());
    settings.baudRate = RTU_BAUD;
    const QByteArray device = ptys.Second().toLocal8Bit();
    // The port is the master's or the client's, never both at once.
    auto ours = [&] {
        CModbusMaster master;
        master.SetSettings(settings);
        master.Start();
        const sPhase phase = OurPhase(sim, master);
        master.Stop();
        return phase;
    };
    auto theirs = [&] {
        modbus_t* ctx = modbus_new_rtu(device.constData(), RTU_BAUD, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        sPhase phase;
        if (modbus_connect(ctx) == 0)
            phase = LibmodbusPhase(ctx);
        modbus_close(ctx);
        modbus_free(ctx);
        return phase;
    };
    Compare("RTU over a pseudo-terminal pair", ours, theirs);
    const double wireMs = (REQUEST_BYTES + REPLY_BYTES) * BITS_PER_BYTE * 1000.0 / RTU_BAUD;
    std::printf("RTU, wire time of one read at %d baud: %.1f ms; a pseudo-terminal has none, so the time per "
                "read above is what the master adds to it\n",
                RTU_BAUD, wireMs);
    return true;
}

void IdleMaster(CSimPeer& sim)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("idle"), sim.Port()));
    master.Start();
    WaitUntil([&] { return master.IsTcpReady(); });
    CMbId set;
    set.Register(&master, BLOCK_ADDRESS, BLOCK_REGS);
    WaitUntil([&] { return set.IsUpdated(); });
    const long long before = Count(sim);
    const double cpuBefore = CpuMs();
    QThread::msleep(IDLE_MS);
    std::printf("connected master with one block registered: %.1f ms CPU in %d s, %lld reads\n",
                CpuMs() - cpuBefore, IDLE_MS / 1000, Count(sim) - before);
    master.Stop();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CSimPeer sim;
    if (!sim.Start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--reply-ms"), QStringLiteral("0")}) || !CompareTcp(sim)) {
        std::fprintf(stderr, "the TCP comparison could not run\n");
        return 1;
    }
    if (!CompareRtu()) {
        std::fprintf(stderr, "the RTU comparison could not run (socat?)\n");
        return 1;
    }
    IdleMaster(sim);
    return 0;
}
