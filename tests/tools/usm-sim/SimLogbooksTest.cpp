// The simulator's logbooks and archives: their images, the function-20 answers with their
// bounds, the archive delete command and the fault switches, and the same answers read
// by pymodbus's client, which encodes and decodes function 20 on its own.
#include "PeerProcess.h"
#include "support/ToolRun.h"
#include "SimLogbooks.h"
#include "SimRegisterMap.h"
#include "SimSlave.h"

#include <gtest/gtest.h>

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");

// Turns a refused read into the single word 0xDEAD, so one comparison covers both outcomes. The
// default version matches the catalogue the peer tests start the simulator with.
std::vector<std::uint16_t> Read(const CSimLogbooks& books, int unit, int file, int record, int length, int version = 150)
{
    std::vector<std::uint16_t> out;
    if (!books.Read(unit, file, record, length, version, out))
        out = {0xDEAD};
    return out;
}

TEST(SimLogbooks, FilesAndTheirBounds)
{
    CSimLogbooks books;
    // File 1 ends after 4802 registers: two from 4800 just fit, two from 4801 would need one more.
    EXPECT_EQ(Read(books, 1, 1, 4800, 2).size(), 2u);
    EXPECT_EQ(Read(books, 1, 1, 4801, 2), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 1, 2, 0, 1)[0], 17);   // events
    EXPECT_EQ(Read(books, 1, 2, 4000, 4).size(), 4u);
    EXPECT_EQ(Read(books, 1, 2, 4004, 1), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 1, 1, 0, 1)[0], 9);    // parameter changes
    // File 3 by catalogue version: 24 ranges; header, 22 boundaries and 23 ranges; 14 and 15.
    EXPECT_EQ(Read(books, 1, 3, 3767, 1, 145).size(), 1u);
    // 24 ranges of 157 registers make 3768, so 3767 is the last valid offset.
    EXPECT_EQ(Read(books, 1, 3, 3768, 1, 145), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 1, 3, 0, 2, 146), (std::vector<std::uint16_t>{22, 314}));
    // Two header registers, 22 boundaries of two registers each and 23 ranges of 157 give 3657
    // registers, the last at offset 3656.
    EXPECT_EQ(Read(books, 1, 3, 2 + 44 + 23 * 157 - 1, 1, 146).size(), 1u);
    EXPECT_EQ(Read(books, 1, 3, 0, 2, 150), (std::vector<std::uint16_t>{14, 314}));
    EXPECT_EQ(Read(books, 1, 3, 2 + 28 + 15 * 157, 1, 150), std::vector<std::uint16_t>{0xDEAD});

    // Archives: only at unit 2; headers of five registers; records by their numbers.
    EXPECT_EQ(Read(books, 1, 11, 0, 5), std::vector<std::uint16_t>{0xDEAD});
    // The second register is the number of records and the third the number of the first one: 72
    // from 10230, so the last is 10301.
    EXPECT_EQ(Read(books, 2, 11, 0, 5), (std::vector<std::uint16_t>{0, 72, 10230, 0, 0}));
    EXPECT_EQ(Read(books, 2, 13, 0, 5), (std::vector<std::uint16_t>{0, 40, 0, 0, 0}));
    EXPECT_EQ(Read(books, 2, 15, 0, 5), (std::vector<std::uint16_t>{0, 14, 3, 0, 0}));
    // In a record file the record field selects a whole record by its number, not a register
    // offset, and the length may not go beyond its 115 registers.
    EXPECT_EQ(Read(books, 2, 12, 10230, 115).size(), 115u);
    EXPECT_EQ(Read(books, 2, 12, 10230 + 71, 115).size(), 115u);
    EXPECT_EQ(Read(books, 2, 12, 10230 + 72, 115), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 2, 12, 10229, 115), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 2, 12, 10230, 116), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(Read(books, 2, 17, 0, 1), std::vector<std::uint16_t>{0xDEAD});

    // The records of the day archive rise day by day; the reverse total was reset once.
    const auto first = Read(books, 2, 14, 0, 115), second = Read(books, 2, 14, 1, 115);
    // The time stands in the first two registers, low word first, in seconds.
    const std::uint32_t t0 = first[0] | (first[1] << 16), t1 = second[0] | (second[1] << 16);
    EXPECT_EQ(t1 - t0, 86400u);
    // The month archive holds 14 records from number 3, so 3 + 13 = 16 is its last.
    const auto month = Read(books, 2, 16, 3 + 13, 115);
    EXPECT_EQ(month[0] | (static_cast<std::uint32_t>(month[1]) << 16), 1772323200u); // 2026-03-01

    // Archives are numbered 1 to 3; emptying the day archive leaves the count of archive 1 as it
    // was.
    EXPECT_TRUE(books.Delete(2));
    EXPECT_EQ(books.RecordCount(2), 0);
    EXPECT_EQ(Read(books, 2, 13, 0, 5), (std::vector<std::uint16_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Read(books, 2, 14, 0, 115), std::vector<std::uint16_t>{0xDEAD});
    EXPECT_EQ(books.RecordCount(1), 72);
    EXPECT_FALSE(books.Delete(0));
    EXPECT_FALSE(books.Delete(4));
}

// Takes ints so that bytes above 127, such as 0x9C, can stand in the braces without a narrowing
// error.
QByteArray Pdu(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

class SimSlaveLogbooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure here keeps the test body from running, so no test reaches an unset
        // m_slave.
        ASSERT_TRUE(LoadSimRegisterMap(QStringLiteral(USM_SIM_FIXED), m_map, &error)) << error.toStdString();
        ASSERT_TRUE(m_map.logbooks);
        m_slave = std::make_unique<CSimSlave>(m_map, std::vector<int>{1, 2});
        m_slave->Set(1, 200, 150);
    }

    // Hands over the bare PDU, function code first, without unit address or checksum, and gives
    // the answer as spaced hex.
    QString Ask(int unit, const QByteArray& pdu) { return QString::fromLatin1(m_slave->Process(unit, pdu).toHex(' ')); }

    // Declared before m_slave, so it is destroyed after the slave built from it.
    CSimRegisterMap m_map;
    std::unique_ptr<CSimSlave> m_slave;
};

TEST_F(SimSlaveLogbooks, DeleteCommandEmptiesOneArchive)
{
    // Function 6 at unit 2, register 40000 (9C 40), archive 2: echoed, the day archive empty.
    EXPECT_EQ(Ask(2, Pdu({6, 0x9C, 0x40, 0, 2})), "06 9c 40 00 02");
    EXPECT_EQ(m_slave->Logbooks()->RecordCount(2), 0);
    EXPECT_EQ(m_slave->Logbooks()->RecordCount(1), 72);
    // The request names seven bytes: type 6, file 13, record 0, five registers. The answer has
    // 0x0c = 12 bytes: a length of 0x0b = 11, the type and ten data bytes.
    EXPECT_EQ(Ask(2, Pdu({20, 7, 6, 0, 13, 0, 0, 0, 5})), "14 0c 0b 06 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Ask(2, Pdu({6, 0x9C, 0x40, 0, 9})), "86 03");       // no such archive
    EXPECT_EQ(Ask(1, Pdu({6, 0x9C, 0x40, 0, 1})), "06 9c 40 00 01"); // an ordinary register at unit 1
    EXPECT_EQ(m_slave->Logbooks()->RecordCount(1), 72);
}

TEST_F(SimSlaveLogbooks, FaultSwitchesCountFunction20Requests)
{
    const QByteArray header = Pdu({20, 7, 6, 0, 2, 0, 0, 0, 1});   // event count
    const QByteArray block = Pdu({20, 7, 6, 0, 2, 0, 4, 0, 2});    // two registers further on
    // The second function-20 request from here fails: the first header read passes, the register
    // read between is not counted, and the next header read gets exception 4.
    m_slave->faults.failFileAt = 2;
    EXPECT_EQ(Ask(1, header), "14 04 03 06 00 11");
    EXPECT_EQ(Ask(1, Pdu({3, 0, 200, 0, 1})), "03 02 00 96");        // other functions do not count
    EXPECT_EQ(Ask(1, header), "94 04");
    EXPECT_EQ(Ask(1, header), "14 04 03 06 00 11");                  // once only

    // The count starts anew here although three such requests went before: the block read is the
    // first, the header read the second.
    m_slave->faults.staleAt = 2;
    const QString blockReply = Ask(1, block);
    EXPECT_EQ(Ask(1, header), blockReply);                            // the reply to the one before
    EXPECT_EQ(Ask(1, header), "14 04 03 06 00 11");
}

// The requests pymodbus sends and what the simulator must answer.
struct sItem
{
    // "r:unit:file:record:length" for a read, with "+file:record:length" for a further part of the
    // same request, or "w:unit:register:value" for a write.
    QString text;
    std::vector<std::uint16_t> expected; // empty: a write
    // When set, expected stays empty too and only the exception number is compared.
    int exception = 0;
};

// The order matters: the write to register 40000 empties archive 3, so its full reads must come
// before and its empty ones after. The books given here are not changed by it, so what follows the
// write is spelled out by hand.
std::vector<sItem> Items(const CSimLogbooks& books)
{
    std::vector<sItem> items;
    auto read = [&](int unit, int file, int record, int length) {
        items.push_back({QStringLiteral("r:%1:%2:%3:%4").arg(unit).arg(file).arg(record).arg(length),
                         Read(books, unit, file, record, length)});
    };
    // Steps of 100 registers with a shorter last one: 4 registers from 4000 here, 2 from 4800 in
    // file 1.
    for (int offset = 0; offset < 4004; offset += 100)
        read(1, 2, offset, std::min(100, 4004 - offset));
    for (int offset = 0; offset < 4802; offset += 100)
        read(1, 1, offset, std::min(100, 4802 - offset));
    read(1, 3, 0, 2);
    read(1, 3, 2, 28);
    // Offset 30 is where the first range begins: 2 header registers and 14 boundaries of two each.
    read(1, 3, 30, 100);
    read(2, 11, 0, 5);
    read(2, 12, 10230, 115);
    read(2, 12, 10301, 115);
    read(2, 15, 0, 5);
    read(2, 16, 16, 115);
    // Two records in one request.
    std::vector<std::uint16_t> both = Read(books, 1, 2, 0, 3);
    // The parts' data is expected in the order asked, 3 registers and then 10, as one run of 13.
    const std::vector<std::uint16_t> more = Read(books, 2, 14, 5, 10);
    both.insert(both.end(), more.begin(), more.end());
    items.push_back({QStringLiteral("r:2:2:0:3+14:5:10"), both});
    items.push_back({QStringLiteral("r:1:2:4000:5"), {}, 2});          // past the end
    items.push_back({QStringLiteral("r:1:12:10230:115"), {}, 2});      // archives only at unit 2
    items.push_back({QStringLiteral("w:2:40000:3"), {}});
    // The count drops to 0 but the first record's number stays 3.
    items.push_back({QStringLiteral("r:2:15:0:5"), {0, 0, 3, 0, 0}});
    items.push_back({QStringLiteral("r:2:16:3:115"), {}, 2});
    return items;
}

// Runs the client script once with every item as an argument and compares its output line by line.
// A skip or a failed assertion leaves only this function, so the calling tests do nothing after
// it.
void PymodbusReadsLogbooks(bool rtu)
{
    if (!HavePythonModule(QStringLiteral("pymodbus")) || (rtu && !HavePythonModule(QStringLiteral("serial"))))
        GTEST_SKIP() << "pymodbus or pyserial is not installed";
    if (rtu && !HaveProgram(QStringLiteral("socat")))
        GTEST_SKIP() << "socat is not installed";
    // Declared before the simulator, so the pair outlives the process that has one end open.
    CPtyPair ptys;
    CSimPeer sim;
    const QStringList map = {QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                             QStringLiteral(CATALOGUE_DIR "/USM_150.txt")};
    QStringList arguments = {QStringLiteral(SIM_TESTS_DIR "/pymodbus_file_records.py")};
    if (rtu) {
        ASSERT_TRUE(ptys.Start());
        ASSERT_TRUE(sim.Start(map + QStringList{QStringLiteral("--rtu"), ptys.First()}));
        arguments << QStringLiteral("rtu") << ptys.Second();
    } else {
        // Port 0 lets the system pick a free one, so the client's argument can be built only after
        // the start.
        ASSERT_TRUE(sim.Start(map + QStringList{QStringLiteral("--tcp"), QStringLiteral("0")}));
        arguments << QStringLiteral("tcp") << QString::number(sim.Port());
    }
    // The simulator runs in its own process; these books are a second set that supplies the
    // expected words.
    CSimLogbooks books;
    std::vector<sItem> items = Items(books);
    for (const sItem& item : items)
        arguments << item.text;
    const sRunResult run = RunProgram(PYTHON, arguments, 120000);
    ASSERT_EQ(run.exitCode, 0) << run.Transcript();
    const QStringList lines = run.Text().split(u'\n', Qt::SkipEmptyParts);
    // One line per item is needed before the loop may index the lines.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(items.size())) << run.Transcript();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const sItem& item = items[i];
        // A read gives "ok" and its words in decimal, such as "ok 0 0 3 0 0"; a write gives just
        // "ok".
        QString expected = item.exception ? QStringLiteral("exception %1").arg(item.exception) : QStringLiteral("ok");
        for (std::uint16_t w : item.expected)
            expected += QStringLiteral(" %1").arg(w);
        EXPECT_EQ(lines[static_cast<qsizetype>(i)], expected) << item.text.toStdString();
    }
    // Asks the running simulator itself whether the client's write emptied archive 3 and left
    // archive 1 alone.
    EXPECT_EQ(sim.Command(QStringLiteral("archive 3")), "records 0");
    EXPECT_EQ(sim.Command(QStringLiteral("archive 1")), "records 72");
}

TEST(SimLogbooksPeer, PymodbusReadsTheLogbooksOverTcp)
{
    PymodbusReadsLogbooks(false);
}

TEST(SimLogbooksPeer, PymodbusReadsTheLogbooksOverRtu)
{
    PymodbusReadsLogbooks(true);
}

} // namespace
