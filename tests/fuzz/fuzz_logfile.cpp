// Fuzzes the log-file reader: any bytes are read or refused with a message, never read past
// a buffer; a log it accepts writes a file that reads back and writes again byte for byte.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/log/LogData.h"
#include "core/tables/log/LogFileFormat.h"
#include "core/tables/log/LogFileReader.h"
#include "core/tables/log/LogFileWriter.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int CATALOGUE_VERSION = 150;
// Longer logs are only read, which keeps the runs fast.
constexpr int ROUND_TRIP_MAX_COUNT = 100;

CUSM& Meter()
{
    static QTemporaryDir cache;
    static CMatrixCatalogue catalogue;
    static CUSM* meter = [] {
        // A zone without summer time: no local hour occurs twice.
        qputenv("TZ", "UTC");
        tzset();
        if (!catalogue.Load(QV_PROGRAM_DATA, cache.path()))
            std::abort();
        SetMeterCatalogue(&catalogue);
        auto* m = new CUSM(QStringLiteral("F"), 0, 0);
        m->SetMatrixVersion(CATALOGUE_VERSION);
        return m;
    }();
    return *meter;
}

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
    CLogData log(&Meter());
    if (!ReadLog(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), log))
        return 0;
    const int count = log.GetSampleCount();
    if (count < 1 || count > LOG_FILE_MAX_COUNT)
        std::abort();
    if (count > ROUND_TRIP_MAX_COUNT)
        return 0;
    const QByteArray first = Written(log);
    CLogData again(&Meter());
    if (!ReadLog(first, again) || again.GetSampleCount() != count || Written(again) != first)
        std::abort();
    return 0;
}
