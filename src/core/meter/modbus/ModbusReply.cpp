/*
 * Judges a Modbus reply already in memory and turns failures into codes and text. Each check
 * begins with MbDecodeException, and a zero result from it also proves that three bytes are there,
 * which the later tests rely on. Unit, function code and sizes follow, and registers are copied
 * out last. In the other direction, MbReplyFailureCode packs a failed reply into one number, from
 * which MbFailureText rebuilds a small reply and decodes it again to get the wording. Nothing is
 * kept between calls.
 */
#include "core/meter/modbus/ModbusReply.h"
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

namespace {

void CopyRegisters(const std::uint8_t* from, int count, std::uint16_t* out)
{
    // Each register takes two bytes, so register 2 comes from bytes 4 and 5 of the data.
    for (int i = 0; i < count; ++i)
        out[i] = MbGetWord(from + 2 * i);
}

// Decoding first, then the unit; a reply that fails either is not looked at further.
bool PassesExceptionAndUnit(const std::uint8_t* reply, int length, std::uint8_t unit,
                            sMbReplyCheck& check, QStringList& log)
{
    // The order matters: reply[0] is read only once the decoding has ruled out a short reply. A
    // foreign unit leaves check.exception at 0 and adds no log line.
    check.exception = MbDecodeException(reply, length, log);
    return check.exception == 0 && reply[0] == unit;
}

} // namespace

int MbDecodeException(const std::uint8_t* reply, int length, QStringList& log)
{
    if (length < 3) {
        log << Sprintf(u"%s: %d", LoadLangString(IDS_TOO_SHORT), length);
        return MB_EXC_SHORT;
    }
    // The high bit of the function code marks an exception: 0x83 with third byte 2 is a refused
    // function 3, illegal address, while 0x03 is a normal reply.
    if ((reply[1] & 0x80) == 0)
        return MB_EXC_NONE;
    switch (reply[2]) {
    case 1: log << LoadLangString(IDS_ILLEGAL_FUNCTION); return MB_EXC_ILLEGAL_FUNCTION;
    case 2: log << LoadLangString(IDS_ILLEGAL_ADDRESS); return MB_EXC_ILLEGAL_ADDRESS;
    case 3: log << LoadLangString(IDS_ILLEGAL_VALUE); return MB_EXC_ILLEGAL_VALUE;
    case 4: log << LoadLangString(IDS_DEVICE_FAILURE); return MB_EXC_DEVICE_FAILURE;
    case 10: log << LoadLangString(IDS_GATEWAY_PATH); return MB_EXC_GATEWAY_PATH;
    case 11: log << LoadLangString(IDS_GATEWAY_TARGET); return MB_EXC_GATEWAY_TARGET;
    default:
        log << Sprintf(u"%s: %2.2Xh", LoadLangString(IDS_UNKNOWN_EXCEPTION), static_cast<unsigned>(reply[2]));
        return MB_EXC_UNKNOWN;
    }
}

sMbReplyCheck MbCheckReadHolding(const std::uint8_t* reply, int length, std::uint8_t unit,
                                 int count, std::uint16_t* out, QStringList& log)
{
    sMbReplyCheck check;
    if (!PassesExceptionAndUnit(reply, length, unit, check, log))
        return check;
    if (reply[1] != MB_FC_READ_HOLDING) {
        log << Sprintf(u"read FC=%xh received", static_cast<unsigned>(reply[1]));
        return check;
    }
    // Unit, function code and byte count precede the data, so 10 registers need a byte count of 20
    // and a length of 23.
    const int expected = 2 * count + 3;
    if (reply[2] != 2 * count || length != expected) {
        log << Sprintf(u"read size received: %d expected: %d", length, expected);
        return check;
    }
    CopyRegisters(reply + 3, count, out);
    check.ok = true;
    return check;
}

sMbReplyCheck MbCheckWriteMultiple(const std::uint8_t* reply, int length, std::uint8_t unit,
                                   int address, int count, QStringList& log)
{
    sMbReplyCheck check;
    check.exception = MbDecodeException(reply, length, log);
    if (check.exception != 0)
        return check;
    // No return here: a wrong function code also fails the test below and so logs a second line.
    if (reply[1] != MB_FC_WRITE_MULTIPLE)
        log << Sprintf(u"read FC=%xh received", static_cast<unsigned>(reply[1]));
    // The length test must stay first, because the decoding has vouched for three bytes only and
    // the words reach up to byte 5.
    const bool echoed = length == 6 && MbGetWord(reply + 2) == address && MbGetWord(reply + 4) == count;
    if (reply[0] != unit || reply[1] != MB_FC_WRITE_MULTIPLE || !echoed) {
        log << QStringLiteral("read Func16 invalid response");
        return check;
    }
    check.ok = true;
    return check;
}

sMbReplyCheck MbCheckWriteSingle(const std::uint8_t* reply, int length, std::uint8_t unit,
                                 int address, std::uint16_t value, QStringList& log)
{
    sMbReplyCheck check;
    check.exception = MbDecodeException(reply, length, log);
    if (check.exception != 0)
        return check;
    // Here the second word echoes the written value, not a register count.
    const bool echoed = length == 6 && MbGetWord(reply + 2) == address && MbGetWord(reply + 4) == value;
    if (reply[0] != unit || reply[1] != MB_FC_WRITE_SINGLE || !echoed) {
        log << QStringLiteral("read Func6 invalid response");
        return check;
    }
    check.ok = true;
    return check;
}

sMbReplyCheck MbCheckReadFileRecord(const std::uint8_t* reply, int length, std::uint8_t unit,
                                    int recordLength, std::uint16_t* out, QStringList& log)
{
    sMbReplyCheck check;
    if (!PassesExceptionAndUnit(reply, length, unit, check, log))
        return check;
    // For 4 registers the two length bytes must be 10 and 9 and the whole reply 13 bytes. A
    // mismatch is not logged.
    if (reply[1] != MB_FC_READ_FILE_RECORD || reply[2] != 2 * recordLength + 2)
        return check;
    // The fixed part is five bytes: unit, code, data length, file length, reference type.
    if (length < 5 || reply[3] != 2 * recordLength + 1 || reply[4] != MB_FILE_REFERENCE_TYPE
        || length != 5 + 2 * recordLength)
        return check;
    CopyRegisters(reply + 5, recordLength, out);
    check.ok = true;
    return check;
}

QString MbFailureText(int code)
{
    constexpr int EXCEPTION_FLAG = 0x80;
    constexpr int ILLEGAL_VALUE = 3;
    int function = code >> 8;
    int exception = code & 0xFF;
    // This code has no function part, since RecvWrite returns it in place of the meter's exception
    // 3, so the exception is put together again here.
    if (code == MB_DONE_INVALID_DATA) {
        function = EXCEPTION_FLAG;
        exception = ILLEGAL_VALUE;
    }
    // Codes without the flag get the general text. A reply to function 3 that failed with third
    // byte 2 gives 770, whose function part is 3.
    if ((function & EXCEPTION_FLAG) != 0) {
        const std::uint8_t reply[] = {0, static_cast<std::uint8_t>(function), static_cast<std::uint8_t>(exception)};
        QStringList log;
        // Called for its log line alone. The unit byte of 0 does not matter, as the decoding never
        // looks at it.
        MbDecodeException(reply, static_cast<int>(sizeof reply), log);
        if (!log.isEmpty())
            return log.join(u' ').replace(u'\n', u' ');
    }
    return LoadLangString(IDS_LINK_ERROR);
}

int MbReplyFailureCode(const std::uint8_t* reply, int length)
{
    // Missing bytes count as 0, so a two-byte reply with function code 0x83 gives 0x8300.
    const int code = length > 1 ? reply[1] : 0;
    const int third = length > 2 ? reply[2] : 0;
    // A reply too short to carry a function code is a failure all the same: 0 would say
    // success.
    const int failure = code * 256 + third;
    return failure != 0 ? failure : MB_DONE_FAILED;
}
