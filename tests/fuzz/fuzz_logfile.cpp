// Fuzzes the log-file reader: any bytes are read or refused with a message, never read past
// a buffer; a log it accepts writes a file that reads back and writes again byte for byte.
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/tables/log/LogFileReader.h"
#include "core/tables/log/LogFileWriter.h"
#include "FuzzMeter.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Longer logs are only read, which keeps the runs fast.
constexpr int ROUND_TRIP_MAX_COUNT = 100;

bool ReadLog(QByteArray bytes, CLogData& log)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    CLogFileReader reader(device, QStringLiteral("fuzz.log.csv"));
    const bool ok = reader.Read(log);
    if (ok == !reader.Message().isEmpty())
        std::abort();
    return ok;
}

QByteArray Written(const CLogData& log)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!WriteLogFile(log, device))
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CLogData log(&FuzzMeter());
    if (!ReadLog(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), log))
        return 0;
    const int count = log.GetSampleCount();
    if (count < 1 || count > LOG_FILE_MAX_COUNT)
        std::abort();
    if (count > ROUND_TRIP_MAX_COUNT)
        return 0;
    const QByteArray first = Written(log);
    CLogData again(&FuzzMeter());
    if (!ReadLog(first, again) || again.GetSampleCount() != count || Written(again) != first)
        std::abort();
    return 0;
}
