// The simulator's own parts: the catalogue loader and the slave's answers.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "SimCatalogue.h"
#include "SimSlave.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const QString FIXTURES = QStringLiteral(PEERS_DIR "/fixtures/");

// Points into the map, so the result holds only while the map lives and its values are not added
// to. Null means no such name, which the tests also use to show that an entry was left out.
const sSimValue* Find(const CSimRegisterMap& map, const char* name)
{
    for (const sSimValue& v : map.values)
        if (v.name == QLatin1String(name))
            return &v;
    return nullptr;
}

float FloatAt(const CSimSlave& slave, int address)
{
    // The lower address holds the low word: 8.0 is 0x41000000, so the registers hold 0x0000 and
    // 0x4100. The bits are copied rather than cast to keep to the aliasing rules.
    const std::uint32_t bits = slave.Get(1, address) | (static_cast<std::uint32_t>(slave.Get(1, address + 1)) << 16);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST(SimCatalogue, FillsTheMapFromACatalogueSource)
{
    CSimRegisterMap map;
    QString error;
    // The fixed map is loaded first and the catalogue adds to the same map; that is how a
    // catalogue entry can meet a register that is already taken.
    ASSERT_TRUE(LoadSimRegisterMap(QStringLiteral(USM_SIM_FIXED), map, &error)) << error.toStdString();
    ASSERT_TRUE(LoadSimCatalogue(FIXTURES + "USM_151.txt", map, &error)) << error.toStdString();
    EXPECT_EQ(Find(map, "Hersteller"), nullptr); // register 12 is a fixed point of the map
    EXPECT_EQ(Find(map, "HDR_A"), nullptr);
    EXPECT_EQ(Find(map, "Leer"), nullptr);
    ASSERT_NE(Find(map, "VK0"), nullptr);
    EXPECT_EQ(Find(map, "VK0")->model, ESimModel::Wave);
    EXPECT_EQ(Find(map, "VB_R1")->type, ESimType::F64);
    EXPECT_EQ(Find(map, "VB_R1")->model, ESimModel::Counter);

    CSimSlave slave(map, {1});
    slave.Tick(10);
    EXPECT_EQ(slave.Get(1, 12), 88);
    EXPECT_EQ(slave.Get(1, 200), 151); // the version of the file name
    EXPECT_EQ(slave.Get(1, 1010), 0xA3);
    EXPECT_EQ(slave.Get(1, 1011), 1);
    // Text has its first character in the low byte: 'M' and 'S' make 0x534D. The three registers
    // spell "MS-07", and the last one has a zero high byte.
    EXPECT_EQ(slave.Get(1, 1020), 'M' | ('S' << 8));
    EXPECT_EQ(slave.Get(1, 1021), '-' | ('0' << 8));
    EXPECT_EQ(slave.Get(1, 1022), '7');
    EXPECT_GT(FloatAt(slave, 1000), 7.0f);
    EXPECT_LT(FloatAt(slave, 1000), 9.0f);
    // Seconds since 1970 as 32 bits, low word first. Five seconds of tolerance cover the time
    // between the tick and this comparison.
    const std::uint32_t clock = slave.Get(1, 1030) | (static_cast<std::uint32_t>(slave.Get(1, 1031)) << 16);
    EXPECT_NEAR(static_cast<double>(clock), static_cast<double>(QDateTime::currentSecsSinceEpoch()), 5);

    CSimRegisterMap bad;
    EXPECT_FALSE(LoadSimCatalogue(FIXTURES + "USM_152.txt", bad, &error));
    EXPECT_TRUE(error.contains(QLatin1String("USM_152.txt:2"))) << error.toStdString();
}

TEST(SimCatalogue, ServesTheProgramsCatalogueToTheMaster)
{
    const QString catalogue = QStringLiteral(CATALOGUE_DIR "/USM_150.txt");
    CSimRegisterMap map;
    QString error;
    // The test loads the catalogue itself only to learn where VK0 lies. The values come from the
    // simulator process, which loads the same file.
    ASSERT_TRUE(LoadSimCatalogue(catalogue, map, &error)) << error.toStdString();
    ASSERT_NE(Find(map, "VK0"), nullptr);

    CSimPeer sim;
    // As --map is given, CSimPeer::Start does not put the stand-alone map in front.
    ASSERT_TRUE(sim.Start({QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                           catalogue, QStringLiteral("--tcp"), QStringLiteral("0")}));
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("cat"), sim.Port()));
    ASSERT_TRUE(master.Start());
    CMbId set;
    const int vk0 = Find(map, "VK0")->address;
    set.Register(&master, 200, 1);
    // Two registers, because the value is a 32-bit float.
    set.Register(&master, vk0, 2);
    // The set may be read only after its first update; until then the master may still be
    // connecting.
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated() && !master.IsCommError(); }));
    std::uint16_t version = 0, velocity[2] = {};
    ASSERT_TRUE(set.Read(&master, 200, 1, &version));
    EXPECT_EQ(version, 150);
    ASSERT_TRUE(set.Read(&master, vk0, 2, velocity));
    const std::uint32_t bits = velocity[0] | (static_cast<std::uint32_t>(velocity[1]) << 16);
    float v;
    std::memcpy(&v, &bits, 4);
    EXPECT_GT(v, 7.0f);
    EXPECT_LT(v, 9.0f);
    master.Stop();
}

// Takes ints so that bytes above 0x7F, such as 0x83, can be written without a cast at each place.
QByteArray Pdu(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

// A PDU is the message without unit, header or checksum. An empty reply means that only the length
// of the answer is checked.
struct sPduCase
{
    const char* name;
    QByteArray request;
    QByteArray reply;
};

TEST(SimSlave, AnswersEveryFunctionAndRejectsWhatItCannotServe)
{
    CSimRegisterMap map;
    QString error;
    ASSERT_TRUE(LoadSimRegisterMap(QStringLiteral(USM_SIM_FIXED), map, &error));
    CSimSlave slave(map, {1, 2});
    // A refusal is the function code plus 0x80 and an exception code: 1 unknown function, 2 bad
    // address, 3 bad value. The first case reads registers 12 and 13 and gets 88 and 111. The
    // writes go to 0x0578 = 1400 and to 1401 and 1402, and since all cases run on one slave in
    // this order, the checks after the loop rely on them.
    const sPduCase cases[] = {
        {"read", Pdu({3, 0, 12, 0, 2}), Pdu({3, 4, 0, 88, 0, 111})},
        {"read unmapped", Pdu({3, 0x13, 0xEC, 0, 1}), Pdu({3, 2, 0, 0})},
        {"read hole", Pdu({3, 0x13, 0x87, 0, 2}), Pdu({0x83, 2})},
        {"read too many", Pdu({3, 0, 0, 0, 126}), Pdu({0x83, 3})},
        {"read short", Pdu({3, 0, 0, 0}), Pdu({0x83, 3})},
        {"write read-only", Pdu({6, 0, 16, 0, 1}), Pdu({0x86, 2})},
        {"write single", Pdu({6, 0x05, 0x78, 0x12, 0x34}), Pdu({6, 0x05, 0x78, 0x12, 0x34})},
        {"write multiple", Pdu({16, 0x05, 0x79, 0, 2, 4, 0, 1, 0, 2}), Pdu({16, 0x05, 0x79, 0, 2})},
        {"write byte count wrong", Pdu({16, 0x05, 0x79, 0, 2, 3, 0, 1, 0}), Pdu({0x90, 3})},
        {"file records", Pdu({20, 14, 6, 0, 0, 0, 5, 0, 1, 6, 0, 0, 0, 0x10, 0, 1}),
         Pdu({20, 8, 3, 6, 0, 5, 3, 6, 0, 0x10})},
        {"unknown file", Pdu({20, 7, 6, 0, 9, 0, 0, 0, 1}), Pdu({0x94, 2})},
        {"record past the end", Pdu({20, 7, 6, 0, 0, 0x0C, 0xDC, 0, 1}), Pdu({0x94, 2})},
        // 0xF5 bytes of response data at most: 121 registers of one record fit, 122 do not.
        {"longest record", Pdu({20, 7, 6, 0, 0, 0, 0, 0, 121}), QByteArray()},
        {"record too long", Pdu({20, 7, 6, 0, 0, 0, 0, 0, 122}), Pdu({0x94, 3})},
        {"unknown function", Pdu({0x2B, 14, 1, 0}), Pdu({0xAB, 1})},
    };
    for (const sPduCase& c : cases) {
        const QByteArray reply = slave.Process(1, c.request);
        // The longest record has 121 * 2 = 242 data bytes plus a length and a type byte, which is
        // 0xF4. The function code and the total length make the other 2.
        if (c.reply.isEmpty())
            EXPECT_EQ(reply.size(), 2 + 0xF4) << c.name;
        else
            EXPECT_EQ(reply.toHex(' '), c.reply.toHex(' ')) << c.name;
    }
    // Written registers must keep their values when the simulated time moves on.
    slave.Tick(100);
    EXPECT_EQ(slave.Get(1, 1400), 0x1234);
    EXPECT_EQ(slave.Get(1, 1402), 2);
    EXPECT_EQ(slave.Get(2, 1400), 0); // each unit has registers of its own
    // With this set, a read of register 12 that would otherwise succeed is answered with exception
    // 4.
    slave.faults.exception = 4;
    EXPECT_EQ(slave.Process(2, Pdu({3, 0, 12, 0, 1})).toHex(' '), Pdu({0x83, 4}).toHex(' '));
}

// The numbers docs/catalogue.md gives for the fixed points and the "range" column where it
// names one value; the simulator must serve exactly them.
struct sDocumentedValue
{
    int address;
    int count;
    QString type;
    QString value;
};

// Gives an empty list when the document cannot be opened, which the caller's check for more than
// 20 values turns into a failure.
std::vector<sDocumentedValue> DocumentedValues()
{
    QFile file(QStringLiteral(CATALOGUE_DIR "/../../docs/catalogue.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Accepts one number such as -3, 1.5 or 2e-3, one hexadecimal number or one quoted text. A
    // true range such as "0..10" does not match, as it names no single value to compare.
    static const QRegularExpression single(QStringLiteral("^(-?\\d+(\\.\\d+)?(e-?\\d+)?|0x[0-9A-F]+|\"[^\"]*\")$"));
    std::vector<sDocumentedValue> values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Ten columns with a bar at each end split into 12 pieces, the first and last of them
        // outside the table. So the register is piece 1 and the range piece 10.
        const QStringList f = line.split(u'|');
        // | register | count | type | format | unit | prot | macro | coordinate | versions | range |
        if (f.size() != 12)
            continue;
        bool isNumber = false;
        const int address = f[1].trimmed().toInt(&isNumber);
        const QString range = f[10].trimmed();
        // Heading and separator rows drop out here, as their first column is not a number.
        if (isNumber && single.match(range).hasMatch())
            values.push_back({address, f[2].trimmed().toInt(), f[3].trimmed(), range});
    }
    return values;
}

TEST(SimCatalogue, ServesWhatTheRegisterMapDocumentSays)
{
    CSimRegisterMap map;
    QString error;
    ASSERT_TRUE(LoadSimRegisterMap(QStringLiteral(USM_SIM_FIXED), map, &error)) << error.toStdString();
    ASSERT_TRUE(LoadSimCatalogue(QStringLiteral(CATALOGUE_DIR "/USM_150.txt"), map, &error)) << error.toStdString();
    CSimSlave slave(map, {1});
    // Fixed points: firmware 1.50, the maker's letters, hardware revision 3, this meter
    // family, and the link probe's 0xAFFE.
    const std::pair<int, int> fixed[] = {{10, 1}, {11, 50}, {12, 'X'}, {13, 'o'}, {14, 'v'}, {15, 3},
                                         {16, 1001}, {17, 0}, {19, 0}, {200, 150}, {9078, 0xAFFE}};
    for (const auto& [address, value] : fixed)
        EXPECT_EQ(slave.Get(1, address), value) << address;

    // Takes the expected values from the document itself, so a change to it or to the simulator's
    // maps that the other does not follow fails this test.
    const std::vector<sDocumentedValue> values = DocumentedValues();
    ASSERT_GT(values.size(), 20u);
    for (const sDocumentedValue& v : values) {
        SCOPED_TRACE(QStringLiteral("register %1 %2 %3").arg(v.address).arg(v.type, v.value).toStdString());
        // Read for every type but used only by Float and Long, which take two registers with the
        // low word first.
        const std::uint32_t low32 = slave.Get(1, v.address) | (static_cast<std::uint32_t>(slave.Get(1, v.address + 1)) << 16);
        if (v.type == QLatin1String("Text")) {
            QByteArray text;
            // Two characters to a register, the even one in the low byte: character 3 is the high
            // byte of the second register. A zero ends a text shorter than its space.
            for (int i = 0; i < 2 * v.count; ++i) {
                const std::uint16_t word = slave.Get(1, v.address + i / 2);
                const char c = static_cast<char>(i % 2 ? word >> 8 : word & 0xFF);
                if (c == 0)
                    break;
                text.append(c);
            }
            // The document's quotation marks are cut off before comparing.
            EXPECT_EQ(QString::fromLatin1(text), v.value.mid(1, v.value.size() - 2));
        } else if (v.type == QLatin1String("Float")) {
            float f;
            std::memcpy(&f, &low32, 4);
            EXPECT_FLOAT_EQ(f, v.value.toFloat());
        } else if (v.type == QLatin1String("Long")) {
            EXPECT_EQ(low32, v.value.toUInt());
        } else {
            // The remaining types fill one register. Checking ok matters, as a text that is no
            // number would convert to 0 and match an empty register.
            bool ok = false;
            const int expected = v.value.startsWith(QLatin1String("0x")) ? v.value.mid(2).toInt(&ok, 16) : v.value.toInt(&ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(slave.Get(1, v.address), expected);
        }
    }
    // Display values refuse writes, the others take them (those under the calibration switch
    // while it is open).
    EXPECT_EQ(slave.Process(1, Pdu({6, 0, 200, 0, 1})).toHex(' '), Pdu({0x86, 2}).toHex(' '));
    // 0x03E8 is register 1000, and the write covers the two registers of a value there.
    EXPECT_EQ(slave.Process(1, Pdu({16, 0x03, 0xE8, 0, 2, 4, 0, 0, 0, 0})).toHex(' '), Pdu({0x90, 2}).toHex(' '));
    // Set directly in the state of unit 1; the write to register 101 that follows depends on it.
    slave.State().Unit(1).calSwitchOpen = true;
    EXPECT_EQ(slave.Process(1, Pdu({6, 0, 101, 0, 1})).toHex(' '), Pdu({6, 0, 101, 0, 1}).toHex(' '));
}

// The local address the simulator's TCP port is bound to, as the kernel lists it.
QString ListeningAddress(int port)
{
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The kernel lists ports as four upper-case hexadecimal digits, so port 502 is looked for as
    // ":01F6".
    const QString suffix = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QString& line : QString::fromLatin1(tcp.readAll()).split(u'\n')) {
        const QStringList f = line.simplified().split(u' ');
        // sl local_address rem_address st ...; st 0A is LISTEN.
        if (f.size() > 3 && f[1].endsWith(suffix) && f[3] == QLatin1String("0A"))
            return f[1].left(8);
    }
    return {};
}

TEST(SimServer, ListensOnTheLoopbackAddressUnlessToldOtherwise)
{
    CSimPeer local;
    ASSERT_TRUE(local.StartTcp());
    EXPECT_EQ(ListeningAddress(local.Port()), QStringLiteral("0100007F"));
    // Port 0 lets the second simulator run beside the first without a clash.
    CSimPeer everywhere;
    ASSERT_TRUE(everywhere.Start({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0")}));
    EXPECT_EQ(ListeningAddress(everywhere.Port()), QStringLiteral("00000000"));
}

TEST(SimServer, DropsFramesOfAnotherProtocol)
{
    CSimPeer sim;
    ASSERT_TRUE(sim.StartTcp());
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(sim.Port()));
    ASSERT_TRUE(socket.waitForConnected(TEST_WAIT_MS));
    // Transaction 1 with protocol id 5, then transaction 2 of Modbus: only the second is
    // answered, so the first reply names transaction 2.
    socket.write(Pdu({0, 1, 0, 5, 0, 6, 1, 3, 0, 16, 0, 1}) + Pdu({0, 2, 0, 0, 0, 6, 1, 3, 0, 16, 0, 1}));
    // The whole answer is 11 bytes: 6 of header up to the length field, then the 5 that field
    // announces. The value 0x03E9 is 1001, the content of register 16.
    ASSERT_TRUE(WaitUntil([&] { return socket.bytesAvailable() >= 11; }));
    EXPECT_EQ(socket.read(11).toHex(' '), Pdu({0, 2, 0, 0, 0, 5, 1, 3, 2, 0x03, 0xE9}).toHex(' '));
}

// CPU time of a process so far, in milliseconds.
long CpuMs(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(stat.readAll());
    // Fields after the command name, which ends with the last ')': state is field 3,
    // utime field 14, stime field 15.
    const QStringList f = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
    // The split starts at field 3, so field 14 is index 11 and field 15 index 12. The times are in
    // clock ticks: at 100 ticks a second, 7 ticks are 70 ms.
    return (f.value(11).toLong() + f.value(12).toLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

TEST(SimServer, RestsWhenItsSerialPeerIsGone)
{
    CPtyPair ptys;
    ASSERT_TRUE(ptys.Start());
    CSimPeer sim;
    ASSERT_TRUE(sim.StartRtu(ptys.First()));
    // Ending socat takes the far end away from the simulator while it holds its own device open.
    ptys.Stop();
    // Measured over two seconds: a simulator woken again and again for the closed line
    // burns what it can get of a core; one at rest a few milliseconds.
    const long before = CpuMs(sim.Pid());
    QThread::msleep(2000);
    const long used = CpuMs(sim.Pid()) - before;
    // The limit is a tenth of the two seconds, wide enough for a busy machine and far below what a
    // spinning process would use.
    EXPECT_LT(used, 200);
    // Rest must not mean a hang: the simulator still answers on its control channel, with 1001
    // from register 16 of unit 1.
    EXPECT_EQ(sim.Command(QStringLiteral("get 1 16")), QStringLiteral("value 1001"));
}

} // namespace
