// Benchmark, not a test: the cost of one application tick for eight meters that sample
// every slot from the simulator, and the memory of one meter's value store.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/Clock.h"
#include "gui/app/QuorvalentApp.h"
#include "ModbusTestSupport.h"
#include "support/BenchSimulator.h"
#include "support/BenchOnce.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int METERS = 8;
// Default number of timed ticks; bench::Setting decides the number really run.
constexpr int TICKS = 600;

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CSimPeer sim;
    if (!StartBenchSimulator(dir.path(), sim))
        return 1;
    // The clock stands still from here, so only the Advance calls in the timed loop move it and
    // each tick covers the same span.
    Clock::SetFixed(QDateTime::currentDateTime());
    std::vector<std::unique_ptr<CUSM>> meters;
    for (int i = 0; i < METERS; ++i) {
        auto meter = std::make_unique<CUSM>(QStringLiteral("B%1").arg(i), 0, 0);
        sUsmSettings settings;
        settings.ipAddress = QStringLiteral("127.0.0.1");
        settings.tcpPort = sim.Port();
        settings.ignoreSerialNumber = true;
        meter->ApplySettings(settings, false);
        sMbTimeouts patient;
        // 24 * 3600 * 1000 is 86,400,000, which still fits an int. The default 600 ticks advance
        // the clock by 600,000 in all, far below this limit.
        patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 24 * 3600 * 1000;
        meter->GetMaster()->SetTimeouts(patient);
        meter->GetMaster()->Start();
        meter->GetValueStore()->Restart();
        meters.push_back(std::move(meter));
    }
    const bool ready = WaitUntil(
        [&] {
            // Each pass stops at the first meter that is not ready, so later meters are polled
            // only once the earlier ones sample. The wait ends when all of them pass in one round.
            for (auto& meter : meters) {
                CUsmValueStore* store = meter->GetValueStore();
                store->Poll();
                if (store->GetState() != CUsmValueStore::STATE_SAMPLING || !store->Registrations().IsUpdated())
                    return false;
            }
            return true;
        },
        20000);
    if (!ready) {
        std::fprintf(stderr, "meters not sampling\n");
        return 1;
    }
    // Counted on the first meter only; the others have the same settings, so the printed line
    // gives the number for each.
    int registered = 0;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot)
        registered += meters[0]->GetValueStore()->Slot(slot).registered ? 1 : 0;

    const int ticks = bench::Setting(TICKS, 10);
    QElapsedTimer timer;
    timer.start();
    for (int tick = 0; tick < ticks; ++tick) {
        Clock::Advance(1000);
        for (auto& meter : meters)
            meter->GetValueStore()->Poll();
    }
    // Nanoseconds / 1000 are microseconds, then divided by the ticks: 60,000,000 ns over 600 ticks
    // would print 100.0 us. The figure covers all eight meters together, not one.
    const double perTickUs = timer.nsecsElapsed() / 1000.0 / ticks;
    const std::size_t bytes = meters[0]->GetValueStore()->HistoryBytes();
    std::printf("one tick, %d meters, %d registered slots each: %.1f us (%d ticks)\n", METERS, registered, perTickUs,
                ticks);
    std::printf("histories of one value store: %.2f MB (bound %d slots x %d samples x 8 bytes = %.2f MB)\n",
                bytes / 1048576.0, USM_SLOT_COUNT, USM_HISTORY_DEPTH,
                double(USM_SLOT_COUNT) * USM_HISTORY_DEPTH * 8 / 1048576.0);
    // The meters stop while the simulator still runs; it was declared before them and so is also
    // destroyed after them.
    for (auto& meter : meters)
        meter->Stop();
    Clock::Release();
    return 0;
}
