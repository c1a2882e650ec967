/*
 * Packs requests into frames and judges the frames and headers that come back, in buffers the
 * caller owns. It keeps no state and checks no buffer's size, so each caller must provide room,
 * including two spare bytes where a CRC is appended. Both link types share the same builders
 * because the framing is added separately.
 */
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusLimits.h"

std::uint16_t MbCrc16(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // The CRC runs low bit first, so it shifts right and uses 0xA001, the bit-reversed Modbus
        // polynomial.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void MbAppendCrc(std::uint8_t* frame, int length)
{
    const std::uint16_t crc = MbCrc16(frame, static_cast<std::size_t>(length));
    frame[length] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[length + 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool MbCrcMatches(const std::uint8_t* frame, int length)
{
    // Without this, length - 2 would turn negative and become a huge size_t.
    if (length < 2)
        return false;
    const std::uint16_t crc = MbCrc16(frame, static_cast<std::size_t>(length - 2));
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

bool MbIsCompleteRtuReply(const std::uint8_t* frame, int length)
{
    constexpr int HEAD = 3, CRC = 2, EXCEPTION = 5, WRITE_ECHO = 8;
    if (length < HEAD)
        return false;
    // Stays 0 for a function not listed below, which no length of 3 or more can equal.
    int expected = 0;
    // The exception bit is tested first because it changes the function code. Otherwise a read of
    // 2 registers has byte count 4 and is complete at 3 + 4 + 2 = 9 bytes.
    if (frame[1] & 0x80)
        expected = EXCEPTION;
    else if (frame[1] == MB_FC_READ_HOLDING || frame[1] == MB_FC_READ_FILE_RECORD)
        expected = HEAD + frame[2] + CRC;
    else if (frame[1] == MB_FC_WRITE_SINGLE || frame[1] == MB_FC_WRITE_MULTIPLE)
        expected = WRITE_ECHO;
    return length == expected && MbCrcMatches(frame, length);
}

int MbBuildReadHolding(std::uint8_t* frame, std::uint8_t unit, int address, int count)
{
    frame[0] = unit;
    frame[1] = MB_FC_READ_HOLDING;
    MbPutWord(frame + 2, address);
    MbPutWord(frame + 4, count);
    return 6;
}

int MbBuildWriteMultiple(std::uint8_t* frame, std::uint8_t unit, int address, int count,
                         const std::uint16_t* values)
{
    frame[0] = unit;
    frame[1] = MB_FC_WRITE_MULTIPLE;
    MbPutWord(frame + 2, address);
    MbPutWord(frame + 4, count);
    // One byte holds this: the limit of 123 registers gives 246, and a frame of 253 bytes before
    // the CRC.
    frame[6] = static_cast<std::uint8_t>(2 * count);
    for (int i = 0; i < count; ++i)
        MbPutWord(frame + 7 + 2 * i, values[i]);
    return 7 + 2 * count;
}

int MbBuildWriteSingle(std::uint8_t* frame, std::uint8_t unit, int address, std::uint16_t value)
{
    frame[0] = unit;
    frame[1] = MB_FC_WRITE_SINGLE;
    MbPutWord(frame + 2, address);
    MbPutWord(frame + 4, value);
    return 6;
}

int MbBuildReadFileRecord(std::uint8_t* frame, std::uint8_t unit, int file, int record, int length)
{
    frame[0] = unit;
    frame[1] = MB_FC_READ_FILE_RECORD;
    frame[2] = 7; // byte count of the one sub-request
    frame[3] = MB_FILE_REFERENCE_TYPE;
    MbPutWord(frame + 4, file);
    MbPutWord(frame + 6, record);
    MbPutWord(frame + 8, length);
    return 10;
}

void MbBuildMbapHeader(std::uint8_t* header, std::uint16_t transaction, int frameLength)
{
    MbPutWord(header, transaction);
    header[2] = 0;
    header[3] = 0;
    MbPutWord(header + 4, frameLength);
}

int MbParseMbapHeader(const std::uint8_t* header, std::uint16_t transaction, int bufferSize)
{
    // A foreign header's length field means nothing, so this test comes first.
    if (header[2] != 0 || header[3] != 0)
        return MB_MBAP_FOREIGN;
    const int length = MbGetWord(header + 4);
    // Tested before the transaction id, so that a stale reply is also known to fit the buffer.
    if (length > bufferSize)
        return MB_MBAP_OVERFLOW;
    return MbGetWord(header) == transaction ? length : MB_MBAP_STALE;
}
