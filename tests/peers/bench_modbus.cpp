// Benchmark, not a test: reads of 100 registers from the simulator by our master's cyclic
// reads and by a libmodbus client, over TCP loopback and over RTU at 38,400 baud on a relay
// that holds every byte for its wire time. The two take turns, round after round and with
// the order flipped each round, so that drift of a shared machine moves both alike; each
// round gives the time per read and the CPU time per read of this process, and the figures
// are medians of 21 rounds. RTU reads are also set against the wire time of their frames.
// Then the CPU time of a connected master with a block registered.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "WireRelay.h"
#include "support/SideBySide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <modbus.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int ROUNDS = 21;
constexpr int PHASE_MS = 500;
constexpr int RTU_READS = 10; // per phase on the serial line: about half a second
constexpr int IDLE_MS = 3000;
constexpr int BLOCK_ADDRESS = 1000;
constexpr int BLOCK_REGS = 100;
constexpr int RTU_BAUD = 38400;
constexpr int REQUEST_BYTES = 8;    // unit, function, address, count, CRC
constexpr int REPLY_BYTES = 5 + 2 * BLOCK_REGS;
constexpr double SILENCE_CHARS = 3.5; // between two frames
constexpr int HANDOVER_QUIET_MS = 20;

// One phase: milliseconds per read and CPU milliseconds of this process per read.
struct sPhase
{
    double msPerRead = 0;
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

// The simulator's count of requests once it has moved on from the count given: the moment a
// request arrives, so that a phase starts and ends at the same point of a read.
long long NextCount(CSimPeer& sim, long long after)
{
    long long now = Count(sim);
    WaitUntil([&] { return (now = Count(sim)) > after; });
    return now;
}

// Our master reads the registered block over and over; the simulator counts. On TCP for a
// phase of a fixed time; on a serial line for a number of reads, timed from the arrival of
// one request to the arrival of another.
sPhase OurPhase(CSimPeer& sim, CModbusMaster& master, bool serial)
{
    CMbId set;
    set.Register(&master, BLOCK_ADDRESS, BLOCK_REGS);
    WaitUntil([&] { return set.IsUpdated() && !master.IsCommError(); });
    long long before = Count(sim);
    if (serial)
        before = NextCount(sim, before);
    const double cpuBefore = CpuMs();
    QElapsedTimer timer;
    timer.start();
    long long after = 0;
    if (serial) {
        WaitUntil([&] { return (after = Count(sim)) >= before + RTU_READS; });
    } else {
        QThread::msleep(PHASE_MS);
        after = Count(sim);
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long long reads = std::max(1LL, after - before);
    sPhase phase{ms / static_cast<double>(reads), (CpuMs() - cpuBefore) / static_cast<double>(reads)};
    set.UnregisterAll();
    return phase;
}

// A libmodbus client reads the block in a loop, for a phase of a fixed time or a number of
// reads, and counts itself.
sPhase LibmodbusPhase(modbus_t* ctx, int readsWanted)
{
    std::uint16_t regs[BLOCK_REGS];
    long long reads = 0;
    const double cpuBefore = CpuMs();
    QElapsedTimer timer;
    timer.start();
    while (readsWanted > 0 ? reads < readsWanted : timer.elapsed() < PHASE_MS)
        reads += modbus_read_registers(ctx, BLOCK_ADDRESS, BLOCK_REGS, regs) == BLOCK_REGS ? 1 : 0;
    reads = std::max(1LL, reads);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return {ms / static_cast<double>(reads), (CpuMs() - cpuBefore) / static_cast<double>(reads)};
}

// Runs both sides in turns, the order swapped every round, and prints the medians; goal:
// the highest ratio of the master's time per read to libmodbus's.
bench::sFigure Compare(const char* link, double goal, const std::function<sPhase()>& ours, const std::function<sPhase()>& theirs)
{
    std::vector<double> ourMs, theirMs, ratios, ourCpu, theirCpu;
    for (int round = 0; round < bench::Setting(ROUNDS, 1); ++round) {
        sPhase a, b;
        if (round % 2 == 0) {
            a = ours();
            b = theirs();
        } else {
            b = theirs();
            a = ours();
        }
        ourMs.push_back(a.msPerRead);
        theirMs.push_back(b.msPerRead);
        if (b.msPerRead > 0)
            ratios.push_back(a.msPerRead / b.msPerRead);
        ourCpu.push_back(a.cpuPerRead);
        theirCpu.push_back(b.cpuPerRead);
    }
    const bench::sFigure figure = bench::Summarise(ourMs, theirMs, ratios);
    bench::PrintHeader("libmodbus");
    bench::Print((QByteArray(link) + ", time per 100-register read").constData(), figure, goal);
    std::printf("%s, CPU time of this process per read: master %.1f us, libmodbus %.1f us (medians of %d rounds)\n",
                link, bench::Median(ourCpu) * 1000, bench::Median(theirCpu) * 1000, bench::Setting(ROUNDS, 1));
    return figure;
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
    Compare("TCP", bench::NO_GOAL, [&] { return OurPhase(sim, master, false); }, [&] { return LibmodbusPhase(ctx, 0); });
    modbus_close(ctx);
    modbus_free(ctx);
    master.Stop();
    return true;
}

bool CompareRtu()
{
    CWireRelay relay(RTU_BAUD);
    CSimPeer sim;
    if (!relay.Start()
        || !sim.Start({QStringLiteral("--rtu"), relay.First(), QStringLiteral("--baud"), QString::number(RTU_BAUD),
                       QStringLiteral("--reply-ms"), QStringLiteral("0")}))
        return false;
    sMbSettings settings = RtuSettings(QStringLiteral("bench"), relay.Second());
    settings.baudRate = RTU_BAUD;
    const QByteArray device = relay.Second().toLocal8Bit();
    // The port is the master's or the client's, never both at once; each takes it over once
    // the line is quiet, so that no reply to the other's last request reaches it.
    const auto quiet = [&] {
        if (!relay.WaitQuiet(HANDOVER_QUIET_MS, TEST_WAIT_MS))
            std::fprintf(stderr, "the line did not go quiet\n");
    };
    auto ours = [&] {
        quiet();
        CModbusMaster master;
        master.SetSettings(settings);
        master.Start();
        const sPhase phase = OurPhase(sim, master, true);
        master.Stop();
        return phase;
    };
    auto theirs = [&] {
        quiet();
        modbus_t* ctx = modbus_new_rtu(device.constData(), RTU_BAUD, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        sPhase phase;
        if (modbus_connect(ctx) == 0 && modbus_flush(ctx) >= 0)
            phase = LibmodbusPhase(ctx, RTU_READS);
        modbus_close(ctx);
        modbus_free(ctx);
        return phase;
    };
    const bench::sFigure figure = Compare("RTU on a 38,400-baud line", 1.0, ours, theirs);
    const double wireMs = (REQUEST_BYTES + REPLY_BYTES) * relay.CharMs();
    const double silentMs = wireMs + 2 * SILENCE_CHARS * relay.CharMs();
    std::printf("RTU, the frames of one read on the wire: %.2f ms, %.2f ms with the 3.5-character silences; the master "
                "takes %.2f times the frames' time, %.2f times with the silences; libmodbus %.2f and %.2f times\n",
                wireMs, silentMs, figure.oursMs / wireMs, figure.oursMs / silentMs, figure.peerMs / wireMs,
                figure.peerMs / silentMs);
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
    bench::TakeOnce(argc, argv);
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
