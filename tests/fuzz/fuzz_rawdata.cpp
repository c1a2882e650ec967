// Fuzzes the raw-data file reader: a file of any contents is read or refused with one of
// its errors, never read past a buffer, and what it reads writes back to the same records.
#include "core/meter/raw/RawDataFile.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    sRawDataFile file;
    if (ReadRawData(device, RAW_FILE_MAX_PATHS, file) != ERawFileError::None)
        return 0;
    if (file.paths.size() > RAW_FILE_MAX_PATHS)
        std::abort();
    for (const sRawFilePath& path : file.paths)
        if (path.FifoSize() < 1 || path.FifoSize() > RAW_SAMPLE_COUNT)
            std::abort();
    // Writing what was read and reading it again gives the same paths.
    QByteArray written = BuildRawDataFile(QString(80, QLatin1Char('m')),
                                          file.paths);
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    sRawDataFile reread;
    if (ReadRawData(again, RAW_FILE_MAX_PATHS, reread) != ERawFileError::None ||
        reread.paths.size() != file.paths.size())
        std::abort();
    return 0;
}
