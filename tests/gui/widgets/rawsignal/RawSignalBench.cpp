// Benchmark, not a test: the time from a completed read of all paths of an eight-path meter
// (records of 2048 samples) to the redrawn chart, beside a bare QCustomPlot drawing the same
// sixteen curves with the same pens. Goal: at most 15 ms. Run build/bench_rawsignal; it needs
// no display.
#include "core/meter/raw/RawHeader.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "support/SideBySide.h"

#include <QApplication>
#include <cmath>
#include <qcustomplot.h>
#include <vector>

namespace {

constexpr int ROUNDS = 21;
constexpr double GOAL_MS = 15;
constexpr QSize SIZE(1200, 700);

} // namespace

int main(int argc, char** argv)
{
    bench::TakeOnce(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CWidgetRawDataSelector selector;
    CWidgetPERawData chart(&selector);
    chart.resize(SIZE);
    chart.show();
    QApplication::processEvents();

    std::vector<std::uint8_t> record(RAW_RECORD_SIZE, 0);
    SetRawHeaderInt16(record.data(), RawHeaderField::FifoSize, RAW_SAMPLE_COUNT);
    for (int i = RAW_HEADER_SIZE; i < RAW_RECORD_SIZE; ++i)
        record[static_cast<size_t>(i)] = static_cast<std::uint8_t>(std::lround(127 + 120 * std::sin(i * 0.37)));
    const auto read = [&] {
        chart.Signals().ClearAll();
        for (int path = 0; path < RAW_PATHS; ++path)
            for (int d = 0; d < RAW_DIRECTIONS; ++d)
                chart.Signals().Path(path).shown[d] = true;
        QString result;
        for (int path = 0; path < RAW_PATHS; ++path)
            chart.Signals().Arrive(path, record.data(), 0, result);
        chart.ReplotAll();
        chart.Chart()->Plot()->replot(QCustomPlot::rpImmediateRefresh);
    };
    read();

    // The same samples on a bare chart: sixteen graphs with the pens the raw chart draws with.
    QCustomPlot bare;
    bare.resize(SIZE);
    bare.show();
    bare.xAxis->setRange(0, RAW_SAMPLE_COUNT);
    bare.yAxis->setRange(-RAW_Y_RANGE, RAW_Y_RANGE);
    const CRaw& raw = chart.Signals().Path(0);
    for (int c = 0; c < RAW_PATHS * RAW_DIRECTIONS; ++c)
        bare.addGraph()->setPen(QPen(ToQColor(raw.colour[c % RAW_DIRECTIONS]), 1));
    const auto bareRead = [&] {
        for (int c = 0; c < RAW_PATHS * RAW_DIRECTIONS; ++c) {
            QVector<QCPGraphData> points(RAW_SAMPLE_COUNT);
            const auto& samples = raw.samples[static_cast<size_t>(c % RAW_DIRECTIONS)];
            for (int i = 0; i < RAW_SAMPLE_COUNT; ++i)
                points[i] = QCPGraphData(i, samples[static_cast<size_t>(i)]);
            bare.graph(c)->data()->set(points, true);
        }
        bare.replot(QCustomPlot::rpImmediateRefresh);
    };
    bench::PrintHeader("bare ms");
    bench::Print("8 paths x 2 x 2048 samples to the chart", bench::SideBySide(ROUNDS, read, bareRead), GOAL_MS, true);
    return 0;
}
