/*
 * Keeps one path's header, samples and state in step, whether they come from a received record or
 * from a file. TakeRecord checks the sample count before it unpacks, while TakeFilePath copies
 * samples that are already unpacked. ToFilePath goes the other way and leaves out arrival and the
 * display settings.
 */
#include "core/widgets/rawsignal/Raw.h"

#include "core/platform/Format.h"

#include <cmath>
#include <limits>

namespace {

// Upstream and downstream colour of each path.
constexpr COLORREF kDefaultColours[RAW_PATHS][RAW_DIRECTIONS] = {
    {0x00BD84, 0xD2C246}, {0x764B16, 0x0000FF}, {0x9F52AA, 0x00CCFF}, {0x00FF00, 0xFF0000},
    {0xFF00FF, 0xFFFF00}, {0x000000, 0x93DB70}, {0x17335C, 0x9F5F9F}, {0x42A6B5, 0x19D9D9},
};

} // namespace

int RawTruncate(float value)
{
    if (std::isnan(value))
        return 0;
    // Compared with >= because the largest int becomes 2147483648 as a float, which is already too
    // big for the cast.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

CRaw::CRaw(int path) : m_path(path)
{
    // path indexes the colour table directly and must be 0 to RAW_PATHS - 1.
    for (int d = 0; d < RAW_DIRECTIONS; ++d)
        colour[d] = kDefaultColours[path][d];
}

QString CRaw::TakeRecord(const std::uint8_t* record, std::int64_t now)
{
    const int fifo = RawHeaderInt16(record, RawHeaderField::FifoSize);
    // Copied before the size is judged, so the header of a refused record is kept too.
    std::copy(record, record + RAW_HEADER_SIZE, header.begin());
    if (fifo < 1 || fifo > RAW_SAMPLE_COUNT) {
        DropData();
        return Sprintf(u"invalid FifoSize %d", fifo);
    }
    UnpackRawRecord(record, samples[0].data(), samples[1].data());
    sampleCount = fifo;
    hasData = true;
    arrival = now;
    return {};
}

void CRaw::TakeFilePath(const sRawFilePath& path)
{
    header = path.header;
    samples[0] = path.up;
    samples[1] = path.down;
    sampleCount = path.FifoSize();
    hasData = true;
    arrival = 0;
    shown[0] = shown[1] = true;
}

sRawFilePath CRaw::ToFilePath() const
{
    sRawFilePath path;
    path.index = m_path;
    path.header = header;
    path.up = samples[0];
    path.down = samples[1];
    return path;
}

void CRaw::DropData()
{
    // The old samples stay in their arrays, so readers must go by hasData and sampleCount.
    hasData = false;
    sampleCount = 0;
    arrival = 0;
}

bool CRaw::GetTrigger(int direction, int& sample) const
{
    // The downstream value lies RAW_PAIR_FLOAT bytes after the upstream one.
    const float trigger = RawHeaderFloat(header.data(), RawHeaderField::Trigger + direction * RAW_PAIR_FLOAT);
    if (!std::isfinite(trigger))
        return false;
    sample = RawTruncate(trigger);
    return true;
}
