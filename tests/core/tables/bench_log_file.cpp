// Benchmark, not a test: the time to write and to read a recorded log of every slot over an
// hour (137 slots x 3,600 seconds). The target is under 200 ms each.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "core/tables/log/LogData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int SAMPLES = 3600;
constexpr int RUNS = 5;
constexpr int CATALOGUE_VERSION = 150;

// Every slot with storage holds a changing value with decimals, one sample in 50 missing.
void Fill(CLogData& log)
{
    log.InitSamples(SAMPLES);
    log.SetNewestTime(Clock::NowSecs());
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        sUsmValue& value = log.Slot(slot);
        for (int i = 0; i < value.depth; ++i)
            value.Push(i % 50 == 7 ? NO_VALUE : slot * 100.0 + i * 0.37);
        if (value.inUse && value.kind == SLOT_KIND_CYCLIC)
            value.ComputeMean();
    }
}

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
    qint64 bestWrite = -1;
    qint64 bestRead = -1;
    for (int run = 0; run < RUNS; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!log.WriteFile(path))
            return 1;
        const qint64 written = timer.elapsed();
        CLogData read(&meter);
        timer.restart();
        if (!read.ReadFile(nullptr, path) || read.GetSampleCount() != SAMPLES)
            return 1;
        const qint64 readMs = timer.elapsed();
        bestWrite = bestWrite < 0 ? written : std::min(bestWrite, written);
        bestRead = bestRead < 0 ? readMs : std::min(bestRead, readMs);
    }
    std::printf("log of %d slots x %d s, file %lld bytes\n", USM_SLOT_COUNT, SAMPLES,
                static_cast<long long>(QFileInfo(path).size()));
    std::printf("write: %lld ms, read: %lld ms (best of %d; target under 200 ms each)\n",
                static_cast<long long>(bestWrite), static_cast<long long>(bestRead), RUNS);
    SetMeterCatalogue(nullptr);
    return 0;
}
