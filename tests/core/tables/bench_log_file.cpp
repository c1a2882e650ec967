// Benchmark, not a test: writing and reading a recorded log of every slot over an hour
// (137 slots x 3,600 s), beside a plain writer and reader (std::to_chars / from_chars,
// localtime_r / mktime) that make and take the same bytes. Goal: at most twice the plain
// one's time. Run build/bench_log_file.
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/RuntimeLocale.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileWriter.h"
#include "LogBenchFill.h"
#include "support/SideBySide.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Fills one log, writes it to a temporary file and checks that the rows PlainRows makes are the
// tail of that file, then times writing and reading on both sides. PlainColumn reduces each slot's
// display format to what std::to_chars needs. The column list built in main drives PlainRows and
// PlainRead alike, so its order has to match the order of columns in the file. The columns point
// into the log, which therefore has to outlive them.
constexpr int SAMPLES = 3600;
constexpr int ROUNDS = 9;
constexpr int CATALOGUE_VERSION = 150;
constexpr double WRITE_GOAL = 2.0, READ_GOAL = 2.0;

// Every slot with storage holds a changing value with decimals.
void Fill(CLogData& log)
{
    FillBenchLog(log, SAMPLES, [](int slot, int i) { return slot * 100.0 + i * 0.37; });
}

// A column as the plain writer sees it: its values and the printf form of its format.
struct sPlainColumn
{
    const sUsmValue* value = nullptr;
    // 'g' with precision 6 is printf's plain %g; computed values and slots without a definition
    // keep these defaults.
    char conversion = 'g';
    int precision = 6;
    int width = 0;
};

// Walks the format once from left to right: "%04X" gives width 4 and conversion 'X', "%.3f" gives
// precision 3 and conversion 'f'.
sPlainColumn PlainColumn(const sUsmValue& value)
{
    sPlainColumn c;
    c.value = &value;
    if (value.computed || !value.definition)
        return c;
    const std::string format = value.definition->GetFormat(value.meter).toStdString();
    // "%.3f", "%04X", "%u": digits of width and precision, then the conversion.
    std::size_t i = 1;
    // The zero flag needs no field of its own, because PlainRows fills up to any width with zeros.
    if (i < format.size() && format[i] == '0')
        ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
        c.width = c.width * 10 + (format[i++] - '0');
    // As in printf, a point without digits means precision 0, while no point at all leaves the
    // default of 6.
    if (i < format.size() && format[i] == '.') {
        c.precision = 0;
        for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
            c.precision = c.precision * 10 + (format[i] - '0');
    }
    c.conversion = i < format.size() ? format[i] : 'g';
    return c;
}

// The rows as a plain C++ writer makes them.
std::string PlainRows(const CLogData& log, const std::vector<sPlainColumn>& columns)
{
    std::string out;
    out.reserve(3 * 1024 * 1024);
    char buffer[64];
    // Age 0 is the newest sample, so counting down puts the oldest row first; an empty log gives
    // no rows.
    for (int age = log.GetSampleCount() - 1; age >= 0; --age) {
        const std::time_t t = static_cast<std::time_t>(log.GetNewestTime() - age);
        std::tm tm{};
        localtime_r(&t, &tm);
        // strftime returns the length without the closing zero, which is just what append has to
        // take from the buffer.
        out.append(buffer, std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm));
        for (const sPlainColumn& c : columns) {
            out += ';';
            const double v = c.value->GetAt(age);
            if (v == NO_VALUE) {
                out += '-';
                continue;
            }
            std::to_chars_result r{};
            if (c.conversion == 'f' || c.conversion == 'g') {
                r = std::to_chars(buffer, buffer + sizeof buffer, v,
                                  c.conversion == 'f' ? std::chars_format::fixed : std::chars_format::general, c.precision);
            } else {
                // The nudge of 0.001 away from zero lets a value a hair below a whole number count
                // as that number: 2.9995 becomes 3, but 2.5 still becomes 2.
                const long long whole = static_cast<long long>(std::trunc(v > 0 ? v + 0.001 : v - 0.001));
                r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(whole),
                                  c.conversion == 'X' ? 16 : 10);
                // to_chars writes hexadecimal letters in lower case, whereas %X wants capitals;
                // decimal digits pass through unchanged.
                for (char* p = buffer; p != r.ptr; ++p)
                    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
            }
            const std::size_t length = static_cast<std::size_t>(r.ptr - buffer);
            // to_chars knows no width, so the zeros go in first: 26 under "%04X" is "1A" and comes
            // out as "001A".
            if (c.width > static_cast<int>(length))
                out.append(static_cast<std::size_t>(c.width) - length, '0');
            out.append(buffer, length);
        }
        out += "\r\n";
    }
    return out;
}

// The rows as a plain C++ reader takes them: times by mktime, numbers by from_chars.
std::size_t PlainRead(const QByteArray& file, const std::vector<sPlainColumn>& columns,
                      std::vector<std::vector<double>>& values)
{
    const char* p = file.constData();
    const char* end = p + file.size();
    // The head before the column names may have any length, so the search is for the line that
    // starts with "Time;". Without such a line p goes to the end and no rows are read.
    const char* names = std::strstr(p, "\nTime;");
    p = names ? names + 1 : end;
    // Steps over the line of names and the one after it; the rows start behind them.
    for (int skip = 0; skip < 2 && p < end; ++skip)
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))) + 1;
    // The caller passes the same vectors every round, so the values of the round before have to go
    // first.
    values.assign(columns.size(), {});
    std::size_t rows = 0;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        lineEnd = lineEnd ? lineEnd : end;
        std::tm tm{};
        int fields[6] = {};
        const char* q = p;
        for (int& f : fields) {
            // The added 1 steps over the separator, so the '-' before a month is not taken as a
            // minus sign. After the sixth number it passes the ';' and q stands at the first
            // column.
            q = std::from_chars(q, lineEnd, f).ptr + 1;
        }
        // std::tm counts years from 1900 and months from 0: March 2027 is 127 and 2.
        tm.tm_year = fields[0] - 1900;
        tm.tm_mon = fields[1] - 1;
        tm.tm_mday = fields[2];
        tm.tm_hour = fields[3];
        tm.tm_min = fields[4];
        tm.tm_sec = fields[5];
        // -1 lets mktime find out itself whether summer time applies; 0 would put summer rows an
        // hour off.
        tm.tm_isdst = -1;
        // Nobody uses the time, and volatile keeps the store of the result, so that the conversion
        // stays part of the measured work.
        volatile std::time_t time = std::mktime(&tm);
        (void)time;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The last column has no ';' behind it and runs to the line end, including the '\r',
            // where from_chars stops by itself.
            const char* fieldEnd = std::find(q, lineEnd, ';');
            double v = NO_VALUE;
            // The length is tested too, so that a negative number such as -5 still reaches the
            // parser.
            if (!(fieldEnd - q == 1 && *q == '-')) {
                if (columns[c].conversion == 'X' || columns[c].conversion == 'u') {
                    unsigned long long whole = 0;
                    std::from_chars(q, fieldEnd, whole, columns[c].conversion == 'X' ? 16 : 10);
                    v = static_cast<double>(whole);
                } else {
                    std::from_chars(q, fieldEnd, v);
                }
            }
            values[c].push_back(v);
            q = fieldEnd + 1;
        }
        ++rows;
        p = lineEnd + 1;
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QV_PROGRAM_DATA, dir.path())) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return 1;
    }
    SetMeterCatalogue(&catalogue);
    // English: '.' in the display form too, so that the plain writer's bytes can be the same
    // before and after the file form left the language's decimal point.
    SelectRuntimeLocale(1);
    CUSM meter(QStringLiteral("B1"), 0, 0);
    meter.SetMatrixVersion(CATALOGUE_VERSION);
    CLogData log(&meter);
    Fill(log);
    std::vector<sPlainColumn> columns;
    for (int slot = 0; slot < USM_SLOT_COUNT; ++slot) {
        const sUsmValue& value = log.Slot(slot);
        if (value.inUse && value.kind == SLOT_KIND_CYCLIC)
            columns.push_back(PlainColumn(value));
    }
    const QString path = dir.filePath(QStringLiteral("bench.log.csv"));
    if (!log.WriteFile(path))
        return 1;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = written.readAll();
    const std::string plain = PlainRows(log, columns);
    // Only the end is compared, as the plain writer makes no head. A difference is printed and the
    // timing goes on.
    const bool same = bytes.endsWith(QByteArray::fromStdString(plain));
    std::printf("log of %d slots x %d s (%zu columns), file %lld bytes; the plain rows are %s\n", USM_SLOT_COUNT, SAMPLES,
                columns.size(), static_cast<long long>(bytes.size()), same ? "byte for byte ours" : "NOT the same bytes");

    bench::PrintHeader("plain ms");
    const bench::sFigure write = bench::SideBySide(
        ROUNDS,
        [&] {
            // A buffer in memory keeps the disk out of the comparison with the plain writer, which
            // builds a string.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            WriteLogFile(log, buffer);
        },
        [&] {
            // Whatever precedes the rows is copied from the real file, so both sides produce the
            // head as well.
            std::string head(bytes.constData(), static_cast<std::size_t>(bytes.size()) - plain.size());
            head += PlainRows(log, columns);
        });
    bench::Print("write (into memory)", write, WRITE_GOAL);
    // There is no plain counterpart here, so the second function is empty and only oursMs is
    // printed.
    const bench::sFigure writeFile = bench::SideBySide(ROUNDS, [&] { log.WriteFile(path); }, {});
    std::printf("%-44s %10.2f  (the whole file, written safely: a new file, then renamed)\n", "write the file",
                writeFile.oursMs);
    std::vector<std::vector<double>> plainValues;
    const bench::sFigure read = bench::SideBySide(
        ROUNDS,
        [&] {
            // A fresh log each round, so no round reads into one already filled; both sides open
            // and read the file from disk.
            CLogData again(&meter);
            again.ReadFile(nullptr, path);
        },
        [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            PlainRead(file.readAll(), columns, plainValues);
        });
    bench::Print("read (the file)", read, READ_GOAL);
    // The catalogue is a local of main, so the pointer set above is withdrawn before it goes.
    SetMeterCatalogue(nullptr);
    return 0;
}
