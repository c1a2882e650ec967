// Benchmark, not a test: reads a meter's whole parameter set from the simulator through the
// meter's cyclic reads, over TCP and over RTU on a pseudo-terminal pair at 38,400 baud, and
// prints the time beside the wire time of the blocks the set needs and beside libmodbus
// reading the same blocks one after the other. Rounds alternate between the two readers.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/usm/Usm.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <modbus.h>
#include <vector>

namespace {

constexpr int ROUNDS = 21;
constexpr int RTU_BAUD = 38400;
constexpr int BITS_PER_BYTE = 10;  // start, 8 data, stop
constexpr int REQUEST_BYTES = 8;   // unit, function, address, count, CRC
constexpr int REPLY_BYTES = 5;     // unit, function, byte count, CRC; then the data
constexpr double SILENCE_CHARS = 3.5; // between two frames

struct sBlock
{
    int start;
    int count;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The blocks the worker reads for the registrations of the set.
std::vector<sBlock> PlanBlocks(CModbusMaster& master)
{
    std::vector<sBlock> blocks;
    std::lock_guard guard(master.ValueListLock());
    for (int from = 0;;) {
        const sPlannedBlock block = MbPlanBlock(master.ValueListHead(), from);
        if (block.count == 0)
            return blocks;
        blocks.push_back({block.start, block.count});
        from = block.resume;
    }
}

double WireMs(const std::vector<sBlock>& blocks)
{
    double chars = 0;
    for (const sBlock& b : blocks)
        chars += REQUEST_BYTES + REPLY_BYTES + 2 * b.count + 2 * SILENCE_CHARS;
    return chars * BITS_PER_BYTE * 1000.0 / RTU_BAUD;
}

// One read of the whole set by the meter's cyclic reads: registration to the last data.
double OurReadMs(CUSM& meter)
{
    CParProtCore prot;
    prot.SetMeter(&meter);
    QElapsedTimer timer;
    timer.start();
    const bool ok = prot.ReadFromMeter(true, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    prot.id.UnregisterAll();
    return ok ? ms : -1;
}

double LibmodbusReadMs(modbus_t* ctx, const std::vector<sBlock>& blocks)
{
    std::uint16_t regs[MB_CYCLIC_MAX_REGS];
    QElapsedTimer timer;
    timer.start();
    for (const sBlock& b : blocks) {
        if (modbus_read_registers(ctx, b.start, b.count, regs) != b.count) {
            std::fprintf(stderr, "libmodbus: block %d+%d: %s\n", b.start, b.count, modbus_strerror(errno));
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

// shareLink: the master stays connected while libmodbus reads (TCP); else the master leaves
// the port to libmodbus and reconnects, untimed, before its next read (RTU: one port).
void Compare(const char* link, CSimPeer& sim, CUSM& meter, const std::function<modbus_t*()>& open, bool shareLink)
{
    OurReadMs(meter); // connects and warms up
    std::vector<sBlock> blocks;
    {
        CParProtCore prot;
        prot.SetMeter(&meter);
        prot.ReadFromMeter(true, nullptr, nullptr);
        blocks = PlanBlocks(*meter.GetMaster());
        prot.id.UnregisterAll();
    }
    int registers = 0;
    for (const sBlock& b : blocks)
        registers += b.count;
    std::vector<double> ours, theirs, requests;
    const auto count = [&sim] { return sim.Command(QStringLiteral("count")).section(u' ', 1).toDouble(); };
    for (int round = 0; round < ROUNDS; ++round) {
        if (!shareLink) {
            meter.GetMaster()->Start();
            OurReadMs(meter);
        }
        const double before = count();
        ours.push_back(OurReadMs(meter));
        requests.push_back(count() - before);
        if (!shareLink)
            meter.GetMaster()->Stop();
        modbus_t* ctx = open();
        theirs.push_back(ctx ? LibmodbusReadMs(ctx, blocks) : -1);
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
    }
    const double our = Median(ours), their = Median(theirs);
    std::printf("%s: the set of 120 parameters needs %zu blocks, %d registers\n", link, blocks.size(), registers);
    std::printf("%s: read by the meter's cyclic reads %.2f ms (fastest %.2f), by libmodbus %.2f ms (fastest %.2f); "
                "medians of %d, ratio %.2f; requests per read by the master %.0f\n",
                link, our, *std::min_element(ours.begin(), ours.end()), their,
                *std::min_element(theirs.begin(), theirs.end()), ROUNDS, their > 0 ? our / their : 0, Median(requests));
    if (!shareLink)
        std::printf("%s: wire time at %d baud %.1f ms, ratio %.2f (a pseudo-terminal adds none of it)\n", link,
                    RTU_BAUD, WireMs(blocks), our / WireMs(blocks));
}

std::unique_ptr<CUSM> Connect(const sUsmSettings& settings)
{
    auto meter = std::make_unique<CUSM>(QStringLiteral("bench"), 0, 0);
    meter->ApplySettings(settings, false);
    meter->SetMatrixVersion(150);
    meter->GetMaster()->SetDeviceIsMeter(true);
    meter->GetMaster()->Start();
    return meter;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir cache;
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QV_PROGRAM_DATA, cache.path()))
        return 1;
    SetMeterCatalogue(&catalogue);
    // Polls every 0.2 ms instead of every 100 ms: the time measured is the read's, give or
    // take 0.2 ms. (Polling much faster fights the worker for the value-list lock and
    // measures that fight.)
    CParProtCore::SetPollTiming(1000000, std::chrono::microseconds(200));

    CSimPeer tcpSim;
    if (!tcpSim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0", "--reply-ms", "0"}))
        return 1;
    sUsmSettings tcp;
    tcp.ipAddress = QStringLiteral("127.0.0.1");
    tcp.tcpPort = tcpSim.Port();
    auto meter = Connect(tcp);
    Compare("TCP", tcpSim, *meter, [&] {
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", tcpSim.Port());
        modbus_set_slave(ctx, 1);
        return modbus_connect(ctx) == 0 ? ctx : (modbus_free(ctx), nullptr);
    }, true);
    meter->Stop();

    CPtyPair ptys;
    CSimPeer rtuSim;
    if (!ptys.Start() || !rtuSim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--rtu",
                                        ptys.First(), "--baud", QString::number(RTU_BAUD), "--reply-ms", "0"}))
        return 1;
    sUsmSettings rtu;
    rtu.useTcp = false;
    rtu.comPort = ptys.Second();
    rtu.baudRate = RTU_BAUD;
    meter = Connect(rtu);
    const QByteArray device = ptys.Second().toLocal8Bit();
    Compare("RTU", rtuSim, *meter, [&] {
        modbus_t* ctx = modbus_new_rtu(device.constData(), RTU_BAUD, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        if (modbus_connect(ctx) != 0) {
            modbus_free(ctx);
            return static_cast<modbus_t*>(nullptr);
        }
        // What the stopped master's last request left on the line is not an answer.
        QThread::msleep(50);
        modbus_flush(ctx);
        return ctx;
    }, false);
    meter->Stop();
    return 0;
}
