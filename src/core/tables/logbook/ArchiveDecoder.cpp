/*
 * Turns raw archive records into table rows: a time, 56 meter values and four differences to the
 * preceding record. SetArchiveColumns puts the titles and value definitions into the table, and
 * FillArchive takes its number formats from those definitions, so the columns have to be set first
 * for the meter's own formats to apply. Both go by record column numbers: column 0 is the time,
 * and column c starts at byte 4 * c of its record.
 */
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/WidgetsAxisTextIds.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/LangStrings.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct sArchiveCoordinate
{
    const char* letters;
    int number;
};

// The meter's values in record columns 1 to 56.
constexpr sArchiveCoordinate ARCHIVE_VALUE_COORDINATES[ARCHIVE_VALUE_COLUMNS] = {
    {"AC", 5}, {"AC", 6}, {"AC", 7}, {"AC", 15}, {"AC", 16}, {"AC", 17},
    {"L", 26}, {"M", 26}, {"N", 26}, {"O", 26}, {"P", 26}, {"Q", 26},
    {"AC", 30}, {"AC", 33},
    {"BA", 2}, {"BA", 3}, {"BA", 4}, {"BA", 5}, {"BA", 6}, {"BA", 7}, {"BA", 8}, {"BA", 9}, {"BA", 10},
    {"BA", 11}, {"BA", 13}, {"BA", 14},
    {"BA", 24}, {"BA", 25}, {"BA", 26}, {"BA", 27}, {"BA", 28}, {"BA", 31}, {"BA", 32}, {"BA", 33},
    {"BA", 34}, {"BA", 35},
    {"BA", 38}, {"BA", 39}, {"BA", 40}, {"BA", 41}, {"BA", 42}, {"BA", 45}, {"BA", 46}, {"BA", 47},
    {"BA", 48}, {"BA", 49},
    {"BA", 52}, {"BA", 53}, {"BA", 54}, {"BA", 55}, {"BA", 56}, {"BA", 59}, {"BA", 60}, {"BA", 61},
    {"BA", 62}, {"BA", 63},
};

// The period deltas (columns 57 to 60) of these record columns, whose values they are
// titled by: BA-5, BA-6, BA-9 and BA-10.
constexpr int DELTA_SOURCES[ARCHIVE_DELTA_COLUMNS] = {18, 19, 22, 23};

bool IsIntegerColumn(int c) { return c >= ARCHIVE_FIRST_INT_COLUMN && c <= ARCHIVE_LAST_INT_COLUMN; }

const Cusewert* FindColumnValue(const CUSM* meter, const sArchiveCoordinate& c)
{
    // Without a meter the result is null, which Title turns into the text for an unknown value.
    return meter ? meter->FindByCoordinate(QString::fromLatin1(c.letters), c.number) : nullptr;
}

QString Title(const Cusewert* def, const CUSM* meter)
{
    return def ? def->GetDisplayText(meter) : LoadLangString(IDS_UNKNOWN);
}

} // namespace

void SetArchiveColumns(const CUSM* meter, CLogTable& table)
{
    table.headers = {LoadLangString(IDS_LOGBOOK_TIME)};
    // The null entry stands for the time, so that a definition's index equals its record column.
    table.columnDefinitions = {nullptr};
    for (const sArchiveCoordinate& c : ARCHIVE_VALUE_COORDINATES) {
        const Cusewert* def = FindColumnValue(meter, c);
        table.headers << Title(def, meter);
        table.columnDefinitions.push_back(def);
    }
    const QString delta = LoadLangString(IDS_LOG_PERIOD_DELTA);
    for (int source : DELTA_SOURCES) {
        // Record columns count from 1 here and the array from 0: source 18 reads entry 17, which
        // is BA-5.
        const Cusewert* def = FindColumnValue(meter, ARCHIVE_VALUE_COORDINATES[source - 1]);
        table.headers << Sprintf(u"%s: %s", delta, Title(def, meter));
        // The null keeps this list as long as the headers.
        table.columnDefinitions.push_back(nullptr);
    }
}

sArchiveSpan FillArchive(const CLogBytes& records, const CUSM* meter, CLogTable& table)
{
    // The number formats are read once per column, not per cell, and write straight into a
    // reused buffer: an archive holds tens of thousands of numbers. An integer column reads
    // its 32 bits unsigned where the meter's value is (a status, "%X"), as everywhere else.
    std::vector<CNumberFormat> formats;
    std::vector<bool> unsignedColumns(ARCHIVE_VALUE_COLUMNS + 1, false);
    formats.reserve(ARCHIVE_VALUE_COLUMNS + 1);
    // Entry 0 keeps formats[c] in step with record column c, and the deltas are printed with it.
    formats.emplace_back(QStringLiteral("%d"));
    for (int c = 1; c <= ARCHIVE_VALUE_COLUMNS; ++c) {
        const auto index = static_cast<std::size_t>(c);
        // A table without columns set has too few definitions; the null then leads to "%d" or
        // "%f".
        const Cusewert* def = index < table.columnDefinitions.size() ? table.columnDefinitions[index] : nullptr;
        formats.emplace_back(IsIntegerColumn(c) ? QStringLiteral("%d") : def ? def->GetFormat(meter) : QStringLiteral("%f"));
        unsignedColumns[index] = IsIntegerColumn(c) && def && def->IsUnsigned(meter);
    }
    const QChar point = RuntimeLocale().decimalPoint;
    std::string text;
    // The writers append, so the buffer is emptied before each cell; the returned string is a copy
    // and outlives the next clearing.
    const auto cell = [&](auto&& write) {
        text.clear();
        write();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    sArchiveSpan span;
    // The division rounds down, so an incomplete record at the end gives no row.
    const int count = records.Size() / ARCHIVE_RECORD_BYTES;
    // Rows are appended, so those already in the table count towards the reservation.
    table.rows.reserve(table.rows.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CLogBytes record = records.Sub(i * ARCHIVE_RECORD_BYTES, ARCHIVE_RECORD_BYTES);
        sLogRow row;
        row.recordTime = record.U32(0);
        row.cells.reserve(1 + ARCHIVE_VALUE_COLUMNS + ARCHIVE_DELTA_COLUMNS);
        row.cells << MeterTimeText(row.recordTime);
        for (int c = 1; c <= ARCHIVE_VALUE_COLUMNS; ++c) {
            const CNumberFormat& format = formats[static_cast<std::size_t>(c)];
            const bool isUnsigned = unsignedColumns[static_cast<std::size_t>(c)];
            row.cells << (IsIntegerColumn(c) ? cell([&] { format.AppendWholeUtf8(text, record.I32(4 * c), isUnsigned); })
                                             : cell([&] { format.AppendUtf8(text, record.F32(4 * c), point); }));
        }
        for (int source : DELTA_SOURCES) {
            // The first record has no predecessor; its empty cells keep the row as wide as the
            // others.
            if (i == 0) {
                row.cells << QString();
                continue;
            }
            // The predecessor is the record before in the data, whatever its time.
            const CLogBytes previous = records.Sub((i - 1) * ARCHIVE_RECORD_BYTES, ARCHIVE_RECORD_BYTES);
            // Widened before subtracting, so a falling value cannot wrap: 5 after 8 gives -3 and
            // is shown as 3. The sign is lost, and a fall looks like a rise.
            const long long delta = std::llabs(static_cast<long long>(record.U32(4 * source))
                                               - static_cast<long long>(previous.U32(4 * source)));
            row.cells << cell([&] { formats.front().AppendWholeUtf8(text, delta, false); });
        }
        // The first record sets both ends; taking the minimum and maximum after that makes the
        // span independent of the record order. Without records, any is not set here.
        span.first = span.any ? std::min(span.first, row.recordTime) : row.recordTime;
        span.last = span.any ? std::max(span.last, row.recordTime) : row.recordTime;
        span.any = true;
        table.rows.push_back(std::move(row));
    }
    return span;
}
