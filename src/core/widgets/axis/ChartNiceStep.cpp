/*
 * Picks tick steps for chart axes. The two major-step functions scale the span by the largest
 * power of 10 or 12 within it, and the wanted intervals per such power select a fraction or
 * multiple of it as the step. The minor step of a time axis is instead looked up in a table chosen
 * by the unit level. Nothing is stored between calls.
 */
#include "core/widgets/axis/ChartNiceStep.h"

#include <array>
#include <cmath>
#include <utility>

double ChartNiceStep(double x, int ticks)
{
    const double b = std::pow(10.0, std::floor(std::log10(x)));
    // Wanted intervals per b: a span of 700 with 5 ticks gives b = 100 and c = 0.71, so the step
    // is 200.
    const double c = ticks / (x / b);
    if (c > 40)
        return 0.05 * b;
    if (c > 20)
        return 0.1 * b;
    if (c > 10)
        return 0.2 * b;
    if (c > 4)
        return 0.5 * b;
    if (c > 2)
        return b;
    if (c > 0.5)
        return 2 * b;
    return std::ceil(x / b) * b;
}

double ChartNiceStep12(double x, int ticks)
{
    const double b = std::pow(12.0, std::floor(std::log(x) / std::log(12.0)));
    // A span of 30 with 6 ticks gives b = 12 and c = 2.4, so the step is 6.
    const double c = ticks / (x / b);
    if (c > 24)
        return b / 24;
    if (c > 12)
        return b / 12;
    if (c > 6)
        return b / 6;
    if (c > 4)
        return b / 4;
    if (c > 2)
        return b / 2;
    if (c > 1)
        return b;
    if (c > 0.5)
        return 2 * b;
    if (c > 1.0 / 3)
        return 3 * b;
    return std::ceil(x / b) * b;
}

namespace {

using Row = std::pair<double, double>; // step threshold, minor step

constexpr std::array<Row, 8> kSecondsMinutes{{{5, 1}, {10, 5}, {20, 10}, {60, 20}, {120, 60}, {360, 120},
                                              {720, 180}, {1440, 360}}};
constexpr std::array<Row, 6> kHours{{{1200, 600}, {3600, 1800}, {7200, 3600}, {21600, 7200}, {43200, 10800},
                                     {86400, 21600}}};
constexpr std::array<Row, 6> kDays{{{7200, 3600}, {14400, 7200}, {25200, 10800}, {46800, 21600},
                                    {86400, 43200}, {172800, 86400}}};
constexpr std::array<Row, 2> kWeeks{{{172800, 86400}, {604800, 604800}}};
constexpr std::array<Row, 5> kMonths{{{172800, 86400}, {1296000, 864000}, {5259600, 2629800},
                                      {15778800, 7889400}, {63115200, 31557600}}};
constexpr std::array<Row, 8> kYears{{{5259600, 2629800}, {15778800, 7889400}, {63115200, 31557600},
                                     {315576000, 157788000}, {1577880000, 315576000}, {3155760000, 631152000},
                                     {6311520000, 1577880000}, {9467280000, 3155760000}}};

// The minor step of the last row whose threshold the step reaches.
template <std::size_t N>
double LastRow(const std::array<Row, N>& rows, double step, bool inclusive)
{
    double minor = 0;
    // The thresholds ascend, so the last match wins; below the first one the result stays 0.
    for (const Row& row : rows)
        if (inclusive ? step >= row.first : step > row.first)
            minor = row.second;
    return minor;
}

} // namespace

double ChartTimeMinorStep(int level, double step)
{
    switch (level < 1 ? 1 : level) {
    case 1:
    case 2:
        return LastRow(kSecondsMinutes, step, true);
    case 3:
        return LastRow(kHours, step, true);
    case 4:
        // From days upward a step equal to a threshold keeps the row before: 7200 gives 0 here but
        // 3600 at the hours level.
        return LastRow(kDays, step, false);
    case 5:
        return LastRow(kWeeks, step, false);
    case 6:
        return LastRow(kMonths, step, false);
    case 7:
        return LastRow(kYears, step, false);
    default:
        return 0;
    }
}
