#pragma once
// Raw-data files (*.bin): a tag, a comment (the meter's name) and one record per path:
// int32 path index, the 440-byte raw header as received, 2048 upstream and 2048
// downstream float samples, all little-endian. Files of two older forms are read too.
#include "core/meter/raw/RawHeader.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QIODevice;

inline constexpr char RAW_FILE_TAG[] = "Quorvalent RawData v002";
inline constexpr char RAW_FILE_TAG_V001[] = "Quorvalent RawData v001";
inline constexpr char RAW_FILE_TAG_OLD[] = "Quorval RawData";
constexpr int RAW_FILE_MIN_SIZE = 100;
constexpr int RAW_FILE_RECORD_SIZE = 4 + RAW_HEADER_SIZE + 2 * RAW_SAMPLE_COUNT * 4; // 16828 bytes
constexpr int RAW_FILE_MAX_PATHS = 8;
// A larger file is refused unread: the program writes at most a record of each path, about
// 135 KB.
constexpr qint64 RAW_FILE_MAX_BYTES = 1024 * 1024;

// One path of a file: what a record holds.
struct sRawFilePath
{
    int index = 0;                                       // 0-based path index
    std::array<std::uint8_t, RAW_HEADER_SIZE> header{};  // as received
    std::array<float, RAW_SAMPLE_COUNT> up{};
    std::array<float, RAW_SAMPLE_COUNT> down{};

    // Valid samples per direction, from the header.
    int FifoSize() const { return RawHeaderInt16(header.data(), RawHeaderField::FifoSize); }
};

struct sRawDataFile
{
    QString comment;
    std::vector<sRawFilePath> paths; // in the order first read; a repeated index replaces its path
};

enum class ERawFileError { None, TooShort, InvalidTag, InvalidFile, InvalidPath, InvalidHeader, InvalidData,
                           InvalidFifoSize, ReadFailed };

// The error text that follows the file's path in the warning ("invalid tag" ...); empty
// for None and ReadFailed.
QString RawFileErrorText(ERawFileError error);

// Reads a file's contents from a device; pathCount is the selected meter's path count
// (3 or 8). `file` is filled only when the result is None.
ERawFileError ReadRawData(QIODevice& device, int pathCount, sRawDataFile& file);

// The bytes of a file for a meter's name and paths; paths are written in ascending index
// order, indices outside 0..7 and repeated ones left out.
QByteArray BuildRawDataFile(const QString& meterName, const std::vector<sRawFilePath>& paths);

// Reads a file and shows the warning of any failure; true when the whole file was read.
bool LoadRawDataFile(const QString& path, int pathCount, sRawDataFile& file);
// Writes a file whole (an existing one is replaced only when all was written) and shows
// the warning of any failure.
bool SaveRawDataFile(const QString& path, const QString& meterName, const std::vector<sRawFilePath>& paths);
