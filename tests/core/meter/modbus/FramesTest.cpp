/*
 * Checks the Modbus frame code byte by byte, with no link or meter involved. The ModbusFrames
 * tests cover building requests, the CRC, the MBAP header and telling when an RTU reply is
 * complete. The ModbusReply tests pass hand-written replies without a CRC to the checking
 * functions and compare the verdict, the registers stored and the lines added to a log list.
 * Several tests keep one log list across calls, so the order of calls and of log.clear() decides
 * what is expected.
 */
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/modbus/ModbusReply.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Makes room for two more bytes, then passes the length without them, because MbAppendCrc writes
// the CRC behind the length it is given. A 6-byte request becomes 8 bytes.
Bytes WithCrc(Bytes frame)
{
    frame.resize(frame.size() + 2);
    MbAppendCrc(frame.data(), static_cast<int>(frame.size() - 2));
    return frame;
}

TEST(ModbusFrames, CrcOfKnownFrames)
{
    // Reference frames of the Modbus serial line guide and common tools.
    EXPECT_EQ(WithCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}), (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));
    EXPECT_EQ(WithCrc({0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}), (Bytes{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}));
    const Bytes good = WithCrc({0x01, 0x06, 0x00, 0x01, 0x00, 0x03});
    EXPECT_TRUE(MbCrcMatches(good.data(), static_cast<int>(good.size())));
    Bytes bad = good;
    // Flipping one bit of the last CRC byte is enough to make the frame fail.
    bad.back() ^= 1;
    EXPECT_FALSE(MbCrcMatches(bad.data(), static_cast<int>(bad.size())));
    // One byte cannot even hold a CRC, so the check has to refuse it by its length.
    EXPECT_FALSE(MbCrcMatches(bad.data(), 1));
}

TEST(ModbusFrames, RequestFramesOfEachType)
{
    std::uint8_t f[MB_FRAME_BUFFER];
    const std::uint16_t values[3] = {0x0102, 0x0304, 0xA0B0};
    int n = MbBuildWriteMultiple(f, 1, 1000, 3, values);
    // Register address, count and values go high byte first: 1000 is 0x03E8. The 6 before the
    // values is their size in bytes, two for each of the three registers.
    EXPECT_EQ(Bytes(f, f + n), (Bytes{1, 16, 0x03, 0xE8, 0, 3, 6, 1, 2, 3, 4, 0xA0, 0xB0}));
    MbAppendCrc(f, n);
    const std::uint16_t crc = MbCrc16(f, static_cast<std::size_t>(n));
    // The CRC is the exception to the byte order of the other fields. It is computed over the n
    // bytes before it and stored right behind them.
    EXPECT_EQ(f[n], crc & 0xFF); // low byte first
    EXPECT_EQ(f[n + 1], crc >> 8);

    n = MbBuildReadHolding(f, 7, 0x1234, 100);
    EXPECT_EQ(Bytes(f, f + n), (Bytes{7, 3, 0x12, 0x34, 0, 100}));
    n = MbBuildReadHolding(f, 1, MB_PROBE_REGISTER, 1);
    EXPECT_EQ(Bytes(f, f + n), (Bytes{1, 3, 0x23, 0x76, 0, 1}));
    n = MbBuildWriteSingle(f, 2, 40000, 0xBEEF);
    EXPECT_EQ(Bytes(f, f + n), (Bytes{2, 6, 0x9C, 0x40, 0xBE, 0xEF}));
    n = MbBuildReadFileRecord(f, 1, 0, 3200, 92);
    // The 7 counts the bytes that follow it: reference type 6, then file 0, record 3200 (0x0C80)
    // and length 92 in two bytes each.
    EXPECT_EQ(Bytes(f, f + n), (Bytes{1, 20, 7, 6, 0, 0, 0x0C, 0x80, 0, 92}));

    std::uint8_t h[MB_MBAP_SIZE];
    MbBuildMbapHeader(h, MbTransactionId(0, 1), 6);
    EXPECT_EQ(Bytes(h, h + 6), (Bytes{0, 1, 0, 0, 0, 6}));
    MbBuildMbapHeader(h, MbTransactionId(0, 0), 300);
    // A length above 255 shows that both length bytes are filled: 300 is 1 * 256 + 44.
    EXPECT_EQ(Bytes(h, h + 6), (Bytes{0, 0, 0, 0, 1, 44}));
    // The request's number on the link goes high, its trace flag low.
    MbBuildMbapHeader(h, MbTransactionId(0xA7, 1), 6);
    EXPECT_EQ(Bytes(h, h + 6), (Bytes{0xA7, 1, 0, 0, 0, 6}));
}

TEST(ModbusFrames, CompleteRtuRepliesAreKnownByTheirLength)
{
    // The expected length comes from the function code. A register read or file record takes 3
    // bytes, its byte count and 2 for the CRC, so {1, 3, 2, ...} is whole at 7 bytes; an exception
    // takes 5 and a write reply 8. A function with no known length is not reported complete even
    // when its CRC fits, and neither is a good frame with a byte after it.
    const struct { const char* name; Bytes frame; bool complete; } cases[] = {
        {"one register", WithCrc({1, 3, 2, 0x12, 0x34}), true},
        {"exception", WithCrc({1, 0x83, 2}), true},
        {"write multiple", WithCrc({1, 16, 0x03, 0xE8, 0, 3}), true},
        {"write single", WithCrc({1, 6, 0, 100, 0x12, 0x34}), true},
        {"file record", WithCrc({1, 20, 4, 3, 6, 0xAA, 0xBB}), true},
        {"byte count not there yet", {1, 3}, false},
        {"one byte short", Bytes{1, 3, 2, 0x12, 0x34, 0}, false},
        {"wrong CRC", Bytes{1, 3, 2, 0x12, 0x34, 0, 0}, false},
        {"trailing bytes", [] { Bytes b = WithCrc({1, 3, 2, 0x12, 0x34}); b.push_back(0x55); return b; }(), false},
        {"unknown function", WithCrc({1, 43, 14, 1}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MbIsCompleteRtuReply(c.frame.data(), static_cast<int>(c.frame.size())), c.complete) << c.name;
}

TEST(ModbusFrames, ReceivedMbapHeaderMustMatchTheTransaction)
{
    struct sCase
    {
        Bytes header;
        std::uint16_t transaction;
        int result;
    } cases[] = {
        {{0, 0, 0, 0, 0, 5}, 0, 5},
        {{0, 1, 0, 0, 0, 5}, 1, 5},
        {{0x12, 0x01, 0, 0, 0, 5}, 0x1201, 5},
        {{0, 1, 0, 0, 0, 5}, 0, MB_MBAP_STALE},            // the traced request's reply came late
        {{0x11, 0, 0, 0, 0, 5}, 0x1200, MB_MBAP_STALE},    // the request before's reply, again
        {{0x12, 0, 0, 0, 0, 5}, 0x1100, MB_MBAP_STALE},    // another transaction
        {{0x12, 0, 0, 1, 0, 5}, 0x1200, MB_MBAP_FOREIGN},  // not Modbus
        {{0, 0, 0, 0, 3, 0xE8}, 0, 1000},                  // exactly the buffer
        {{0, 0, 0, 0, 3, 0xE9}, 0, MB_MBAP_OVERFLOW},      // would overflow it
        {{9, 0, 0, 0, 3, 0xE9}, 0, MB_MBAP_OVERFLOW},      // a stale one too: it cannot be read whole
    };
    // A non-negative expectation is the length field itself. The size check comes before the
    // transaction check, as the last row shows: its id does not match, yet it gives
    // MB_MBAP_OVERFLOW and not MB_MBAP_STALE. A caller can skip a stale reply and read on, but not
    // one that does not fit the buffer.
    for (const sCase& c : cases)
        EXPECT_EQ(MbParseMbapHeader(c.header.data(), c.transaction, MB_RECEIVE_BUFFER), c.result)
            << int(c.header[0]) << " " << int(c.header[1]) << " for " << c.transaction;
}

struct sExceptionCase
{
    std::uint8_t code;
    int result;
    const char* text;
};

TEST(ModbusReply, ExceptionCodesGiveTheirResultAndText)
{
    // The results do not follow from the code by arithmetic: 10 and 11 give 150 and 160, and a
    // code outside the known ones gives 100 with the code in hex in the text.
    const sExceptionCase cases[] = {
        {1, 110, "Modbusfehler: ungültiger Functioncode"},
        {2, 120, "Modbusfehler: ungültige Adresse"},
        {3, 130, "Modbusfehler: Ungültige Daten\nEichschalter ?\nLog-Speicher voll?"},
        {4, 140, "Modbusfehler: DEV_FAILURE"},
        {10, 150, "Gateway: Pfad nicht verfügbar"},
        {11, 160, "Gateway: Zielgerät antwortet nicht"},
        {7, 100, "Modbusfehler: ungültiger Exceptioncode: 07h"},
    };
    for (const sExceptionCase& c : cases) {
        const std::uint8_t reply[] = {1, 0x83, c.code};
        QStringList log;
        EXPECT_EQ(MbDecodeException(reply, 3, log), c.result) << int(c.code);
        EXPECT_EQ(log, QStringList{QString::fromUtf8(c.text)}) << int(c.code);
    }
    QStringList log;
    const std::uint8_t plain[] = {1, 3, 2};
    // A normal reply gives 0 and logs nothing; the single line expected below comes from the
    // 2-byte call, which gives 90 because there is no third byte to take a code from.
    EXPECT_EQ(MbDecodeException(plain, 3, log), 0);
    EXPECT_EQ(MbDecodeException(plain, 2, log), 90);
    EXPECT_EQ(log, QStringList{QStringLiteral("Modbusfehler: Telegramm zu kurz: 2")});
}

struct sReadCase
{
    const char* name;
    Bytes reply;
    bool ok;
    QString log;
};

TEST(ModbusReply, ReadHoldingRejectsEveryMalformedReply)
{
    // Two registers make 3 + 2 * 2 = 7 bytes. The wrong byte count row has the right total length,
    // so its log line reads 7 against 7 although the reply is refused. A reply from another unit
    // is refused without a log line.
    const sReadCase cases[] = {
        {"good", {1, 3, 4, 0x12, 0x34, 0xAB, 0xCD}, true, {}},
        {"wrong unit", {2, 3, 4, 0x12, 0x34, 0xAB, 0xCD}, false, {}},
        {"wrong function", {1, 4, 4, 0x12, 0x34, 0xAB, 0xCD}, false, "read FC=4h received"},
        {"wrong byte count", {1, 3, 6, 0x12, 0x34, 0xAB, 0xCD}, false, "read size received: 7 expected: 7"},
        {"short", {1, 3, 4, 0x12, 0x34, 0xAB}, false, "read size received: 6 expected: 7"},
        {"trailing", {1, 3, 4, 0x12, 0x34, 0xAB, 0xCD, 0}, false, "read size received: 8 expected: 7"},
        {"exception", {1, 0x83, 2}, false, "Modbusfehler: ungültige Adresse"},
        {"too short", {1, 3}, false, "Modbusfehler: Telegramm zu kurz: 2"},
    };
    for (const sReadCase& c : cases) {
        // A fill value that does not occur in the replies shows whether a refused reply wrote to
        // the output.
        std::uint16_t out[2] = {0x5555, 0x5555};
        QStringList log;
        const sMbReplyCheck check = MbCheckReadHolding(c.reply.data(), static_cast<int>(c.reply.size()), 1, 2, out, log);
        EXPECT_EQ(check.ok, c.ok) << c.name;
        EXPECT_EQ(log.join('|'), c.log) << c.name;
        if (c.ok) {
            EXPECT_EQ(out[0], 0x1234);
            EXPECT_EQ(out[1], 0xABCD);
        } else {
            EXPECT_EQ(out[0], 0x5555) << c.name; // nothing stored from a bad reply
        }
    }
}

TEST(ModbusReply, WriteRepliesMustEchoTheRequest)
{
    QStringList log;
    const Bytes good16 = {1, 16, 0x03, 0xE8, 0, 3};
    EXPECT_TRUE(MbCheckWriteMultiple(good16.data(), 6, 1, 1000, 3, log).ok);
    const Bytes count16 = {1, 16, 0x03, 0xE8, 0, 2};
    EXPECT_FALSE(MbCheckWriteMultiple(count16.data(), 6, 1, 1000, 3, log).ok);
    EXPECT_EQ(log, QStringList{"read Func16 invalid response"});
    log.clear();
    const Bytes fc16 = {2, 6, 0x03, 0xE8, 0, 3};
    EXPECT_FALSE(MbCheckWriteMultiple(fc16.data(), 6, 1, 1000, 3, log).ok);
    // The wrong function code adds its own line before the general one, so this reply leaves two.
    EXPECT_EQ(log, (QStringList{"read FC=6h received", "read Func16 invalid response"}));
    log.clear();
    const Bytes exc3 = {1, 0x90, 3};
    // 0x90 is function 16 with the exception bit 0x80 set; exception 3 is passed on as the 130 of
    // MbDecodeException.
    EXPECT_EQ(MbCheckWriteMultiple(exc3.data(), 3, 1, 1000, 3, log).exception, 130);

    log.clear();
    const Bytes good6 = {1, 6, 0, 5, 0x12, 0x34};
    EXPECT_TRUE(MbCheckWriteSingle(good6.data(), 6, 1, 5, 0x1234, log).ok);
    // The reply is a correct one, but for 0x1234 and not the 0x1235 asked for. This call and the
    // 5-byte one after it each add a line, and the log is not cleared between them.
    EXPECT_FALSE(MbCheckWriteSingle(good6.data(), 6, 1, 5, 0x1235, log).ok);
    EXPECT_FALSE(MbCheckWriteSingle(good6.data(), 5, 1, 5, 0x1234, log).ok);
    EXPECT_EQ(log, (QStringList{"read Func6 invalid response", "read Func6 invalid response"}));
}

TEST(ModbusReply, FileRecordReply)
{
    QStringList log;
    std::uint16_t out[2] = {};
    // The first 6 counts the bytes after it. The 5 counts the reference type 6 and the four data
    // bytes, which hold two registers, high byte first.
    const Bytes good = {1, 20, 6, 5, 6, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_TRUE(MbCheckReadFileRecord(good.data(), 9, 1, 2, out, log).ok);
    EXPECT_EQ(out[0], 0xAABB);
    EXPECT_EQ(out[1], 0xCCDD);
    Bytes ref7 = good;
    ref7[4] = 7;
    EXPECT_FALSE(MbCheckReadFileRecord(ref7.data(), 9, 1, 2, out, log).ok);
    // The failure code is the function byte times 256 plus the third byte. This reply has no
    // exception bit, so the third byte is its byte count 6 and the code is 5126.
    EXPECT_EQ(MbReplyFailureCode(ref7.data(), 9), 20 * 256 + 6);
    EXPECT_FALSE(MbCheckReadFileRecord(good.data(), 8, 1, 2, out, log).ok);
    const Bytes exc = {1, 0x94, 2};
    EXPECT_EQ(MbCheckReadFileRecord(exc.data(), 3, 1, 2, out, log).exception, 120);
    EXPECT_EQ(MbReplyFailureCode(exc.data(), 3), 0x94 * 256 + 2);
}

TEST(ModbusReply, AFailedReplyNeverCompletesWithTheSuccessCode)
{
    // An MBAP length of 0 or 1, or a 3-byte RTU frame whose CRC happens to fit, leaves a
    // reply too short to name a function code.
    const Bytes zeros = {0, 0, 0};
    // With three zero bytes the formula function * 256 + third byte would give 0, which a
    // requester reads as success; 1 is given instead.
    for (int length : {0, 1, 2, 3})
        EXPECT_EQ(MbReplyFailureCode(zeros.data(), length), 1) << length;
    const Bytes unitOnly = {1};
    EXPECT_EQ(MbReplyFailureCode(unitOnly.data(), 1), 1);
}

} // namespace
