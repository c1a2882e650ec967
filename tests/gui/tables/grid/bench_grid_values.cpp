// Benchmark, not a test: the cost of one refresh of the values grid showing 137 values for
// each of eight meters that read the simulator's whole register map, without and with the
// repaint that follows it.
#include "ModbusTestSupport.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/tables/lists/ValueList.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/tables/grid/GridValues.h"
#include "support/BenchSimulator.h"
#include "support/BenchOnce.h"
#include "support/ExpertPass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Adds eight meters that share one simulator port, then waits in two polling stages: first until
// each meter reports version 150, then until no value cell of the grid still shows the
// placeholder. Only after that does it time the refresh loop, so the medians describe a grid that
// is already filled, and the first fill is printed as a figure of its own. If either wait runs
// out, main prints a message and returns 1 without any timings.
constexpr int METERS = 8;
constexpr std::size_t VALUES = 137;
constexpr int REFRESHES = 100;

// Takes the vector by value, so sorting leaves the caller's samples in order. An even count gives
// the upper of the two middle samples: 100 samples give index 50, the 51st smallest. The vector
// must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QApplication app(argc, argv);
    // Declared before the simulator that gets its path, so it is destroyed after it.
    QTemporaryDir dir;
    CSimPeer sim;
    if (!StartBenchSimulator(dir.path(), sim))
        return 1;
    for (int i = 0; i < METERS; ++i) {
        sUsmSettings settings;
        settings.ipAddress = QStringLiteral("127.0.0.1");
        settings.tcpPort = sim.Port();
        settings.ignoreSerialNumber = true;
        theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, QStringLiteral("B%1").arg(i), 0, 0, false);
    }
    // A pass stops at the first meter that is not yet at 150, so the meters behind it are not
    // polled until a later pass.
    const bool identified = WaitUntil([] {
        for (CUSM* meter : theApp.GetMeters()) {
            meter->GetValueStore()->Poll();
            if (meter->GetVersionNumber() != 150)
                return false;
        }
        return true;
    }, 60000);
    if (!identified) {
        std::fprintf(stderr, "the meters were not identified\n");
        return 1;
    }

    // The first 137 values of the version, each for every meter.
    sValueList list;
    list.title = QStringLiteral("Benchmark");
    list.scope = SCOPE_ALL;
    // A version with fewer than 137 values gives a shorter list, which is why the report prints
    // the list's real size.
    for (const Cusewert* def : *theApp.GetMeters().front()->GetUsmWerte()) {
        if (list.entries.size() == VALUES)
            break;
        list.entries.emplace_back(ALL_USM, def);
    }
    CGridValues grid;
    grid.resize(1200, 900);
    grid.show();
    QElapsedTimer fill;
    fill.start();
    grid.SetValueList(theApp.GetMeters().front(), &list);
    const double fillMs = fill.nsecsElapsed() / 1e6;
    const bool filled = WaitUntil([&] {
        grid.Tick();
        // Row 0 is the header and holds no value.
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.GetItemText(row, VGC_VALUE) == "???")
                return false;
        return true;
    }, 60000);
    if (!filled) {
        std::fprintf(stderr, "the grid's values did not all arrive\n");
        return 1;
    }

    std::vector<double> tick, painted;
    for (int i = 0; i < bench::Setting(REFRESHES, 1); ++i) {
        QElapsedTimer timer;
        timer.start();
        // One timer serves both samples, so the second includes the first: a tick of 3 ms and a
        // repaint of 5 ms are stored as 3 and 8. repaint() paints before it returns, whereas
        // update() would only schedule the painting. Pending events are handled after both
        // readings and count in neither.
        grid.Tick();
        tick.push_back(timer.nsecsElapsed() / 1e6);
        grid.viewport()->repaint();
        painted.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::printf("values grid: %d rows (%zu values x %d meters), fill %.1f ms\n", grid.GetRowsAdded(), list.entries.size(),
                METERS, fillMs);
    std::printf("one refresh: median %.2f ms, max %.2f ms; with the repaint: median %.2f ms, max %.2f ms\n",
                Median(tick), *std::max_element(tick.begin(), tick.end()), Median(painted),
                *std::max_element(painted.begin(), painted.end()));
    while (!theApp.GetMeters().empty())
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
    return 0;
}
