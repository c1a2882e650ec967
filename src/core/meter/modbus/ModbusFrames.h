#pragma once
// Request frames as the master sends them: each starts with the unit address and carries
// no check sum; the serial link appends the CRC and the TCP link prepends the MBAP header.
// Register values go big-endian on the wire.
#include <cstddef>
#include <cstdint>

std::uint16_t MbCrc16(const std::uint8_t* data, std::size_t length);
// Writes the CRC of frame[0..length-1] after it, low byte first.
void MbAppendCrc(std::uint8_t* frame, int length);
// True when the last two bytes are the CRC of the bytes before them.
bool MbCrcMatches(const std::uint8_t* frame, int length);

// Each builder writes into frame and returns the frame's length.
int MbBuildReadHolding(std::uint8_t* frame, std::uint8_t unit, int address, int count);
int MbBuildWriteMultiple(std::uint8_t* frame, std::uint8_t unit, int address, int count,
                         const std::uint16_t* values);
int MbBuildWriteSingle(std::uint8_t* frame, std::uint8_t unit, int address, std::uint16_t value);
int MbBuildReadFileRecord(std::uint8_t* frame, std::uint8_t unit, int file, int record, int length);

// Whether the first length bytes of a serial reply are one whole RTU frame with a correct
// CRC: an exception (5 bytes), a reply of function 3 or 20 (5 bytes plus its byte count)
// or of function 6 or 16 (8 bytes). Replies of other functions are never known complete.
bool MbIsCompleteRtuReply(const std::uint8_t* frame, int length);

// The transaction id of a request: its number on the link (counting, so that a reply to an
// earlier request is told from the current one) high, its trace flag low.
constexpr std::uint16_t MbTransactionId(std::uint8_t sequence, std::uint8_t trace)
{
    return static_cast<std::uint16_t>((sequence << 8) | trace);
}

// The six MBAP bytes: the transaction id, 0, 0, then the length of unit plus PDU.
void MbBuildMbapHeader(std::uint8_t* header, std::uint16_t transaction, int frameLength);

// What MbParseMbapHeader finds besides a reply to the request.
constexpr int MB_MBAP_FOREIGN = -1;  // another protocol: the stream is out of step
constexpr int MB_MBAP_OVERFLOW = -2; // longer than the receive buffer
constexpr int MB_MBAP_STALE = -3;    // a whole reply to another (an earlier) transaction

// Checks a received MBAP header against the request's transaction id and the receive
// buffer. Returns the length of unit plus PDU that follows, or one of the codes above;
// the length of a stale reply is in the header's last two bytes.
int MbParseMbapHeader(const std::uint8_t* header, std::uint16_t transaction, int bufferSize);

inline std::uint16_t MbGetWord(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline void MbPutWord(std::uint8_t* p, int value)
{
    p[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    p[1] = static_cast<std::uint8_t>(value & 0xFF);
}
