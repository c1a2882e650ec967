// The simulated parameter log, event log and substitute-value table.
#include "SimByteImage.h"
#include "SimLogbooks.h"

#include <QString>

namespace {

constexpr int PARAMLOG_BYTES = 9604;
constexpr int PARAMLOG_ENTRY_BYTES = 48;
constexpr int PARAMLOG_VALUE_BYTES = 20;
constexpr int EVENTLOG_BYTES = 8008;
constexpr int EVENTLOG_ENTRY_BYTES = 8;
constexpr int SUBST_RECORD_BYTES = 314;
constexpr int SUBST_HEADER_VERSION = 146;

// Coordinates as the meter codes them: letter index in the high byte, number in the low.
constexpr unsigned Coordinate(char letter, int number) { return static_cast<unsigned>((letter - 'A') << 8 | number); }
constexpr unsigned Coordinate2(char first, char second, int number)
{
    return static_cast<unsigned>(((first - '@') * 26 + (second - 'A')) << 8 | number);
}

struct sChange
{
    std::uint32_t age;   // seconds before the newest time
    unsigned job;
    unsigned coordinate;
    const char* before;  // code page 437
    const char* after;
};

struct sEvent
{
    std::uint32_t age;
    unsigned job;
    unsigned info;
};

} // namespace

std::vector<std::uint16_t> SimParameterLog(std::uint32_t newest)
{
    static const sChange changes[] = {
        {6 * SIM_DAY, 20, Coordinate('J', 45), "15 min", "60 min"},
        {5 * SIM_DAY, 20, Coordinate('C', 6), "QV-DEMO", "QV-NORD-7"},
        {4 * SIM_DAY + 3600, 20, Coordinate('F', 1), "1.013", "42.500"},
        {4 * SIM_DAY, 21, 0, "", ""},                                   // another job: no change
        {3 * SIM_DAY, 20, Coordinate('Z', 99), "0", "1"},                // no value there
        {2 * SIM_DAY, 20, Coordinate('B', 5), "1000.0000", "998.7500"},
        {SIM_DAY + 7200, 20, Coordinate2('A', 'A', 1), "0", "3"},
        {SIM_DAY, 20, Coordinate('F', 2), "15.00 \xF8" "C", "21.50 \xF8" "C"},
        {3600, 20, Coordinate('C', 6), "Gr\x81nstra\xE1" "e", "ABCDEFGHIJKLMNOPQRST"}, // 20 bytes, no end
    };
    CSimByteImage image(PARAMLOG_BYTES);
    image.U16(0, std::size(changes));
    int at = 4;
    for (const sChange& c : changes) {
        image.U32(at, newest - c.age);
        image.U16(at + 4, c.job);
        image.U16(at + 6, c.coordinate);
        image.Text(at + 8, c.before, PARAMLOG_VALUE_BYTES);
        image.Text(at + 8 + PARAMLOG_VALUE_BYTES, c.after, PARAMLOG_VALUE_BYTES);
        at += PARAMLOG_ENTRY_BYTES;
    }
    return image.Registers();
}

std::vector<std::uint16_t> SimEventLog(std::uint32_t newest)
{
    static const sEvent events[] = {
        {7 * SIM_DAY, 1, 0},                        // power on
        {7 * SIM_DAY - 60, 0, 0},
        {6 * SIM_DAY + 600, 20, Coordinate('J', 45)},
        {6 * SIM_DAY, 10, 4},                       // error 4 comes
        {5 * SIM_DAY + 60, 11, 4},                  // and goes
        {5 * SIM_DAY, 20, Coordinate('C', 6)},
        {4 * SIM_DAY, 10, 17},
        {3 * SIM_DAY + 300, 50, 0x0C00},            // status word
        {3 * SIM_DAY, 20, Coordinate('Z', 99)},     // a coordinate without value
        {3 * SIM_DAY - 60, 12, 0},
        {2 * SIM_DAY, 13, 0},
        {2 * SIM_DAY - 3600, 10, 130},              // a warning
        {SIM_DAY + 60, 2, 0},                       // power off
        {SIM_DAY, 1, 0},
        {SIM_DAY - 60, 7, 12},                      // a job the program does not know
        {3600, 11, 130},
        {60, 50, 0x8000},
    };
    CSimByteImage image(EVENTLOG_BYTES);
    image.U16(0, std::size(events));
    int at = 8;
    for (const sEvent& e : events) {
        image.U32(at, newest - e.age);
        image.U16(at + 4, e.job);
        image.U16(at + 6, e.info);
        at += EVENTLOG_ENTRY_BYTES;
    }
    return image.Registers();
}

std::vector<std::uint16_t> SimSubstituteValues(int version)
{
    // Before 146 the meter has 24 ranges and no header; 146 sends 22 boundaries (which the
    // program replaces by its fixed table); later versions send their own.
    static const std::vector<float> own = {-30, -20, -10, -5, -2, -1, -0.5f, 0.5f, 1, 2, 5, 10, 20, 30};
    const bool header = version >= SUBST_HEADER_VERSION;
    std::vector<float> boundaries;
    if (version == SUBST_HEADER_VERSION) {
        for (int i = 0; i < 22; ++i)
            boundaries.push_back(static_cast<float>(i - 11) * 3.0f);
    } else if (header) {
        boundaries = own;
    }
    const int ranges = header ? static_cast<int>(boundaries.size()) + 1 : 24;
    const int headerBytes = header ? 4 + 4 * static_cast<int>(boundaries.size()) : 0;
    CSimByteImage image(headerBytes + ranges * SUBST_RECORD_BYTES);
    if (header) {
        image.U16(0, static_cast<unsigned>(boundaries.size()));
        image.U16(2, SUBST_RECORD_BYTES);
        for (std::size_t i = 0; i < boundaries.size(); ++i)
            image.F32(4 + 4 * static_cast<int>(i), boundaries[i]);
    }
    for (int r = 0; r < ranges; ++r) {
        const int at = headerBytes + r * SUBST_RECORD_BYTES;
        // Every fifth range never saw flow, the one after it copies its neighbour.
        const unsigned status = r % 5 == 0 ? 0 : r % 5 == 1 ? 1 : 2;
        const QString time = QStringLiteral("2026-02-%1 %2:%3").arg(10 + r % 18).arg(8 + r % 12).arg(r * 7 % 60, 2, 10, QLatin1Char('0'));
        image.Text(at, status == 0 ? QByteArray() : time.toLatin1(), 20);
        image.U16(at + 20, status);
        image.U16(at + 22, status == 1 ? static_cast<unsigned>(r - 1) : 0u);
        for (int p = 0; p < 8; ++p)
            for (int k = 0; k < 8; ++k)
                image.F32(at + 58 + 32 * p + 4 * k,
                          status == 0 ? 1.0f : 1.0f + 0.002f * static_cast<float>(p - 3) - 0.0007f * static_cast<float>(k) + 0.0004f * static_cast<float>(r % 7));
    }
    return image.Registers();
}
