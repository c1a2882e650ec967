// Benchmark, not a test: reads of 100 registers over TCP loopback from the simulator, by
// our master's cyclic reads and by a libmodbus client, side by side; then the CPU time of
// an idle connected master.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <modbus.h>
#include <sys/resource.h>

namespace {

constexpr int SECONDS = 3;

long long Count(CSimPeer& sim)
{
    return sim.Command(QStringLiteral("count")).mid(6).toLongLong();
}

double OurRate(CSimPeer& sim)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("bench"), sim.Port()));
    master.Start();
    WaitUntil([&] { return master.IsTcpReady(); });
    CMbId set;
    set.Register(&master, 1000, 100);
    WaitUntil([&] { return set.IsUpdated(); });
    const long long before = Count(sim);
    QElapsedTimer timer;
    timer.start();
    QThread::sleep(SECONDS);
    const long long reads = Count(sim) - before;
    const double rate = reads * 1000.0 / timer.elapsed();
    master.Stop();
    return rate;
}

double LibmodbusRate(CSimPeer& sim)
{
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", sim.Port());
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0)
        return 0;
    std::uint16_t regs[100];
    long long reads = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < SECONDS * 1000)
        reads += modbus_read_registers(ctx, 1000, 100, regs) == 100 ? 1 : 0;
    const double rate = reads * 1000.0 / timer.elapsed();
    modbus_close(ctx);
    modbus_free(ctx);
    return rate;
}

double CpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0
         + usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CSimPeer sim;
    if (!sim.StartTcp()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    const double ours = OurRate(sim);
    const double theirs = LibmodbusRate(sim);
    std::printf("100-register reads per second: master %.0f, libmodbus %.0f, ratio %.2f\n",
                ours, theirs, theirs > 0 ? ours / theirs : 0.0);

    CModbusMaster idle;
    idle.SetSettings(TcpSettings(QStringLiteral("idle"), sim.Port()));
    idle.Start();
    WaitUntil([&] { return idle.IsTcpReady(); });
    const double cpuBefore = CpuMs();
    QThread::sleep(SECONDS);
    std::printf("idle connected master: %.1f ms CPU in %d s\n", CpuMs() - cpuBefore, SECONDS);
    idle.Stop();
    return 0;
}
