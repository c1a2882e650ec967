// The connection page's checks in their order, with the message of each refusal, and what
// an accepted entry puts into the record.
#include "core/config/usmsettings/ConnectionEntries.h"
#include "core/meter/modbus/SerialDevice.h"
#include "core/meter/usm/UsmSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts from one valid set of page entries, changes it, and lets ReadConnectionEntries
// judge it against m_others, the connections of two other meters. The outcome shows in two places:
// the returned problem names the refused field and its message, and m_record receives the values
// of an accepted entry.
class ConnectionEntriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Empty plain files take the place of serial devices. ttyA becomes the port of the other
        // serial meter and ttyB stays free. They are created before m_others is filled, because
        // the canonical form of ttyA's path is taken there.
        for (const char* name : {"ttyA", "ttyB"}) {
            QFile device(m_dir.filePath(name));
            ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        }
        m_others = {{"Nord", true, "10.0.0.1", 502, 1, {}},
                    {"Süd", false, "10.0.0.9", 502, 1, CanonicalSerialDevice(m_dir.filePath("ttyA"))}};
        m_record.charTimeout = 80;
    }

    // A TCP meter at 10.0.0.5:502, unit 1, that every case changes in one place.
    sConnectionEntries Base() const
    {
        // The timeout of 50 ms is the lowest one accepted, so the cases with 49 and 50 mark the
        // lower edge of the range between them.
        return {"1", true, "10.0.0.5", "502", {}, "19200", "8N1", "50"};
    }

    // Applies one change to the valid entries and reads them into a fresh record, so nothing
    // stored by an earlier case can make a later one pass. The result tests as false when nothing
    // was refused.
    sConnectionProblem Read(const std::function<void(sConnectionEntries&)>& change)
    {
        sConnectionEntries entries = Base();
        change(entries);
        m_record = sUsmSettings();
        // Differs from the 50 ms in Base(), so a message that quotes 80 ms can only have taken it
        // from the record. That is what happens for the timeout text "kurz", which gives no number
        // of its own.
        m_record.charTimeout = 80;
        return ReadConnectionEntries(entries, m_others, m_record);
    }

    // Removes the directory and its device files when the fixture is destroyed, which happens
    // after each test.
    QTemporaryDir m_dir;
    std::vector<sOtherConnection> m_others;
    sUsmSettings m_record;
};

TEST_F(ConnectionEntriesTest, EachRefusalNamesItsField)
{
    const QString freePort = m_dir.filePath("ttyB");
    const QString takenPort = m_dir.filePath("./ttyA"); // Süd's device, spelled otherwise
    const struct
    {
        const char* what;
        // A std::function is needed because every lambda has its own type, and some of them
        // capture the port paths while others capture nothing.
        std::function<void(sConnectionEntries&)> change;
        EConnectionField field;
        QString message;
    } cases[] = {
        {"address 0", [](auto& e) { e.address = "0"; }, EConnectionField::Address, "Modbusadresse unzulässig"},
        {"address 256", [](auto& e) { e.address = "256"; }, EConnectionField::Address, "Modbusadresse unzulässig"},
        {"address text", [](auto& e) { e.address = "eins"; }, EConnectionField::Address, "Modbusadresse unzulässig"},
        {"address 255", [](auto& e) { e.address = "255"; }, EConnectionField::None, {}},
        {"octet 255", [](auto& e) { e.ipAddress = "10.0.0.255"; }, EConnectionField::IpAddress, "ungültige IP-Adresse"},
        {"empty address", [](auto& e) { e.ipAddress = ""; }, EConnectionField::IpAddress, "ungültige IP-Adresse"},
        {"host name", [](auto& e) { e.ipAddress = "usm-2.example"; }, EConnectionField::None, {}},
        {"same meter", [](auto& e) { e.ipAddress = "10.0.0.1"; }, EConnectionField::IpAddress,
         "IP-Adresse doppelt belegt\n(Nord)"},
        {"other unit behind a gateway",
         [](auto& e) {
             // Address and port equal Nord's and only the unit differs, so a duplicate needs
             // address, port and unit to match together.
             e.ipAddress = "10.0.0.1";
             e.address = "2";
         },
         EConnectionField::None, {}},
        {"other port",
         [](auto& e) {
             e.ipAddress = "10.0.0.1";
             e.ipPort = "1502";
         },
         EConnectionField::None, {}},
        {"port text", [](auto& e) { e.ipPort = "x"; }, EConnectionField::IpPort, "IP-Port ungültig"},
        {"port 0", [](auto& e) { e.ipPort = "0"; }, EConnectionField::IpPort, "IP-Port ungültig"},
        {"port 65536", [](auto& e) { e.ipPort = "65536"; }, EConnectionField::IpPort, "IP-Port ungültig"},
        {"serial, no port",
         [](auto& e) {
             // The empty address is refused in TCP mode but passes here, so the missing serial
             // port is the first problem reported.
             e.tcp = false;
             e.ipAddress = "";
         },
         EConnectionField::ComPort, "COM-Port fehlt"},
        {"serial, port of another meter",
         [&](auto& e) {
             // The typed path contains "./" and differs as text from the one stored for Süd, so
             // the clash is found only if both are compared as the same device.
             e.tcp = false;
             e.comPort = takenPort;
         },
         EConnectionField::ComPort, "COM-Port doppelt belegt"},
        // Also in serial mode a valid address another TCP meter uses is refused.
        {"serial, address of another meter",
         [&](auto& e) {
             // Base() still supplies port 502 and unit 1, so together with this address the
             // entries match Nord completely. The free serial port rules out a refusal for
             // ComPort.
             e.tcp = false;
             e.ipAddress = "10.0.0.1";
             e.comPort = freePort;
         },
         EConnectionField::IpAddress, "IP-Adresse doppelt belegt\n(Nord)"},
        {"serial, octet 255",
         [&](auto& e) {
             // The same address is refused in TCP mode. In serial mode an invalid address does not
             // block the entry.
             e.tcp = false;
             e.ipAddress = "10.0.0.255";
             e.comPort = freePort;
         },
         EConnectionField::None, {}},
        {"timeout 49", [](auto& e) { e.timeout = "49"; }, EConnectionField::Timeout,
         "Timeout 49 ms unzulässig.\nBereich ist 50-1000 ms\n"},
        {"timeout 1001", [](auto& e) { e.timeout = "1001"; }, EConnectionField::Timeout,
         "Timeout 1001 ms unzulässig.\nBereich ist 50-1000 ms\n"},
        {"timeout text: the value before", [](auto& e) { e.timeout = "kurz"; }, EConnectionField::Timeout,
         "Timeout 80 ms unzulässig.\nBereich ist 50-1000 ms\n"},
        {"timeout 1000", [](auto& e) { e.timeout = "1000"; }, EConnectionField::None, {}},
    };
    // EXPECT lets the remaining cases run after a failure, and the label tells which one failed.
    for (const auto& c : cases) {
        const sConnectionProblem problem = Read(c.change);
        EXPECT_EQ(problem.field, c.field) << c.what;
        EXPECT_EQ(problem.message, c.message) << c.what;
    }
}

TEST_F(ConnectionEntriesTest, AcceptedEntriesFillTheRecord)
{
    ASSERT_FALSE(Read([](auto& e) {
        e.address = "7";
        // The spaces around the host name must be gone in the record.
        e.ipAddress = " usm-2.example ";
        e.ipPort = "1502";
        // Empty baud rate and frame format are no refusal; the record then holds 19200 and 8N1.
        e.baud = "";
        e.frameFormat = "";
        e.timeout = "200";
    }));
    EXPECT_EQ(m_record.unit, 7);
    EXPECT_TRUE(m_record.useTcp);
    EXPECT_EQ(m_record.ipAddress, "usm-2.example");
    EXPECT_EQ(m_record.tcpPort, 1502);
    EXPECT_EQ(m_record.comPort, "");
    EXPECT_EQ(m_record.baudRate, 19200);
    EXPECT_EQ(m_record.frameFormat, "8N1");
    EXPECT_EQ(m_record.charTimeout, 200);

    // In serial mode a port that is no number is the default one, and the port is kept as
    // typed.
    const QString port = m_dir.filePath("ttyB");
    // Read starts from a fresh record again, so the port 1502 of the first half cannot carry over
    // into these checks.
    ASSERT_FALSE(Read([&](auto& e) {
        e.tcp = false;
        e.ipPort = "x";
        e.comPort = port;
        e.baud = "4800";
        e.frameFormat = "8E1";
    }));
    EXPECT_FALSE(m_record.useTcp);
    EXPECT_EQ(m_record.tcpPort, 502);
    EXPECT_EQ(m_record.comPort, port);
    EXPECT_EQ(m_record.baudRate, 4800);
    EXPECT_EQ(m_record.frameFormat, "8E1");
}

// Turns a record into page texts and reads them back, which must neither be refused nor alter a
// value. The address differs from those in m_others, so no duplicate check interferes.
TEST_F(ConnectionEntriesTest, ARecordShownReadsBackUnchanged)
{
    sUsmSettings record;
    record.unit = 12;
    record.ipAddress = "10.1.2.3";
    record.tcpPort = 5020;
    record.baudRate = 9600;
    record.charTimeout = 120;
    // Starts as a copy, so settings that the page does not carry cannot count as a difference.
    // Read() is not used here because it would replace the record.
    sUsmSettings read = record;
    EXPECT_FALSE(ReadConnectionEntries(EntriesOfRecord(record), m_others, read));
    EXPECT_FALSE(read.Differs(record));
}

} // namespace
