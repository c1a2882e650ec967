#pragma once
// One path of the raw-signal chart: which of its two directions (0 upstream, 1 downstream)
// are shown, the unpacked samples of the record last received or loaded, its header, the
// curves' colours and line types, and when the record arrived.
#include "core/meter/raw/RawDataFile.h"
#include "core/platform/Colour.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int RAW_PATHS = 8;
constexpr int RAW_DIRECTIONS = 2;

class CRaw
{
public:
    explicit CRaw(int path);
    virtual ~CRaw() = default;

    // The chart's curve of a direction.
    int CurveNumber(int direction) const { return m_path * RAW_DIRECTIONS + direction; }
    int GetPath() const { return m_path; }

    // Takes a received RAW_RECORD_SIZE-byte record: unpacks both directions by its
    // FifoSize and keeps its header. A FifoSize outside 1..RAW_SAMPLE_COUNT leaves the path
    // without data and returns "invalid FifoSize %d"; else an empty text.
    QString TakeRecord(const std::uint8_t* record, std::int64_t now);
    // Takes a path of a file: its header and samples, both directions shown.
    void TakeFilePath(const sRawFilePath& path);
    // The path as a file holds it.
    sRawFilePath ToFilePath() const;
    void DropData();

    // The header's trigger position of a direction as a sample index; false when the
    // header holds no usable number.
    bool GetTrigger(int direction, int& sample) const;

    bool shown[RAW_DIRECTIONS] = {false, false};
    bool hasData = false;
    int sampleCount = 0;
    std::array<std::array<float, RAW_SAMPLE_COUNT>, RAW_DIRECTIONS> samples{};
    std::array<std::uint8_t, RAW_HEADER_SIZE> header{};
    COLORREF colour[RAW_DIRECTIONS];
    int lineType[RAW_DIRECTIONS] = {0, 0};
    std::int64_t arrival = 0;   // seconds since 1970 of the last good record; 0 when none

private:
    int m_path;
};

// A float of the header as a whole number, truncated; NaN gives 0 and the infinite and
// huge values the limits of int.
int RawTruncate(float value);
