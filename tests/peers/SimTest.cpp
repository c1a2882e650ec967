// The simulator's own parts: the catalogue loader and the slave's answers.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "SimCatalogue.h"
#include "SimSlave.h"

#include <QDateTime>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const QString FIXTURES = QStringLiteral(PEERS_DIR "/fixtures/");

const sSimValue* Find(const CSimRegisterMap& map, const char* name)
{
    for (const sSimValue& v : map.values)
        if (v.name == QLatin1String(name))
            return &v;
    return nullptr;
}

float FloatAt(const CSimSlave& slave, int address)
{
    const std::uint32_t bits = slave.Get(1, address) | (static_cast<std::uint32_t>(slave.Get(1, address + 1)) << 16);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST(SimCatalogue, FillsTheMapFromACatalogueSource)
{
    CSimRegisterMap map;
    QString error;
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
    EXPECT_EQ(slave.Get(1, 1020), 'M' | ('S' << 8));
    EXPECT_EQ(slave.Get(1, 1021), '-' | ('0' << 8));
    EXPECT_EQ(slave.Get(1, 1022), '7');
    EXPECT_GT(FloatAt(slave, 1000), 7.0f);
    EXPECT_LT(FloatAt(slave, 1000), 9.0f);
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
    ASSERT_TRUE(LoadSimCatalogue(catalogue, map, &error)) << error.toStdString();
    ASSERT_NE(Find(map, "VK0"), nullptr);

    CSimPeer sim;
    ASSERT_TRUE(sim.Start({QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                           catalogue, QStringLiteral("--tcp"), QStringLiteral("0")}));
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("cat"), sim.Port()));
    ASSERT_TRUE(master.Start());
    CMbId set;
    const int vk0 = Find(map, "VK0")->address;
    set.Register(&master, 200, 1);
    set.Register(&master, vk0, 2);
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

QByteArray Pdu(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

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
    const sPduCase cases[] = {
        {"read", Pdu({3, 0, 12, 0, 2}), Pdu({3, 4, 0, 88, 0, 111})},
        {"read unmapped", Pdu({3, 0x13, 0xEC, 0, 1}), Pdu({3, 2, 0, 0})},
        {"read hole", Pdu({3, 0x13, 0x87, 0, 2}), Pdu({0x83, 2})},
        {"read too many", Pdu({3, 0, 0, 0, 126}), Pdu({0x83, 3})},
        {"read short", Pdu({3, 0, 0, 0}), Pdu({0x83, 3})},
        {"write read-only", Pdu({6, 0, 16, 0, 1}), Pdu({0x86, 2})},
        {"write single", Pdu({6, 0, 100, 0x12, 0x34}), Pdu({6, 0, 100, 0x12, 0x34})},
        {"write multiple", Pdu({16, 0, 101, 0, 2, 4, 0, 1, 0, 2}), Pdu({16, 0, 101, 0, 2})},
        {"write byte count wrong", Pdu({16, 0, 101, 0, 2, 3, 0, 1, 0}), Pdu({0x90, 3})},
        {"file records", Pdu({20, 14, 6, 0, 0, 0, 5, 0, 1, 6, 0, 0, 0, 0x10, 0, 1}),
         Pdu({20, 8, 3, 6, 0, 5, 3, 6, 0, 0x10})},
        {"unknown file", Pdu({20, 7, 6, 0, 9, 0, 0, 0, 1}), Pdu({0x94, 2})},
        {"record past the end", Pdu({20, 7, 6, 0, 0, 0x0C, 0xDC, 0, 1}), Pdu({0x94, 2})},
        {"unknown function", Pdu({0x2B, 14, 1, 0}), Pdu({0xAB, 1})},
    };
    for (const sPduCase& c : cases)
        EXPECT_EQ(slave.Process(1, c.request).toHex(' '), c.reply.toHex(' ')) << c.name;
    slave.Tick(100);
    EXPECT_EQ(slave.Get(1, 100), 0x1234);
    EXPECT_EQ(slave.Get(1, 102), 2);
    EXPECT_EQ(slave.Get(2, 100), 0); // each unit has registers of its own
    slave.faults.exception = 4;
    EXPECT_EQ(slave.Process(2, Pdu({3, 0, 12, 0, 1})).toHex(' '), Pdu({0x83, 4}).toHex(' '));
}

} // namespace
