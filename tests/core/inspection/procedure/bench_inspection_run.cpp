// Benchmark, not a test: the time from the last page's continue to the report on disk, for
// an existing log of an hour (3,600 samples of every slot) and the program's calculation of
// the speed of sound: reading the log, calculating, writing the two-page report. The
// viewer is not started. The figure is the median of 21 runs, beside the fastest. The
// target is 300 ms.
#include "core/app/AppCore.h"
#include "core/inspection/InspectionSettings.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/LogBenchFill.h"
#include "core/tables/log/LogData.h"
#include "ScriptedPages.h"
#include "support/SideBySide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int SAMPLES = 3600;
constexpr int RUNS = 21;
constexpr int CATALOGUE_VERSION = 150;
constexpr double TARGET_MS = 300;

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppCore core;
    core.SetSettingsDir(dir.path());
    core.SetUserDataDir(dir.path());
    core.SetProgramDir(QV_PROGRAM_DATA);
    if (!core.GetCatalogue().Load(QV_PROGRAM_DATA, dir.path())) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SetMessageBoxPresenter([](QObject*, unsigned, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return IDOK;
    });
    SelectRuntimeLocale(0);
    CUSM meter(QStringLiteral("B1"), 0, 0);
    meter.SetMatrixVersion(CATALOGUE_VERSION);
    const QString logPath = dir.filePath(QStringLiteral("hour.log.csv"));
    {
        CLogData log(&meter);
        FillBenchLog(log, SAMPLES, [](int slot, int i) { return 10.0 + slot + std::sin(i / 60.0); });
        if (!log.WriteFile(logPath))
            return 1;
    }
    const QString pdf = dir.filePath(QStringLiteral("B1.pdf"));

    std::vector<double> times;
    const int runs = bench::Setting(RUNS, 1);
    for (int r = 0; r < runs; ++r) {
        QFile::remove(pdf);
        CScriptedPages pages;
        QElapsedTimer clock;
        double ms = -1;
        pages.start = [&](CInspectionSettings& s) {
            s.log_mode = LOG_MODE_EXISTING;
            s.log_file_existing = logPath;
            s.pdf_file = pdf;
            s.log_file = dir.filePath(QStringLiteral("B1.log.csv"));
            s.ref_mode = REF_MODE_NONE;
            s.aga10_sos_source = SOS_SOURCE_PROGRAM;
            return PAGE_CONTINUE;
        };
        // The gas page is the last one: its continue starts the clock; the report stops it
        // when it hands the written file to the viewer.
        pages.gas = [&](CInspectionSettings&) {
            clock.start();
            return PAGE_CONTINUE;
        };
        pages.onOpen = [&](const QString&) { ms = static_cast<double>(clock.nsecsElapsed()) / 1e6; };
        RunInspectionProcedure(&meter, pages);
        if (ms < 0 || !QFile::exists(pdf)) {
            std::fprintf(stderr, "no report written\n");
            return 1;
        }
        times.push_back(ms);
    }
    const double medianMs = bench::Median(times);
    std::printf("last page's continue to the report on disk, existing log of %d samples: %.1f ms median of %d runs, "
                "fastest %.1f ms (target %.0f ms)\n",
                SAMPLES, medianMs, runs, *std::min_element(times.begin(), times.end()), TARGET_MS);
    // Once, the figure says nothing of the goal.
    return medianMs <= TARGET_MS || bench::Once() ? 0 : 2;
}
