// Benchmark, not a test: the time to decode and show a full event log (999 entries, the most
// the meter's count can show) and a day archive of 1,000 records in the logbook grid, shown
// and painted. Goals: the event log under 100 ms, the day archive under 50 ms; the read
// itself is bounded by the link. Run build/bench_logbook.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "gui/tables/logbook/LogRowsInGrid.h"
#include "gui/ui/grid/SparkGrid.h"
#include "support/ProgramData.h"
#include "support/SideBySide.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

// Builds an event log and a day archive as raw bytes in memory, then times how long it takes to
// decode them and bring them into a painted grid. EventImage() and ArchiveImage() write their
// fields through Put16() and Put32(); main() wraps the bytes in CLogBytes for the decoders, whose
// CLogTable then goes to ShowLogRows() and Paint(). The catalogue is loaded and registered before
// the meter is made, and the meter is gone before the catalogue is unregistered.
constexpr int EVENTS = EVENTLOG_MAX_ENTRIES - 1;
constexpr int RECORDS = 1000;
constexpr int RUNS = 9;
constexpr std::uint32_t START = 1772409600; // 2026-03-02 00:00 on the meter's clock

// Stores the low byte first: 2349 (0x092D) becomes 2D 09. Bits above the sixteenth are dropped,
// and at + 1 must lie inside the vector because operator[] does not check.
void Put16(std::vector<std::uint8_t>& b, int at, unsigned v)
{
    b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF);
    b[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The low word goes first as well, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<std::uint8_t>& b, int at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

std::vector<std::uint8_t> EventImage()
{
    std::vector<std::uint8_t> b(EVENTLOG_BYTES);
    Put16(b, 0, EVENTS);
    const unsigned jobs[] = {1, 2, 10, 11, 12, 13, 20, 50, 7};
    for (int i = 0; i < EVENTS; ++i) {
        const int at = EVENTLOG_ENTRIES_AT + i * EVENTLOG_ENTRY_BYTES;
        // Entries are ten minutes apart: the last one, i = 998, lies 598,800 seconds after START,
        // just under seven days.
        Put32(b, at, START + 600u * static_cast<unsigned>(i));
        Put16(b, at + 4, jobs[i % 9]);
        // Entries 6, 15, 24 and so on draw the 20 and carry 2349; the others carry i % 200, so
        // entry 205 carries 5.
        Put16(b, at + 6, jobs[i % 9] == 20 ? 2349u : static_cast<unsigned>(i % 200));
    }
    return b;
}

std::vector<std::uint8_t> ArchiveImage()
{
    std::vector<std::uint8_t> b(static_cast<std::size_t>(RECORDS) * ARCHIVE_RECORD_BYTES);
    for (int k = 0; k < RECORDS; ++k) {
        const int at = k * ARCHIVE_RECORD_BYTES;
        Put32(b, at, START + 86400u * static_cast<unsigned>(k));
        // The time fills the first four bytes of a record, so column c starts at byte 4 * c and
        // the loop runs from 1 up to and including the last column.
        for (int c = 1; c <= ARCHIVE_VALUE_COLUMNS; ++c) {
            const float f = 1000.0f + 0.37f * static_cast<float>(k * c);
            std::uint32_t bits;
            // Copies the float's bit pattern as it is; a cast to an integer would keep only the
            // whole number.
            std::memcpy(&bits, &f, 4);
            // In record k = 2 an integer column c holds 24690 + c, while a float column 3 would
            // hold about 1002.22.
            Put32(b, at + 4 * c, c >= ARCHIVE_FIRST_INT_COLUMN && c <= ARCHIVE_LAST_INT_COLUMN ? 12345u * k + c : bits);
        }
    }
    return b;
}

constexpr double EVENT_GOAL_MS = 100, ARCHIVE_GOAL_MS = 50;

// The grid shown and painted once, as the user first sees it.
void Paint(CSparkGrid& grid)
{
    grid.show();
    QImage target(grid.size(), QImage::Format_RGB32);
    // Declared after target, so the painter ends before the image it paints on is destroyed.
    QPainter painter(&target);
    grid.render(&painter);
}

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    // Has to come before QApplication, which picks its platform plugin while it is being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir cache;
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QV_PROGRAM_DATA, cache.path())) {
        std::fprintf(stderr, "catalogue not found in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SetMeterCatalogue(&catalogue);
    LoadErrorTablesFrom(QStringLiteral(QV_PROGRAM_DATA));
    SelectRuntimeLocale(0);
    {
        CUSM meter(QStringLiteral("Bench"), 0, SERIAL_CONFIRMED);
        meter.SetMatrixVersion(150);
        // Built once outside the timed lambdas, so making the bytes does not count towards any
        // result.
        const std::vector<std::uint8_t> events = EventImage(), archive = ArchiveImage();

        bench::PrintHeader("-");
        bench::Print("event log of 999: decode, show, paint", bench::SideBySide(RUNS, [&] {
            CSparkGrid grid;
            grid.resize(1200, 800);
            CLogTable table;
            // The kind is set first because the column count is taken from it.
            table.kind = LOG_KIND_EVENTS;
            grid.SetColumnCount(LogColumnCount(table.kind));
            grid.SetRowCount(1);
            grid.SetFixedRowCount(1);
            DecodeEventLog(CLogBytes(events.data(), static_cast<int>(events.size())), &meter, table);
            ShowLogRows(grid, table);
            Paint(grid);
        }, {}), EVENT_GOAL_MS, true);
        // Uses the same bytes and goal as the run below, so the difference between the two is what
        // the grid costs.
        bench::Print("day archive of 1,000: decode only", bench::SideBySide(RUNS, [&] {
            CLogTable table;
            table.kind = LOG_KIND_DAY_ARCHIVE;
            SetArchiveColumns(&meter, table);
            FillArchive(CLogBytes(archive.data(), static_cast<int>(archive.size())), &meter, table);
        }, {}), ARCHIVE_GOAL_MS, true);
        bench::Print("day archive of 1,000: decode, show, paint", bench::SideBySide(RUNS, [&] {
            CSparkGrid grid;
            grid.resize(1200, 800);
            CLogTable table;
            table.kind = LOG_KIND_DAY_ARCHIVE;
            grid.SetColumnCount(LogColumnCount(table.kind));
            grid.SetRowCount(1);
            grid.SetFixedRowCount(1);
            SetArchiveColumns(&meter, table);
            FillArchive(CLogBytes(archive.data(), static_cast<int>(archive.size())), &meter, table);
            ShowLogRows(grid, table);
            Paint(grid);
        }, {}), ARCHIVE_GOAL_MS, true);
    }
    SetMeterCatalogue(nullptr);
    return 0;
}
