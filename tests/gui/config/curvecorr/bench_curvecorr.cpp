// What a fit and a chart refresh of the curve correction cost: twelve points fitted with all
// five terms and the 2000-sample curve computed, and the chart given its points and the
// fitted curve and drawn. Run build/bench_curvecorr; it needs no display.
#include "core/config/curvecorr/CurveChartData.h"
#include "core/config/curvecorr/CurveCorrection.h"
#include "gui/config/curvecorr/PEKennGraf.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <qcustomplot.h>

namespace {

// Twelve points off a known curve with some scatter, 40 to 2400 m3/h.
CCurveCorrection TwelvePoints()
{
    CCurveCorrection curve;
    for (int i = 0; i < 12; ++i) {
        const double q = 40.0 + 215.0 * i;
        const double e = -30.0 / q + 0.1 + 2e-4 * q - 5e-8 * q * q + 0.02 * std::sin(i);
        curve.points.push_back(PointFromM3h(q, e));
    }
    curve.terms.fill(true);
    return curve;
}

void BM_FitWithCurve(benchmark::State& state)
{
    CCurveCorrection curve = TwelvePoints();
    for (auto _ : state) {
        curve.Fit();
        const std::vector<sCurveSample> samples = CurveSamples(curve, CurveAxesFor(curve).flowMax);
        benchmark::DoNotOptimize(samples.data());
    }
    if (!IsUsableFit(curve.status))
        state.SkipWithError("the fit failed");
}

void BM_ChartRefresh(benchmark::State& state)
{
    CCurveCorrection curve = TwelvePoints();
    curve.Fit();
    curve.curveShown = true;
    CPEKennGraf chart(nullptr, curve);
    chart.resize(720, 540);
    chart.show();
    chart.Setup();
    for (auto _ : state) {
        chart.ShowPoints();
        chart.ShowFit();
        chart.Plot()->replot(QCustomPlot::rpImmediateRefresh);
    }
}

BENCHMARK(BM_FitWithCurve)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
