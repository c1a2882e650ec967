// What a live plot costs each second: 16 curves over a full ten-minute window (600 points
// each), the window about to move on or not. Prints the time of one tick (16 new values
// read, stored and drawn). Run build/bench_widget_peplot; it needs no display.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/platform/Clock.h"
#include "core/tables/plots/PlotList.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/plot/WidgetPEPlot.h"
#include "support/ExpertPass.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <qcustomplot.h>

namespace {

// MACROS has this size, so the two must change together; with too few names the rest would be null
// pointers.
constexpr int CURVES = 16;
const char* const MACROS[CURVES] = {"VK0", "VK1", "VK2", "VK3", "VK4", "VK5", "C0", "C1",
                                    "C2",  "C3",  "C4",  "C5",  "Cm",  "Vwk", "AgcUp0", "AgcUp1"};

class CBenchPlot : public CWidgetPEPlot
{
public:
    using CWidgetPEPlot::CWidgetPEPlot;
    // Set by the benchmark before each tick, as ReadCurveValue is not given the time.
    std::int64_t t = 0;

protected:
    bool ReadCurveValue(std::size_t curve, double& value) const override
    {
        // Each curve swings by 1 around its own level, 10 to 25, with its own phase. One swing
        // takes about 377 seconds, so a full window holds more than one. The values reach at most
        // 26.
        value = 10 + static_cast<double>(curve) + std::sin(static_cast<double>(t) / 60.0 + static_cast<double>(curve));
        return true;
    }
    // A common unit keeps the plot out of per cent mode, whose conversion would otherwise be timed
    // as well.
    QString ReadCurveUnit(std::size_t) const override { return QStringLiteral("m/s"); }
};

// The library may call this function several times to find its number of iterations, so each call
// builds its whole setting and takes it down again.
void BM_Tick(benchmark::State& state)
{
    QTemporaryDir cache;
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QV_PROGRAM_DATA, cache.path())) {
        state.SkipWithError("no catalogue");
        return;
    }
    SetMeterCatalogue(&catalogue);
    const QDateTime start(QDate(2027, 3, 5), QTime(10, 0));
    Clock::SetFixed(start);
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, QStringLiteral("M1"), 0, 0, false);
    sPlotList plot;
    plot.autoscale = true;
    for (int i = 0; i < CURVES; ++i) {
        CPlotEntry c(SELECTED_USM, catalogue.FindByMacro(nullptr, QString::fromLatin1(MACROS[i])));
        c.colour = static_cast<COLORREF>(0x101010 * (i + 1));
        c.maximum = 40;
        plot.curves.push_back(c);
    }
    {
        // The block ends the widget's life before its meter is removed below.
        CBenchPlot widget;
        widget.resize(1200, 600);
        widget.show();
        widget.LoadPlot(meter, &plot);
        const std::int64_t t0 = start.toSecsSinceEpoch();
        // The widget's own t is the loop counter, so the values read belong to the second being
        // ticked. 599 ticks fill points 1 to 599.
        for (widget.t = t0 + 1; widget.t < t0 + CWidgetPEPlot::WINDOW_SECONDS; ++widget.t)
            widget.Tick(widget.t);
        // Draws once outside the measurement, so the first drawing of the full window is not
        // counted.
        widget.GetChart()->Plot()->replot(QCustomPlot::rpImmediateRefresh);
        // Each iteration is one second inside the full window (the window does not move).
        const std::int64_t last = widget.t - 1;
        for (auto _ : state) {
            widget.Tick(last);
            // An immediate replot draws before it returns, so the drawing falls inside the
            // measured time; a queued one would wait for the event loop.
            widget.GetChart()->Plot()->replot(QCustomPlot::rpImmediateRefresh);
        }
    }
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), meter);
    Clock::Release();
    // The catalogue is a local of this function, so the global pointer is cleared before it goes.
    SetMeterCatalogue(nullptr);
}

BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is built, since that is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
