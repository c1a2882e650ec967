// How long filling and repainting a logbook-sized grid takes: 10,000 rows of 8 columns.
// Run build/bench_ui_grid; it needs no display.
#include "gui/ui/grid/SparkGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000, kColumns = 8;

void Fill(CSparkGrid& grid, bool redrawOff = true)
{
    if (redrawOff)
        grid.SetRedraw(false);
    grid.SetColumnCount(kColumns);
    grid.SetRowCount(kRows + 1);
    grid.SetFixedRowCount(1);
    for (int c = 0; c < kColumns; ++c)
        grid.SetItemText(0, c, QStringLiteral("Spalte %1").arg(c));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            grid.SetItemText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    if (redrawOff)
        grid.SetRedraw(true);
}

void BM_FillGrid(benchmark::State& state)
{
    for (auto _ : state) {
        CSparkGrid grid;
        grid.resize(1000, 700);
        Fill(grid);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// The same while the grid is shown and repaints as cells change.
void BM_FillShownGrid(benchmark::State& state)
{
    for (auto _ : state) {
        CSparkGrid grid;
        grid.resize(1000, 700);
        grid.show();
        Fill(grid, false);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_FillShownGrid)->Unit(benchmark::kMillisecond);

void BM_RepaintGrid(benchmark::State& state)
{
    CSparkGrid grid;
    grid.resize(1000, 700);
    Fill(grid);
    grid.show();
    QImage target(grid.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        grid.render(&p);
    }
}
BENCHMARK(BM_RepaintGrid)->Unit(benchmark::kMillisecond);

void BM_ScrollAndRepaint(benchmark::State& state)
{
    CSparkGrid grid;
    grid.resize(1000, 700);
    Fill(grid);
    grid.show();
    QImage target(grid.size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        grid.verticalScrollBar()->setValue((step++ * 997) % grid.verticalScrollBar()->maximum());
        QPainter p(&target);
        grid.render(&p);
    }
}
BENCHMARK(BM_ScrollAndRepaint)->Unit(benchmark::kMillisecond);

// A logbook that grows while it is shown: one row at a time, as entries arrive. The time
// per row must not grow with the rows already there.
void BM_AppendRowByRow(benchmark::State& state)
{
    for (auto _ : state) {
        CSparkGrid grid;
        grid.resize(1000, 700);
        grid.SetColumnCount(kColumns);
        grid.SetRowCount(1);
        grid.SetFixedRowCount(1);
        grid.show();
        for (int r = 1; r <= state.range(0); ++r) {
            grid.SetRowCount(r + 1);
            grid.SetItemText(r, 0, QString::number(r));
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_AppendRowByRow)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A benchmark needs no display.
    std::vector<char*> args(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    args.push_back(platform);
    args.push_back(offscreen);
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
