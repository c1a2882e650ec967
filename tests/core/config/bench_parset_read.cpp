// Benchmark, not a test: reads a meter's whole parameter set from the simulator through the
// meter's cyclic reads, over TCP and over RTU at 38,400 baud on a relay that holds every
// byte for its wire time, beside libmodbus reading the same blocks one after the other on
// the same link. Rounds alternate between the two readers and which goes first; the
// figures are medians of 21 rounds, the ratio the median of the rounds' ratios. For RTU the
// time per request is also set against the wire time of its frames. Goals: TCP at most 1.2
// times libmodbus, RTU at most libmodbus.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/usm/Usm.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "WireRelay.h"
#include "support/SideBySide.h"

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
constexpr int REQUEST_BYTES = 8;      // unit, function, address, count, CRC
constexpr int REPLY_BYTES = 5;        // unit, function, byte count, CRC; then the data
constexpr double SILENCE_CHARS = 3.5; // between two frames
constexpr double TCP_GOAL = 1.2;
constexpr double RTU_GOAL = 1.0;

struct sBlock
{
    int start;
    int count;
};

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

// The characters of the frames of the blocks' requests and replies, and of the silences
// between the frames.
double WireChars(const std::vector<sBlock>& blocks, bool silences)
{
    double chars = 0;
    for (const sBlock& b : blocks)
        chars += REQUEST_BYTES + REPLY_BYTES + 2 * b.count + (silences ? 2 * SILENCE_CHARS : 0);
    return chars;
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
void Compare(const char* link, CSimPeer& sim, CUSM& meter, const std::function<modbus_t*()>& open, bool shareLink,
             double charMs)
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
    std::vector<double> ours, theirs, ratios, requests;
    const auto count = [&sim] { return sim.Command(QStringLiteral("count")).section(u' ', 1).toDouble(); };
    const auto oursRound = [&] {
        if (!shareLink) {
            meter.GetMaster()->Start();
            OurReadMs(meter);
        }
        const double before = count();
        ours.push_back(OurReadMs(meter));
        requests.push_back(count() - before);
        if (!shareLink)
            meter.GetMaster()->Stop();
    };
    const auto theirsRound = [&] {
        modbus_t* ctx = open();
        theirs.push_back(ctx ? LibmodbusReadMs(ctx, blocks) : -1);
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
    };
    for (int round = 0; round < ROUNDS; ++round) {
        if (round % 2 == 0) {
            oursRound();
            theirsRound();
        } else {
            theirsRound();
            oursRound();
        }
        if (ours.back() > 0 && theirs.back() > 0)
            ratios.push_back(ours.back() / theirs.back());
    }
    const bench::sFigure figure = bench::Summarise(ours, theirs, ratios);
    const double perRequest = figure.oursMs / std::max(1.0, bench::Median(requests));
    std::printf("%s: the set of 120 parameters needs %zu blocks, %d registers; the master sent %.0f requests "
                "per read (median)\n",
                link, blocks.size(), registers, bench::Median(requests));
    bench::PrintHeader("libmodbus");
    bench::Print((QByteArray(link) + " parameter set").constData(), figure, shareLink ? TCP_GOAL : RTU_GOAL);
    if (shareLink)
        return;
    const double wireMs = WireChars(blocks, false) * charMs, silentMs = WireChars(blocks, true) * charMs;
    std::printf("%s per request: master %.2f ms, libmodbus %.2f ms, the frames on the wire %.2f ms "
                "(%.2f ms with the 3.5-character silences): the master takes %.2f times the frames' time, "
                "%.2f times with the silences\n",
                link, perRequest, figure.peerMs / blocks.size(), wireMs / blocks.size(), silentMs / blocks.size(),
                figure.oursMs / wireMs, figure.oursMs / silentMs);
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
    }, true, 0);
    meter->Stop();

    CWireRelay relay(RTU_BAUD);
    CSimPeer rtuSim;
    if (!relay.Start() || !rtuSim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--rtu",
                                         relay.First(), "--baud", QString::number(RTU_BAUD), "--reply-ms", "0"}))
        return 1;
    sUsmSettings rtu;
    rtu.useTcp = false;
    rtu.comPort = relay.Second();
    rtu.baudRate = RTU_BAUD;
    meter = Connect(rtu);
    const QByteArray device = relay.Second().toLocal8Bit();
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
    }, false, relay.CharMs());
    meter->Stop();
    return 0;
}
