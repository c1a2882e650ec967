// What a four-hour trend costs: 8 curves of 14,400 points (one a second). Prints the time
// of one redraw, of the per-second update (eight new points taken into the chart) and of a
// whole new plot. Run build/bench_chart_trend; it needs no display.
#include "gui/widgets/chart/Chart.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

namespace {

constexpr int CURVES = 8, POINTS = 14400, STEP = POINTS / 5;
constexpr double START = 46000.0; // an OLE date
constexpr double SECOND = 1.0 / 86400.0;
constexpr COLORREF COLOURS[CURVES] = {0x00BD84, 0xD2C246, 0x764B16, 0x0000FF, 0x9F52AA, 0x00CCFF, 0x00FF00, 0xFF0000};

double Value(int curve, long long t)
{
    return 10 + curve + std::sin(t / 300.0 + curve) + 0.2 * std::sin(t * 1.7 + curve * 3.1);
}

// A shown trend chart with the window full up to its last point but `free` points.
std::unique_ptr<CChart> MakeTrendChart(int free)
{
    auto chart = std::make_unique<CChart>(nullptr, 8233);
    chart->resize(1200, 500);
    chart->show();
    chart->SetTimeAxis(true, CChart::CLOCK_24_HOUR);
    chart->SetLegendShown(true);
    chart->SetCurveCount(CURVES);
    chart->SetPointCount(POINTS);
    chart->SetXRange({START, START + POINTS * SECOND});
    for (int c = 0; c < CURVES; ++c)
    {
        chart->SetCurveStyle(c, {COLOURS[c], CHART_PLOT_LINE, CHART_MARKER_NONE, CHART_LINE_TYPE_CODES[1]});
        chart->SetCurveLabel(c, QStringLiteral("Pfad %1").arg(c + 1));
        for (int p = 0; p < POINTS - free; ++p)
            chart->SetPoint(c, p, START + p * SECOND, Value(c, p));
    }
    chart->EndUpdate();
    chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
    return chart;
}

void BM_Redraw(benchmark::State& state)
{
    const auto chart = MakeTrendChart(0);
    for (auto _ : state)
        chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

// The same ten minutes of it: few points, drawn smooth.
void BM_RedrawTenMinutes(benchmark::State& state)
{
    const auto chart = MakeTrendChart(0);
    chart->SetXRange({START + (POINTS - 600) * SECOND, START + POINTS * SECOND});
    chart->EndUpdate();
    for (auto _ : state)
        chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_RedrawTenMinutes)->Unit(benchmark::kMillisecond);

// One second of the trend: a point per curve, and every fifth of the window a move on.
void BM_SecondUpdate(benchmark::State& state)
{
    const auto chart = MakeTrendChart(STEP);
    long long t = POINTS - STEP;
    int end = POINTS - STEP;
    for (auto _ : state)
    {
        if (end == POINTS)
        {
            chart->ShiftLeft(STEP);
            end -= STEP;
        }
        for (int c = 0; c < CURVES; ++c)
            chart->SetPoint(c, end, START + t * SECOND, Value(c, t));
        chart->EndUpdate();
        ++end;
        ++t;
    }
}
BENCHMARK(BM_SecondUpdate)->Unit(benchmark::kMicrosecond);

// The same without the window moving: the usual second.
void BM_SecondUpdateNoMove(benchmark::State& state)
{
    const auto chart = MakeTrendChart(POINTS / 2);
    int end = POINTS / 2;
    for (auto _ : state)
    {
        if (end == POINTS)
        {
            state.PauseTiming();
            for (int c = 0; c < CURVES; ++c)
                for (int p = POINTS / 2; p < POINTS; ++p)
                    chart->SetPoint(c, p, CChartData::DEFAULT_NULL, CChartData::DEFAULT_NULL);
            chart->EndUpdate();
            end = POINTS / 2;
            state.ResumeTiming();
        }
        for (int c = 0; c < CURVES; ++c)
            chart->SetPoint(c, end, START + end * SECOND, Value(c, end));
        chart->EndUpdate();
        ++end;
    }
}
BENCHMARK(BM_SecondUpdateNoMove)->Unit(benchmark::kMicrosecond);

// A whole new plot: every point set and taken.
void BM_Replot(benchmark::State& state)
{
    const auto chart = MakeTrendChart(0);
    for (auto _ : state)
    {
        for (int c = 0; c < CURVES; ++c)
            for (int p = 0; p < POINTS; ++p)
                chart->SetPoint(c, p, START + p * SECOND, Value(c, p));
        chart->EndUpdate();
    }
}
BENCHMARK(BM_Replot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
