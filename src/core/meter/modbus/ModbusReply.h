#pragma once
// Checks of a reply as the receiving step hands it back: unit address first, no CRC or
// MBAP header. Pure functions: they never read past length, write registers in host
// order only when the whole reply is right, and append their log lines to log.
#include <QStringList>
#include <cstdint>

// 0 when the reply is no exception, else the result code of the exception (90..160).
int MbDecodeException(const std::uint8_t* reply, int length, QStringList& log);

// The outcome of one reply check: ok, and the result code of exception decoding.
struct sMbReplyCheck
{
    bool ok = false;
    int exception = 0;
};

// Function 3 with count registers (cyclic blocks, read registers, read one register).
sMbReplyCheck MbCheckReadHolding(const std::uint8_t* reply, int length, std::uint8_t unit,
                                 int count, std::uint16_t* out, QStringList& log);
sMbReplyCheck MbCheckWriteMultiple(const std::uint8_t* reply, int length, std::uint8_t unit,
                                   int address, int count, QStringList& log);
sMbReplyCheck MbCheckWriteSingle(const std::uint8_t* reply, int length, std::uint8_t unit,
                                 int address, std::uint16_t value, QStringList& log);
sMbReplyCheck MbCheckReadFileRecord(const std::uint8_t* reply, int length, std::uint8_t unit,
                                    int recordLength, std::uint16_t* out, QStringList& log);

// The completion code of a failed one-register or file-record read whose reply arrived:
// the reply's function code times 256 plus its third byte; 1 when that would be 0.
int MbReplyFailureCode(const std::uint8_t* reply, int length);
// Why the link failed a request with the completion code, in the program's language: the
// meter's exception where it refused it, else the communication error.
QString MbFailureText(int code);
