// Benchmark, not a test: the time to write and to read a recorded log of every slot over an
// hour (137 slots x 3,600 seconds). The target is under 200 ms each.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/log/LogData.h"
#include "LogBenchFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int SAMPLES = 3600;
constexpr int RUNS = 5;
constexpr int CATALOGUE_VERSION = 150;

// Every slot with storage holds a changing value with decimals.
void Fill(CLogData& log)
{
    FillBenchLog(log, SAMPLES, [](int slot, int i) { return slot * 100.0 + i * 0.37; });
}

// Wall-clock time and the process's CPU time, which a busy machine does not stretch.
struct sStopwatch
{
    QElapsedTimer wall;
    std::clock_t cpu = std::clock();

    sStopwatch() { wall.start(); }
};

struct sTimes
{
    double wallMs = -1;
    double cpuMs = -1;

    void Keep(const sStopwatch& watch)
    {
        const double wallNow = static_cast<double>(watch.wall.nsecsElapsed()) / 1e6;
        const double cpuNow = 1000.0 * static_cast<double>(std::clock() - watch.cpu) / CLOCKS_PER_SEC;
        wallMs = wallMs < 0 ? wallNow : std::min(wallMs, wallNow);
        cpuMs = cpuMs < 0 ? cpuNow : std::min(cpuMs, cpuNow);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QV_PROGRAM_DATA, dir.path())) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SetMeterCatalogue(&catalogue);
    CUSM meter(QStringLiteral("B1"), 0, 0);
    meter.SetMatrixVersion(CATALOGUE_VERSION);
    CLogData log(&meter);
    Fill(log);
    const QString path = dir.filePath(QStringLiteral("bench.log.csv"));
    sTimes write;
    sTimes read;
    for (int run = 0; run < RUNS; ++run) {
        sStopwatch watch;
        if (!log.WriteFile(path))
            return 1;
        write.Keep(watch);
        CLogData again(&meter);
        watch = sStopwatch();
        if (!again.ReadFile(nullptr, path) || again.GetSampleCount() != SAMPLES)
            return 1;
        read.Keep(watch);
    }
    std::printf("log of %d slots x %d s, file %lld bytes\n", USM_SLOT_COUNT, SAMPLES,
                static_cast<long long>(QFileInfo(path).size()));
    std::printf("write: %.0f ms (CPU %.0f ms), read: %.0f ms (CPU %.0f ms); best of %d, target under 200 ms each\n",
                write.wallMs, write.cpuMs, read.wallMs, read.cpuMs, RUNS);
    SetMeterCatalogue(nullptr);
    return 0;
}
