/*
 * Reads and writes header fields byte by byte and expands packed 12-bit samples into floats.
 * UnpackRawRecord takes the sample count from the header and applies it to both directions.
 * Offsets and counts are limited here, but the buffers must have their full size, as their lengths
 * are not passed.
 */
#include "core/meter/raw/RawHeader.h"

#include <algorithm>
#include <bit>

namespace {

bool Fits(int offset, int size)
{
    return offset >= 0 && offset + size <= RAW_HEADER_SIZE;
}

constexpr int kSamplesPerGroup = 4;   // four 12-bit samples fill six bytes
constexpr int kBytesPerGroup = 6;

float Sample(int raw12)
{
    // The upper half of the range is negative: 2048 gives -2048 and 4095 gives -1.
    return static_cast<float>(raw12 > 2047 ? raw12 - 4096 : raw12);
}

} // namespace

std::int16_t RawHeaderInt16(const std::uint8_t* header, int offset)
{
    if (!Fits(offset, 2))
        return 0;
    return static_cast<std::int16_t>(header[offset] | header[offset + 1] << 8);
}

float RawHeaderFloat(const std::uint8_t* header, int offset)
{
    if (!Fits(offset, 4))
        return 0;
    const std::uint32_t bits = static_cast<std::uint32_t>(header[offset]) |
                               static_cast<std::uint32_t>(header[offset + 1]) << 8 |
                               static_cast<std::uint32_t>(header[offset + 2]) << 16 |
                               static_cast<std::uint32_t>(header[offset + 3]) << 24;
    // The bits are put together as an integer first, so neither alignment nor the byte order of
    // the machine matters.
    return std::bit_cast<float>(bits);
}

void SetRawHeaderInt16(std::uint8_t* header, int offset, std::int16_t value)
{
    if (!Fits(offset, 2))
        return;
    const auto u = static_cast<std::uint16_t>(value);
    header[offset] = static_cast<std::uint8_t>(u & 0xFF);
    header[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

int Unpack12BitSamples(const std::uint8_t* packed, int count, float* out)
{
    // A count of 2047 becomes 2044, and a negative one becomes 0.
    count = std::clamp(count, 0, RAW_SAMPLE_COUNT) / kSamplesPerGroup * kSamplesPerGroup;
    for (int k = 0; k < count; k += kSamplesPerGroup) {
        const std::uint8_t* b = packed + k / kSamplesPerGroup * kBytesPerGroup;
        // The middle byte is shared: 0x34, 0x12, 0x00 give 0x234 from its low half and 0x001 from
        // its high half.
        out[k] = Sample(b[0] | (b[1] & 0x0F) << 8);
        out[k + 1] = Sample(b[1] >> 4 | b[2] << 4);
        out[k + 2] = Sample(b[3] | (b[4] & 0x0F) << 8);
        out[k + 3] = Sample(b[4] >> 4 | b[5] << 4);
    }
    std::fill(out + count, out + RAW_SAMPLE_COUNT, 0.0f);
    return count;
}

int UnpackRawRecord(const std::uint8_t* record, float* up, float* down)
{
    const int count = RawHeaderInt16(record, RawHeaderField::FifoSize);
    Unpack12BitSamples(record + RAW_UP_OFFSET, count, up);
    return Unpack12BitSamples(record + RAW_DOWN_OFFSET, count, down);
}
