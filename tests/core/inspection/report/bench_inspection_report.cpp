// Benchmark, not a test: the time to write the two-page inspection report of a six-path
// meter from a log of an hour (3,600 samples of every slot). The target is 50 ms. To show
// what the time goes to, it also writes a document with only the report's fonts, pictures
// and two empty pages, and counts the primitives the report draws.
#include "core/app/AppCore.h"
#include "core/inspection/InspectionSettings.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/report/PdfInspectionReport.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/pdf/PdfOutput.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/log/LogData.h"
#include "core/ui/images/PngIds.h"
#include "core/tables/LogBenchFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int SAMPLES = 3600;
constexpr int RUNS = 7;
constexpr int CATALOGUE_VERSION = 150;
constexpr double TARGET_MS = 50;

// The best of the runs, as wall-clock and as the process's CPU time.
struct sTimes
{
    double wallMs = 1e9;
    double cpuMs = 1e9;
};

sTimes Measure(const std::function<void()>& run)
{
    sTimes best;
    for (int r = 0; r < RUNS; ++r) {
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpu = std::clock();
        run();
        best.wallMs = std::min(best.wallMs, static_cast<double>(wall.nsecsElapsed()) / 1e6);
        best.cpuMs = std::min(best.cpuMs, 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CAppCore core;
    core.SetSettingsDir(dir.path());
    core.SetUserDataDir(dir.path());
    if (!core.GetCatalogue().Load(QV_PROGRAM_DATA, dir.path())) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SelectRuntimeLocale(0);
    CUSM meter(QStringLiteral("B1"), 0, 0);
    meter.SetMatrixVersion(CATALOGUE_VERSION);
    CLogData log(&meter);
    // Every slot holds a value moving around its level.
    FillBenchLog(log, SAMPLES, [](int slot, int i) { return 10.0 + slot + std::sin(i / 60.0); });
    CInspectionSettings settings(&meter);
    settings.ref_mode = REF_MODE_NONE;
    sAga10Input calculation;
    calculation.composition = &settings.gu;
    calculation.pressure = settings.pressure;
    calculation.temperature = settings.temperature;
    CalcAga10SpeedOfSound(calculation);
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));

    long primitives = 0;
    const sTimes report = Measure([&] {
        CPdfInspectionReport writer(&meter, log, nullptr, settings, calculation, {});
        writer.SetHooks({{}, [](const QString& e) { std::fprintf(stderr, "%s\n", qPrintable(e)); }, [](const QString&) {}});
        primitives = 0;
        writer.SetObserver([&](int, const sPdfPrimitive&) { ++primitives; });
        writer.Write(path);
    });
    const qint64 reportBytes = QFileInfo(path).size();
    const sTimes frame = Measure([&] {
        CPdfDocument document;
        document.AddTrueTypeFont(REPORT_FONT_FACE, false);
        document.AddTrueTypeFont(REPORT_FONT_FACE, true);
        int w = 0, h = 0;
        PdfAddReportImage(document, {}, w, h);
        PdfAddPngResource(document, IDP_PIPE_SIDE, 0xFFFFFF);
        PdfAddPngResource(document, IDP_PIPE_SECTION, 0xFFFFFF);
        for (int page = 0; page < 2; ++page) {
            CPdfCanvas canvas(document, document.AppendStandardPage(PDF_PORTRAIT));
            canvas.SelectFont(0, 5);
            canvas.ShowText(10, 10, 0, QStringLiteral("PRÜFPROTOKOLL 0123456789,.%()"));
            canvas.Close();
        }
        PdfSaveToFile(document, path);
    });

    std::printf("two-page report of %d samples: %.1f ms wall, %.1f ms CPU (target %.0f ms); %ld primitives, %lld bytes\n",
                SAMPLES, report.wallMs, report.cpuMs, TARGET_MS, primitives, static_cast<long long>(reportBytes));
    std::printf("of which document, fonts, pictures and saving alone: %.1f ms wall, %.1f ms CPU\n", frame.wallMs,
                frame.cpuMs);
    return report.wallMs <= TARGET_MS ? 0 : 2;
}
