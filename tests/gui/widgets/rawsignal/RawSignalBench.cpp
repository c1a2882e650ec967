// Prints the time from a completed read of all paths of an eight-path meter (records of
// 2048 samples taken by the chart) to the redrawn chart. Not a test: the target is under
// 30 ms on the developer's machine.
#include "core/meter/raw/RawHeader.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include <QApplication>
#include <QElapsedTimer>
#include <qcustomplot.h>
#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    constexpr int kRounds = 50;
    CWidgetRawDataSelector selector;
    CWidgetPERawData chart(&selector);
    chart.resize(1200, 700);
    chart.show();
    QApplication::processEvents();

    std::vector<std::uint8_t> record(RAW_RECORD_SIZE, 0);
    SetRawHeaderInt16(record.data(), RawHeaderField::FifoSize, RAW_SAMPLE_COUNT);
    for (int i = RAW_HEADER_SIZE; i < RAW_RECORD_SIZE; ++i)
        record[static_cast<size_t>(i)] = static_cast<std::uint8_t>(std::lround(127 + 120 * std::sin(i * 0.37)));
    for (int path = 0; path < RAW_PATHS; ++path)
        for (int d = 0; d < RAW_DIRECTIONS; ++d)
            chart.Signals().Path(path).shown[d] = true;

    double total = 0, worst = 0, best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        chart.Signals().ClearAll();
        for (int path = 0; path < RAW_PATHS; ++path)
            for (int d = 0; d < RAW_DIRECTIONS; ++d)
                chart.Signals().Path(path).shown[d] = true;
        QElapsedTimer timer;
        timer.start();
        QString result;
        for (int path = 0; path < RAW_PATHS; ++path)
            chart.Signals().Arrive(path, record.data(), 0, result);
        chart.ReplotAll();
        chart.Chart()->Plot()->replot(QCustomPlot::rpImmediateRefresh);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
        best = std::min(best, ms);
    }
    std::printf("8 paths x 2 directions x %d samples, read to redrawn chart: "
                "mean %.1f ms, worst %.1f ms, best %.1f ms (%d rounds)\n",
                RAW_SAMPLE_COUNT, total / kRounds, worst, best, kRounds);
    return 0;
}
