#pragma once
// A path's raw record as the meter delivers it: the 440-byte signal-processing header
// (packed little-endian, so 4-byte fields may lie on 2-byte boundaries: always read by
// offset, never through a struct) and the 12-bit packed upstream and downstream samples.
#include <cstddef>
#include <cstdint>

constexpr int RAW_HEADER_SIZE = 440;
constexpr int RAW_SAMPLE_COUNT = 2048;                            // samples per direction
constexpr int RAW_PACKED_SIZE = RAW_SAMPLE_COUNT * 12 / 8;        // 3072 bytes
constexpr int RAW_RECORD_SIZE = RAW_HEADER_SIZE + 2 * RAW_PACKED_SIZE; // 6584 bytes
constexpr int RAW_UP_OFFSET = RAW_HEADER_SIZE;
constexpr int RAW_DOWN_OFFSET = RAW_HEADER_SIZE + RAW_PACKED_SIZE;

// Byte offsets of the header fields; for pairs the upstream value, the downstream one
// follows at + RAW_PAIR_FLOAT (floats) or + RAW_PAIR_INT16 (int16s).
namespace RawHeaderField {
constexpr int Version = 0, Pathno = 2, Type = 4, FifoSize = 6, PathError = 8, PathStatus = 10,
              AbschwaecherStatus = 12, Agc = 14, Amplitude = 22, AdcOverflow = 30, SignalNoise = 34,
              PeakX = 42, PeakY = 122, PolyA = 202, PolyB = 210, PolyC = 218, PolyD = 226, See = 234,
              RSQ = 242, WendepunktX = 250, WendepunktY = 258, WendepunktM = 266, Trigger = 274,
              KorrelStart = 282, KorrelStop = 286, KorrelWinLen = 290, MaxKorrelIdx = 292, DeltaT = 296,
              T = 300, BlankingDelay = 308, F1 = 312, F2 = 320, F3 = 328, FAmp1 = 336, FAmp2 = 344,
              FAmp3 = 352, Reserve = 360;
} // namespace RawHeaderField
constexpr int RAW_PAIR_FLOAT = 4, RAW_PAIR_INT16 = 2;
constexpr int RAW_PEAK_COUNT = 10;      // PeakX/PeakY: 10 upstream values, then 10 downstream
constexpr int RAW_RESERVE_COUNT = 20;

// Little-endian fields at a byte offset of a header; an offset that does not fit gives 0.
std::int16_t RawHeaderInt16(const std::uint8_t* header, int offset);
float RawHeaderFloat(const std::uint8_t* header, int offset);
void SetRawHeaderInt16(std::uint8_t* header, int offset, std::int16_t value);

// Unpacks `count` 12-bit two's complement samples (count rounded down to a multiple of 4
// and kept within 0..RAW_SAMPLE_COUNT) from RAW_PACKED_SIZE bytes into floats. The rest of
// the RAW_SAMPLE_COUNT floats is set to 0, so no samples of an earlier record remain.
// Returns the number unpacked.
int Unpack12BitSamples(const std::uint8_t* packed, int count, float* out);
// Unpacks both directions of a RAW_RECORD_SIZE-byte raw record by its header's FifoSize;
// returns the number of samples per direction.
int UnpackRawRecord(const std::uint8_t* record, float* up, float* down);
