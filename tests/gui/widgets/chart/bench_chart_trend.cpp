// Benchmark, not a test: what a four-hour trend costs, 8 curves of 14,400 points (one a
// second) with the trend's 2-pixel pens, beside a bare QCustomPlot drawing the same curves
// with the same pens and hints. Prints the redraw, a second's update with its redraw, the
// update alone and a whole new plot. Goal: the redraw at most half the bare chart's time.
// Run build/bench_chart_trend; it needs no display. With --image <file.png> it also writes
// the trend as drawn, to compare the picture of two builds.
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/chart/ChartStyle.h"
#include "support/SideBySide.h"

#include <QApplication>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

namespace {

constexpr int CURVES = 8, POINTS = 14400, STEP = POINTS / 5, ROUNDS = 21, REDRAWS = 10;
constexpr double START = 46000.0; // an OLE date
constexpr double SECOND = 1.0 / 86400.0;
constexpr double REDRAW_GOAL = 0.5;
constexpr QSize SIZE(1200, 500);
constexpr COLORREF COLOURS[CURVES] = {0x00BD84, 0xD2C246, 0x764B16, 0x0000FF, 0x9F52AA, 0x00CCFF, 0x00FF00, 0xFF0000};
const int LINE_TYPE = CHART_LINE_TYPE_CODES[1]; // what the trend widget draws with

double Value(int curve, long long t)
{
    return 10 + curve + std::sin(t / 300.0 + curve) + 0.2 * std::sin(t * 1.7 + curve * 3.1);
}

// A shown trend chart with the window full up to its last point but `free` points.
std::unique_ptr<CChart> MakeTrendChart(int free)
{
    auto chart = std::make_unique<CChart>(nullptr, 8233);
    chart->resize(SIZE);
    chart->show();
    chart->SetTimeAxis(true, CChart::CLOCK_24_HOUR);
    chart->SetLegendShown(true);
    chart->SetCurveCount(CURVES);
    chart->SetPointCount(POINTS);
    chart->SetXRange({START, START + POINTS * SECOND});
    for (int c = 0; c < CURVES; ++c) {
        chart->SetCurveStyle(c, {COLOURS[c], CHART_PLOT_LINE, CHART_MARKER_NONE, LINE_TYPE});
        chart->SetCurveLabel(c, QStringLiteral("Pfad %1").arg(c + 1));
        for (int p = 0; p < POINTS - free; ++p)
            chart->SetPoint(c, p, START + p * SECOND, Value(c, p));
    }
    chart->EndUpdate();
    chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
    return chart;
}

// The same curves on a bare QCustomPlot: the same pens, fast polylines, no smoothing of
// dense curves, adaptive sampling as the library sets it, a legend below.
std::unique_ptr<QCustomPlot> MakeBarePlot()
{
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(SIZE);
    plot->show();
    plot->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    plot->legend->setVisible(true);
    plot->xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>(new QCPAxisTickerDateTime));
    for (int c = 0; c < CURVES; ++c) {
        QCPGraph* graph = plot->addGraph();
        graph->setPen(QPen(ToQColor(COLOURS[c]), ChartLineWidth(LINE_TYPE)));
        graph->setAntialiased(false);
        graph->setName(QStringLiteral("Pfad %1").arg(c + 1));
        QVector<QCPGraphData> points(POINTS);
        for (int p = 0; p < POINTS; ++p)
            points[p] = QCPGraphData(p, Value(c, p));
        graph->data()->set(points, true);
    }
    plot->xAxis->setRange(0, POINTS);
    plot->yAxis->setRange(8, 20);
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return plot;
}

} // namespace

int main(int argc, char** argv)
{
    bench::TakeOnce(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::PrintHeader("bare ms");
    {
        const auto chart = MakeTrendChart(0);
        const auto bare = MakeBarePlot();
        const QStringList arguments = QCoreApplication::arguments();
        const qsizetype image = arguments.indexOf(QStringLiteral("--image"));
        if (image > 0 && image + 1 < arguments.size() && !chart->RenderImage(SIZE).save(arguments[image + 1]))
            return 1;
        const bench::sFigure redraw = bench::SideBySide(
            ROUNDS, [&] { for (int i = 0; i < REDRAWS; ++i) chart->Plot()->replot(QCustomPlot::rpImmediateRefresh); },
            [&] { for (int i = 0; i < REDRAWS; ++i) bare->replot(QCustomPlot::rpImmediateRefresh); });
        bench::Print("redraw x10, 8 x 14,400 points", redraw, REDRAW_GOAL);
    }
    {
        // One second of the trend, with the redraw it causes: a point per curve, and every
        // fifth of the window a move on; the bare chart takes a point and drops the oldest.
        const auto chart = MakeTrendChart(STEP);
        const auto bare = MakeBarePlot();
        long long t = POINTS - STEP;
        int end = POINTS - STEP;
        long long bareT = POINTS;
        constexpr int SECONDS = 10;
        const auto seconds = [&](bool redraw) {
            for (int s = 0; s < SECONDS; ++s) {
                if (end == POINTS) {
                    chart->ShiftLeft(STEP);
                    end -= STEP;
                }
                for (int c = 0; c < CURVES; ++c)
                    chart->SetPoint(c, end, START + t * SECOND, Value(c, t));
                chart->EndUpdate();
                if (redraw)
                    chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
                ++end;
                ++t;
            }
        };
        const bench::sFigure second = bench::SideBySide(
            ROUNDS, [&] { seconds(true); },
            [&] {
                for (int s = 0; s < SECONDS; ++s) {
                    for (int c = 0; c < CURVES; ++c) {
                        bare->graph(c)->addData(bareT, Value(c, bareT));
                        bare->graph(c)->data()->removeBefore(bareT - POINTS);
                    }
                    bare->xAxis->setRange(bareT - POINTS, bareT);
                    bare->replot(QCustomPlot::rpImmediateRefresh);
                    ++bareT;
                }
            });
        bench::Print("a second's update and redraw x10", second, REDRAW_GOAL);
        const bench::sFigure intake = bench::SideBySide(ROUNDS, [&] { seconds(false); }, {});
        std::printf("%-44s %10.2f  (the points taken, the redraw queued)\n", "a second's update alone x10", intake.oursMs);
    }
    {
        const auto chart = MakeTrendChart(0);
        const bench::sFigure replot = bench::SideBySide(ROUNDS, [&] {
            for (int c = 0; c < CURVES; ++c)
                for (int p = 0; p < POINTS; ++p)
                    chart->SetPoint(c, p, START + p * SECOND, Value(c, p));
            chart->EndUpdate();
            chart->Plot()->replot(QCustomPlot::rpImmediateRefresh);
        }, {});
        std::printf("%-44s %10.2f  (every point set, taken and drawn)\n", "a whole new plot", replot.oursMs);
    }
    return 0;
}
