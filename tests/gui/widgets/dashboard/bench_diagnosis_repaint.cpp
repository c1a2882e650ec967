// What the live diagnosis costs each second: the repaint of all twelve dashboard widgets of
// a six-path meter, each drawn whole as after its one-second timer (the screen behind them
// is not redrawn), and the repaint of the site overview with eight meters. Run build/bench_diagnosis_repaint; it needs no
// display. Both should stay far below the one-second tick (target: under 20 ms each).
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/screens/ScreenDashboard.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/site/WidgetSiteContent.h"
#include "support/ExpertPass.h"
#include "support/ProgramData.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int VERSION = 150;
// Both the length given to the store's Init and the number of pushes per slot: at one value a
// second, 600 make the ten minutes.
constexpr int DEPTH = 600;
constexpr int SITE_METERS = 8;

// Answers every question about a meter with the one in `meter`, which is null until the benchmark
// sets it, and reports no replay.
class CBenchFrame : public QWidget, public CFrameHost
{
public:
    CUSM* meter = nullptr;
    CUSM* GetFrameSelection() const override { return meter; }
    CUSM* GetFrameCurrentUsm() const override { return meter; }
    QWidget* GetFrameFormWindow() const override { return nullptr; }
    CUSM* GetFrameFormUsm() const override { return meter; }
    bool IsFrameReplayingOnDashboard() const override { return false; }
};

// A meter of the site whose histories hold ten minutes of plausible values.
CUSM* AddMeter(const QString& name)
{
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, name, 4711, SERIAL_CONFIRMED, false);
    meter->SetMatrixVersion(VERSION);
    meter->SetPathMask(QStringLiteral("11111100"));
    CUsmValueStore* store = meter->GetValueStore();
    store->Init(DEPTH);
    for (int t = 0; t < DEPTH; ++t) {
        // One wave takes 2π x 60, about 377 s, so the history holds some 1.6 of them; the flow
        // below swings between 1210 and 1290.
        const double wave = std::sin(t / 60.0);
        store->Slot(SLOT_VOLUMENSTROM).Push(1250.0 + 40 * wave);
        store->Slot(SLOT_VWK).Push(8.2 + 0.3 * wave);
        store->Slot(SLOT_CM).Push(402.5);
        store->Slot(SLOT_PERFORMANCE).Push(98.0);
        store->Slot(SLOT_USE09STATUS).Push(1);
        for (int i = 0; i < USM_PATHS; ++i) {
            store->Slot(SLOT_VK0 + i).Push(8.0 + 0.1 * i + 0.3 * wave);
            store->Slot(SLOT_C0 + i).Push(402.5 + 0.1 * i);
            store->Slot(SLOT_G0 + i).Push(99.0);
            store->Slot(SLOT_AGCUP0 + i).Push(43.0);
            store->Slot(SLOT_AGCDOWN0 + i).Push(43.5);
            store->Slot(SLOT_SNRUP0 + i).Push(39.0);
            store->Slot(SLOT_SNRDOWN0 + i).Push(38.0);
        }
        // Zero words mean no error. With NO_VALUE here the path icons would have no state to show.
        for (int n = 0; n < ERROR_TAB_REGISTERS; ++n)
            store->Slot(SLOT_ERRORTAB0 + n).Push(0);
    }
    // Decoding comes after the pushes, as it works on the error words already in the store.
    store->DecodeErrorWords(true);
    return meter;
}

// The program-wide state a run needs. The library may call a benchmark function several times with
// different iteration counts, so the destructor must undo everything: otherwise the overview would
// hold 8 meters in the first call and 16 in the next.
struct sSite
{
    QTemporaryDir cache;
    CMatrixCatalogue catalogue;
    bool ok = false;

    sSite()
    {
        ok = catalogue.Load(QV_PROGRAM_DATA, cache.path());
        SetMeterCatalogue(&catalogue);
        LoadErrorTablesFrom(QStringLiteral(QV_PROGRAM_DATA));
    }
    ~sSite()
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        // The body of a destructor runs before the members go, so the global pointer is cleared
        // while the catalogue still exists.
        SetMeterCatalogue(nullptr);
    }
};

// Only the loop over `state` is timed. `site` is declared before `frame` and so outlives it: the
// meters are removed after the widgets' host is gone.
void BM_DashboardRepaint(benchmark::State& state)
{
    sSite site;
    if (!site.ok) {
        state.SkipWithError("no catalogue");
        return;
    }
    CBenchFrame frame;
    frame.meter = AddMeter(QStringLiteral("M1"));
    auto* dashboard = new CScreenDashboard(&frame);
    frame.resize(1272, 896);
    dashboard->resize(1272, 896);
    dashboard->SetMeter(frame.meter);
    frame.show();
    // Handles the events queued by show() now, so that they don't fall into the first timed pass.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (int w = 0; w < CScreenDashboard::WidgetCount; ++w) {
            // grab() paints at once into a pixmap, where update() would only queue a paint. One
            // iteration covers all the widgets, so the time reported is their sum.
            QPixmap picture = dashboard->GetWidget(static_cast<CScreenDashboard::EWidget>(w))->grab();
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BM_DashboardRepaint)->Unit(benchmark::kMillisecond);

void BM_SiteOverviewRepaint(benchmark::State& state)
{
    sSite site;
    if (!site.ok) {
        state.SkipWithError("no catalogue");
        return;
    }
    CBenchFrame frame;
    // Names run from "USM 1" to "USM 8"; the frame keeps the last one as its current meter.
    for (int i = 0; i < SITE_METERS; ++i)
        frame.meter = AddMeter(QStringLiteral("USM %1").arg(i + 1));
    auto* content = new CWidgetSiteContent(&frame);
    frame.resize(1300, 500);
    content->resize(1300, 500);
    frame.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QPixmap picture = content->grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_SiteOverviewRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed. A platform set
    // by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
