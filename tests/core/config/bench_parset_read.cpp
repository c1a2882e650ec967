// Benchmark, not a test: reads a meter's whole parameter set from the simulator through the
// meter's cyclic reads, over TCP and over RTU at 38,400 baud on a relay that holds every
// byte for its wire time, beside libmodbus reading the same blocks one after the other on
// the same link. The meter is identified as the program's meters are (its value store polled
// as the application's tick does), so its pass also reads its live values: libmodbus reads
// the blocks of that whole pass. Rounds alternate between the two readers and which goes
// first; the figures are medians of 21 rounds, the ratio the median of the rounds' ratios.
// The master's time per request is set against libmodbus's, and for RTU against the wire
// time of its frames. Goals a request: TCP at most 1.2 times libmodbus, RTU at most
// libmodbus. "--once": one round.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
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

// The blocks of the worker's pass: the set's and the live values'.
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

// Waits, untimed, until the value store has identified the meter since its master started, as
// the application's tick has it do: until then no read of the meter is complete.
bool Identified(CUSM& meter)
{
    const bool identified = WaitUntil([&meter] {
        meter.GetValueStore()->Poll();
        return meter.IsDataValid();
    });
    if (!identified)
        std::fprintf(stderr, "the meter was not identified\n");
    return identified;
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
// the port to libmodbus and reconnects, untimed, before its next read (RTU: one port). False
// when a read did not end with the whole set: the figures would not be those of a read.
bool Compare(const char* link, CSimPeer& sim, CUSM& meter, const std::function<modbus_t*()>& open, bool shareLink,
             double charMs)
{
    if (OurReadMs(meter) < 0) { // warms up
        std::fprintf(stderr, "%s: the meter's read did not end with the whole set\n", link);
        return false;
    }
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
            // A reply to the stopped master's last request may still be on its way: an
            // untimed read takes what it leaves on the line.
            meter.GetMaster()->Start();
            Identified(meter);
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
    for (int round = 0; round < bench::Setting(ROUNDS, 1); ++round) {
        if (round % 2 == 0) {
            oursRound();
            theirsRound();
        } else {
            theirsRound();
            oursRound();
        }
        if (ours.back() < 0 || theirs.back() < 0) {
            std::fprintf(stderr, "%s: a read did not end with the whole set\n", link);
            return false;
        }
        ratios.push_back(ours.back() / theirs.back());
    }
    // The master reads its pass in address order and the read ends with the pass that brings
    // the set's last block: a read that begins in the middle of a pass takes the rest of it and
    // part of the next. Its time per request is set against libmodbus's.
    std::vector<double> oursPerRequest, theirsPerRequest, perRequestRatios;
    for (std::size_t round = 0; round < ours.size(); ++round) {
        oursPerRequest.push_back(ours[round] / std::max(1.0, requests[round]));
        theirsPerRequest.push_back(theirs[round] / static_cast<double>(blocks.size()));
        perRequestRatios.push_back(oursPerRequest.back() / theirsPerRequest.back());
    }
    const bench::sFigure whole = bench::Summarise(ours, theirs, ratios);
    const bench::sFigure perRequest = bench::Summarise(oursPerRequest, theirsPerRequest, perRequestRatios);
    std::printf("%s: the set of 120 parameters and the live values: %zu blocks, %d registers; the master sent "
                "%.0f requests per read (median)\n",
                link, blocks.size(), registers, bench::Median(requests));
    bench::PrintHeader("libmodbus");
    bench::Print((QByteArray(link) + " parameter set, the whole read").constData(), whole, bench::NO_GOAL);
    bench::Print((QByteArray(link) + " parameter set, per request").constData(), perRequest,
                 shareLink ? TCP_GOAL : RTU_GOAL);
    if (shareLink)
        return true;
    const double wireMs = WireChars(blocks, false) * charMs, silentMs = WireChars(blocks, true) * charMs;
    const double frames = static_cast<double>(blocks.size());
    std::printf("%s per request: master %.2f ms, libmodbus %.2f ms, the frames on the wire %.2f ms "
                "(%.2f ms with the 3.5-character silences): the master takes %.2f times the frames' time, "
                "%.2f times with the silences\n",
                link, perRequest.oursMs, perRequest.peerMs, wireMs / frames, silentMs / frames,
                perRequest.oursMs / (wireMs / frames), perRequest.oursMs / (silentMs / frames));
    return true;
}

std::unique_ptr<CUSM> Connect(const sUsmSettings& settings)
{
    auto meter = std::make_unique<CUSM>(QStringLiteral("bench"), 0, 0);
    meter->ApplySettings(settings, false);
    meter->GetMaster()->Start();
    meter->GetValueStore()->Restart();
    if (!Identified(*meter))
        return nullptr;
    return meter;
}

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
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
    if (!meter)
        return 1;
    const bool tcpRead = Compare("TCP", tcpSim, *meter, [&] {
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", tcpSim.Port());
        modbus_set_slave(ctx, 1);
        return modbus_connect(ctx) == 0 ? ctx : (modbus_free(ctx), nullptr);
    }, true, 0);
    meter->Stop();
    if (!tcpRead)
        return 1;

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
    if (!meter)
        return 1;
    const QByteArray device = relay.Second().toLocal8Bit();
    const bool rtuRead = Compare("RTU", rtuSim, *meter, [&] {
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
    return rtuRead ? 0 : 1;
}
