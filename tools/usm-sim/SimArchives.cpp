// The simulated period, day and month archives: one record a period with the means of the
// flow, the gas and the six paths, and counters that rise, with one reset.
#include "SimByteImage.h"
#include "SimLogbooks.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace {

constexpr int RECORD_BYTES = 230;
constexpr int PATHS = 6;

struct sArchiveShape
{
    int first;          // number of the oldest record
    int count;
    double hours;       // length of one period
};

// Period archive by the hour (numbers past 9999, as a meter that has run for years),
// day archive, month archive.
constexpr sArchiveShape SHAPES[SIM_ARCHIVES] = {{10230, 72, 1}, {0, 40, 24}, {3, 14, 730}};

constexpr double PATH_VELOCITY[PATHS] = {7.6, 8.4, 8.6, 8.5, 8.3, 7.7};

// The record's time as the logs of 2026-03-02 have it, moved by shift seconds.
std::uint32_t RecordTime(int archive, int k, int count, std::uint32_t shift)
{
    if (archive == 3) {
        // Months begin on the first; the newest is the current month of the logs.
        const QDateTime start(QDate(2026, 3, 1).addMonths(k - count + 1), QTime(0, 0), QTimeZone::utc());
        return static_cast<std::uint32_t>(start.toSecsSinceEpoch()) + shift;
    }
    const double hours = SHAPES[archive - 1].hours;
    return SIM_LOG_TIME - static_cast<std::uint32_t>(std::lround((count - 1 - k) * hours * 3600)) + shift;
}

std::vector<std::uint16_t> Record(int archive, int k, int count, std::uint32_t shift, std::uint32_t counters[9])
{
    const double hours = SHAPES[archive - 1].hours;
    const double s = std::sin(k / 5.0), c = std::cos(k / 7.0);
    const double flow = 1250 + 80 * s;
    CSimByteImage r(RECORD_BYTES);
    r.U32(0, RecordTime(archive, k, count, shift));
    // Columns 1 to 17: flow mean, maximum and minimum, mean velocity, speed of sound and
    // temperature, the six path velocities, pressure, profile, symmetry, swirl, cut-off.
    float columns[18] = {};
    columns[1] = static_cast<float>(flow);
    columns[2] = static_cast<float>(flow + 60);
    columns[3] = static_cast<float>(flow - 70);
    columns[4] = static_cast<float>(8.2 + 0.4 * s);
    columns[5] = static_cast<float>(402.5 + 0.3 * c);
    columns[6] = static_cast<float>(12.5 + 2 * std::sin(k / 8.0));
    for (int p = 0; p < PATHS; ++p)
        columns[7 + p] = static_cast<float>(PATH_VELOCITY[p] * (1 + 0.05 * s));
    columns[13] = static_cast<float>(42.5 + 0.3 * s);
    columns[14] = 1.12f;
    columns[15] = static_cast<float>(1.0 + 0.01 * s);
    columns[16] = static_cast<float>(1.5 + 0.5 * c);
    columns[17] = 0.3f;
    for (int col = 1; col <= 17; ++col)
        r.F32(4 * col, columns[col]);

    // Counters (columns 18 to 26): volume forward and reverse, disturbed volume, totals,
    // error time, status, error count. The reverse total was reset once.
    counters[0] += static_cast<std::uint32_t>(std::lround(flow * hours));
    counters[1] += k % 9 == 4 ? 3u : 0u;
    counters[2] += k % 11 == 6 ? static_cast<std::uint32_t>(std::lround(flow * hours / 60)) : 0u;
    counters[4] = counters[0] + counters[2];
    counters[5] = k == count / 2 ? 0u : counters[5] + (k % 9 == 4 ? 3u : 0u);
    counters[6] += k % 11 == 6 ? 60u : 0u;
    counters[7] = k % 11 == 6 ? 0x0400u : 0u;
    counters[8] += k % 11 == 6 ? 1u : 0u;
    for (int i = 0; i < 9; ++i)
        r.U32(4 * (18 + i), counters[i]);

    // Per path: velocity, speed of sound, performance, AGC up and down (columns 27 to 56).
    for (int p = 0; p < PATHS; ++p) {
        const int at = 4 * (27 + 5 * p);
        r.F32(at, static_cast<float>(PATH_VELOCITY[p] * (1 + 0.05 * s)));
        r.F32(at + 4, static_cast<float>(402.4 + 0.1 * p + 0.3 * c));
        r.F32(at + 8, static_cast<float>(99.5 - (k % 11 == 6 && p == 2 ? 7 : 0) + 0.1 * s));
        r.F32(at + 12, static_cast<float>(42 + p % 3 + 0.5 * s));
        r.F32(at + 16, static_cast<float>(42 + p % 3 - 0.5 * c));
    }
    return r.Registers();
}

} // namespace

int SimArchiveFirst(int archive)
{
    return archive >= 1 && archive <= SIM_ARCHIVES ? SHAPES[archive - 1].first : 0;
}

std::vector<std::vector<std::uint16_t>> SimArchiveRecords(int archive, std::uint32_t newest)
{
    std::vector<std::vector<std::uint16_t>> records;
    if (archive < 1 || archive > SIM_ARCHIVES)
        return records;
    const int count = SHAPES[archive - 1].count;
    std::uint32_t counters[9] = {123456, 12, 0, 0, 0, 40, 0, 0, 0};
    for (int k = 0; k < count; ++k)
        records.push_back(Record(archive, k, count, newest - SIM_LOG_TIME, counters));
    return records;
}
