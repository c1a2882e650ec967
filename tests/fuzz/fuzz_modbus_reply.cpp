// Feeds arbitrary bytes to the reply checks as each link hands them over: an RTU frame
// with its CRC, or an MBAP header and the bytes it announces.
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/modbus/ModbusReply.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckReply(const std::uint8_t* reply, int length, std::uint8_t selector)
{
    // The reply sits in a buffer of exactly its length, so any read past it is caught.
    std::vector<std::uint8_t> exact(reply, reply + length);
    const std::uint8_t* r = exact.data();
    std::uint16_t out[MB_RESULT_REGS];
    QStringList log;
    const int count = 1 + selector % MB_READ_BLOCK_REGS;
    switch (selector % 5) {
    case 0: MbCheckReadHolding(r, length, 1, count, out, log); break;
    case 1: MbCheckWriteMultiple(r, length, 1, 1000, count, log); break;
    case 2: MbCheckWriteSingle(r, length, 1, 1000, 0x1234, log); break;
    case 3: MbCheckReadFileRecord(r, length, 1, 1 + selector % MB_FILE_RECORD_MAX_REGS, out, log); break;
    default:
        // A failed reply never completes with the success code.
        if (MbReplyFailureCode(r, length) == 0)
            std::abort();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > MB_RECEIVE_BUFFER + MB_MBAP_SIZE + 2)
        return 0;
    const std::uint8_t selector = data[0];
    const std::uint8_t* bytes = data + 1;
    const int n = static_cast<int>(size - 1);
    if (selector & 0x80) {
        if (n < MB_MBAP_SIZE)
            return 0;
        const int length = MbParseMbapHeader(bytes, 0, MB_RECEIVE_BUFFER);
        if (length < 0 || length > n - MB_MBAP_SIZE)
            return 0;
        CheckReply(bytes + MB_MBAP_SIZE, length, selector);
    } else {
        if (n < 3 || !MbCrcMatches(bytes, n))
            return 0;
        CheckReply(bytes, n - 2, selector);
    }
    return 0;
}
