// The simulated meter's state: status word and error words in and out of alarm, single
// error codes, path status and path mask of six- and three-path units, the serial number,
// the low-flow phase; and the same registers read by pymodbus's client from the running
// simulator while its control switches the alarm.
#include "PeerProcess.h"
#include "support/ToolRun.h"
#include "SimCatalogue.h"
#include "SimMeterState.h"
#include "SimRegisterMap.h"
#include "SimSlave.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");
constexpr int STATUS = 300, MASK = 302, ERRORS = 310, SERIAL = 100, PATH_STAT = 2016, FLOW = 1000, VWK = 1002;

class SimMeterStateTest : public ::testing::Test
{
protected:
    // Each ASSERT ends the setup at the first failed load, and the test body is then not run. Unit
    // 2 becomes a three-path unit before the first Tick, because Tick carries the state into the
    // registers that the tests read straight away.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(LoadSimRegisterMap(QStringLiteral(USM_SIM_FIXED), m_map, &error)) << error.toStdString();
        ASSERT_TRUE(LoadSimCatalogue(QStringLiteral(CATALOGUE_DIR "/USM_150.txt"), m_map, &error)) << error.toStdString();
        ASSERT_TRUE(m_map.meterState);
        m_slave = std::make_unique<CSimSlave>(m_map, std::vector<int>{1, 2});
        m_slave->State().Unit(2).threePath = true;
        m_slave->Tick(1);
    }

    std::uint16_t Get(int unit, int address) const { return m_slave->Get(unit, address); }
    // Error code n is bit n % 16 of word n / 16, counted from ERRORS. Code 26 gives 26 / 16 = 1
    // and 26 % 16 = 10, so bit 10 of register 311. The shift binds tighter than the &, so the bit
    // is moved down before it is masked. The codes come out in ascending order, and expected lists
    // must be written that way.
    std::vector<int> ErrorCodes(int unit) const
    {
        std::vector<int> codes;
        for (int code = 0; code < SIM_ERROR_CODES; ++code)
            if (Get(unit, ERRORS + code / 16) >> (code % 16) & 1)
                codes.push_back(code);
        return codes;
    }
    // A float takes two registers, the low word first: 1.0f is 0x3F800000, so 0x0000 stands at
    // address and 0x3F80 at address + 1. The bits are copied with memcpy because reading them
    // through a cast pointer would break the aliasing rules.
    float F32(int unit, int address) const
    {
        const std::uint32_t u = Get(unit, address) | (static_cast<std::uint32_t>(Get(unit, address + 1)) << 16);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // Four registers hold eight characters, two in each with the first in the low byte, so 0x3031
    // reads as "10".
    QByteArray Mask(int unit) const
    {
        QByteArray text;
        for (int i = 0; i < 4; ++i)
            text.append(static_cast<char>(Get(unit, MASK + i) & 0xFF)).append(static_cast<char>(Get(unit, MASK + i) >> 8));
        return text;
    }

    CSimRegisterMap m_map;
    std::unique_ptr<CSimSlave> m_slave;
};

TEST_F(SimMeterStateTest, AlarmErrorsPathsAndSerialNumbers)
{
    // A healthy six-path and a healthy three-path unit, each with its own serial number.
    EXPECT_EQ(Get(1, STATUS), SIM_STATUS_MEASURING);
    EXPECT_TRUE(ErrorCodes(1).empty());
    EXPECT_EQ(Mask(1), "11111100");
    EXPECT_EQ(Mask(2), "11100000");
    EXPECT_EQ(Get(1, PATH_STAT + 300), 0);
    // The registers of a path lie 100 apart, so PATH_STAT + 300 belongs to path 4 and PATH_STAT +
    // 100, used below, to path 2.
    EXPECT_EQ(Get(2, PATH_STAT + 300), 0x0010); // path 4 switched off
    // The weights of the active paths sum to 1 (W0..W5 at 2014 + 100 n).
    EXPECT_NEAR(F32(1, 2014) + F32(1, 2114) + F32(1, 2214) + F32(1, 2314), 1.0f, 1e-4f);
    EXPECT_NEAR(F32(2, 2014) + F32(2, 2114) + F32(2, 2214), 1.0f, 1e-4f);
    EXPECT_EQ(F32(2, 2314), 0.0f);
    // The low word comes first here too: 12345678 is 0x00BC614E, so register 100 holds 0x614E and
    // register 101 holds 0x00BC. The shift is done before the |, and both words are widened to int
    // first.
    EXPECT_EQ(Get(1, SERIAL) | Get(1, SERIAL + 1) << 16, 12345678);
    EXPECT_EQ(Get(2, SERIAL) | Get(2, SERIAL + 1) << 16, 12345679);

    // The alarm: error and warning bits, its four codes, path 2 without signal and at 0.
    m_slave->State().Unit(1).alarm = true;
    // Changing State() alone is not relied on to reach the registers. ApplyState brings them up to
    // date without a new time, while Tick, used below to end the alarm, does so along with the
    // measured values.
    m_slave->ApplyState();
    EXPECT_EQ(Get(1, STATUS), SIM_STATUS_MEASURING | SIM_STATUS_ERROR | SIM_STATUS_WARNING);
    // The four codes are spread over four words: 0 is bit 0 of register 310, 26 bit 10 of 311, 111
    // bit 15 of 316 and 129 bit 1 of 318.
    EXPECT_EQ(ErrorCodes(1), (std::vector<int>{0, 26, 111, 129}));
    EXPECT_EQ(Get(1, PATH_STAT + 100), 0x0011);
    EXPECT_EQ(F32(1, 2100), 0.0f); // VK1
    EXPECT_EQ(Get(2, STATUS), SIM_STATUS_MEASURING);
    m_slave->State().Unit(1).alarm = false;
    m_slave->Tick(2);
    EXPECT_EQ(Get(1, STATUS), SIM_STATUS_MEASURING);
    EXPECT_TRUE(ErrorCodes(1).empty());
    EXPECT_GT(F32(1, 2100), 5.0f);

    // One code at a time: a warning sets the warning bit only.
    m_slave->State().Unit(2).errors = {114};
    m_slave->ApplyState();
    EXPECT_EQ(ErrorCodes(2), std::vector<int>{114});
    EXPECT_EQ(Get(2, STATUS), SIM_STATUS_MEASURING | SIM_STATUS_ERROR);
    m_slave->State().Unit(2).errors = {160};
    m_slave->ApplyState();
    EXPECT_EQ(Get(2, STATUS), SIM_STATUS_MEASURING | SIM_STATUS_WARNING);

    m_slave->State().Unit(1).serial = 4711;
    m_slave->ApplyState();
    EXPECT_EQ(Get(1, SERIAL) | Get(1, SERIAL + 1) << 16, 4711);
    // What a client wrote stays.
    m_slave->Set(1, STATUS, 0x8000);
    // The whole word is compared after a further Tick, so the test also fails if the simulator
    // merges its measuring bit back into the written value.
    m_slave->Tick(3);
    EXPECT_EQ(Get(1, STATUS), 0x8000);
}

TEST_F(SimMeterStateTest, TheFlowFallsBelowTheCutOffOnceACycle)
{
    // Tick takes a point in time, not a step. The cases bracket both edges of the phase: it begins
    // after 475 and by 480, and ends after 539 and by 545. The last case shows the repeat, since
    // 1085 - 600 = 485 lies inside the same window.
    const struct
    {
        double t;
        bool low;
    } cases[] = {{0, false}, {469, false}, {475, false}, {480, true}, {539, true}, {545, false}, {600, false}, {1085, true}};
    for (const auto& c : cases) {
        m_slave->Tick(c.t);
        // Three signs have to change together: the status bit, the velocity under the cut-off and
        // a flow of exactly zero.
        EXPECT_EQ((Get(1, STATUS) & SIM_STATUS_LOW_FLOW) != 0, c.low) << c.t;
        EXPECT_EQ(F32(1, VWK) < 0.3f, c.low) << c.t; // the cut-off VwUg
        EXPECT_EQ(F32(1, FLOW) == 0.0f, c.low) << c.t;
    }
    // Each override is tried at a time where the cycle would give the opposite: 0 is outside the
    // low phase, and 500 lies between the low cases 480 and 539.
    m_slave->State().lowFlow = ESimLowFlow::Always;
    m_slave->Tick(0);
    EXPECT_TRUE(Get(1, STATUS) & SIM_STATUS_LOW_FLOW);
    m_slave->State().lowFlow = ESimLowFlow::Never;
    m_slave->Tick(500);
    EXPECT_FALSE(Get(1, STATUS) & SIM_STATUS_LOW_FLOW);
}

TEST_F(SimMeterStateTest, TheMetersGasAndItsAga10Status)
{
    constexpr int DRUCK = 500, TEMPC = 502, AGA10VOS = 504, AGA10SOURCE = 506, AGA10STATUS = 509, KOMP0 = 520;
    EXPECT_EQ(F32(1, DRUCK), 40.0f);
    EXPECT_EQ(F32(1, TEMPC), 13.0f);
    EXPECT_EQ(F32(1, AGA10VOS), 403.73f);
    EXPECT_EQ(Get(1, AGA10SOURCE), 2);
    // The 21 shares are floats of two registers each, hence the step of 2 and the range 520 to
    // 561. The sum gets a tolerance because rounding adds up, while single values are compared
    // exactly with the nearest float.
    float sum = 0;
    for (int k = 0; k < 21; ++k)
        sum += F32(1, KOMP0 + 2 * k);
    EXPECT_NEAR(sum, 100.0f, 1e-3f);
    EXPECT_EQ(F32(1, KOMP0), 90.6724f); // methane
    EXPECT_EQ(F32(1, KOMP0 + 2), 3.1284f); // nitrogen, second in the AGA 8 order

    EXPECT_EQ(Get(1, AGA10STATUS), 0);
    m_slave->State().Unit(2).aga10Status = 0x0025;
    m_slave->ApplyState();
    EXPECT_EQ(Get(2, AGA10STATUS), 0x0025);
    EXPECT_EQ(Get(1, AGA10STATUS), 0);
}

// Kv_R1 (protection E) and MesswerkNr (Z) lie under the calibration switch, VwUg (N) does not.
TEST_F(SimMeterStateTest, TheClosedCalibrationSwitchRefusesWritesUnderIt)
{
    constexpr int KV_R1 = 1116, VWUG = 1006;
    // Builds a Modbus request "write multiple registers" (function 16): address high byte first, 2
    // registers, 4 data bytes. For 1116 = 0x045C the address bytes are 0x04 and 0x5C. The size is
    // passed explicitly because the zero byte in the count would end a C string.
    const auto write16 = [this](int address) {
        const char pdu[] = {16, char(address >> 8), char(address & 0xFF), 0, 2, 4, 0x11, 0x22, 0x33, 0x44};
        return m_slave->Process(1, QByteArray(pdu, sizeof pdu));
    };
    const auto write6 = [this](int address) {
        const char pdu[] = {6, char(address >> 8), char(address & 0xFF), 0x12, 0x34};
        return m_slave->Process(1, QByteArray(pdu, sizeof pdu));
    };
    // A Modbus exception reply is the function code with its top bit set, then the reason: 16 |
    // 0x80 = 0x90, 6 | 0x80 = 0x86, and 3 for the refusal.
    const QByteArray refused16("\x90\x03", 2), refused6("\x86\x03", 2);

    // Closed at start: bit 15 clear.
    EXPECT_FALSE(Get(1, STATUS) & SIM_STATUS_CAL_SWITCH_OPEN);
    EXPECT_EQ(write16(KV_R1), refused16);
    EXPECT_EQ(write16(KV_R1 - 1), refused16); // a block that reaches into it
    EXPECT_EQ(write6(SERIAL), refused6);
    EXPECT_NE(Get(1, KV_R1), 0x2211);
    // An accepted write is answered by five bytes: function, address and register count. VwUg is
    // written while the switch is still closed.
    EXPECT_EQ(write16(VWUG).size(), 5);

    m_slave->State().Unit(1).calSwitchOpen = true;
    m_slave->ApplyState();
    EXPECT_TRUE(Get(1, STATUS) & SIM_STATUS_CAL_SWITCH_OPEN);
    EXPECT_FALSE(Get(2, STATUS) & SIM_STATUS_CAL_SWITCH_OPEN);
    EXPECT_EQ(write16(KV_R1).size(), 5);
    EXPECT_EQ(Get(1, KV_R1), 0x1122);
    EXPECT_EQ(write6(SERIAL).size(), 5);
}

TEST(SimMeterStatePeer, PymodbusSeesTheAlarmSwitchedOnAndOff)
{
    QV_REQUIRE_PEER(HavePythonModule(QStringLiteral("pymodbus")), "pymodbus");
    CSimPeer sim;
    ASSERT_TRUE(sim.Start({QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                           QStringLiteral(CATALOGUE_DIR "/USM_150.txt"), QStringLiteral("--tcp"), QStringLiteral("0"),
                           QStringLiteral("--threepath"), QStringLiteral("2")}));
    // Each argument names a unit, a first register and a count, so h:2:302:4 reads the four mask
    // registers of unit 2. If the script fails, its output and errors are returned instead, and
    // the failed comparison then shows the cause.
    const auto read = [&sim] {
        const sRunResult run = RunProgram(PYTHON, {QStringLiteral(SIM_TESTS_DIR "/pymodbus_file_records.py"), QStringLiteral("tcp"),
                                                   QString::number(sim.Port()), QStringLiteral("h:1:300:1"),
                                                   QStringLiteral("h:1:316:1"), QStringLiteral("h:2:302:4"),
                                                   QStringLiteral("h:2:100:2"), QStringLiteral("h:1:509:1")});
        return (run.exitCode == 0 ? run.Text().split(u'\n', Qt::SkipEmptyParts) : QStringList{QString::fromUtf8(run.output + run.errors)}).join(u'|').toStdString();
    };
    // "11", "10", "00", "00" in the mask's registers, low byte first; 12345679 = 0x00BC614F.
    const QStringList healthy = {"ok 1", "ok 0", "ok 12593 12337 12336 12336", "ok 24911 188", "ok 0"};
    EXPECT_EQ(read(), healthy.join(u'|').toStdString());
    EXPECT_EQ(sim.Command(QStringLiteral("alarm on 1")), "ok");
    // Error 111 is bit 15 of word 6 (register 316).
    QStringList alarm = healthy;
    // The script prints decimal numbers: 1 + 1024 + 2048 gives "ok 3073", and 0x8000 gives "ok
    // 32768". The other three lines must stay as they were.
    alarm[0] = QStringLiteral("ok %1").arg(1 | 0x0400 | 0x0800);
    alarm[1] = QStringLiteral("ok %1").arg(0x8000);
    EXPECT_EQ(read(), alarm.join(u'|').toStdString());
    EXPECT_EQ(sim.Command(QStringLiteral("alarm off")), "ok");
    EXPECT_EQ(sim.Command(QStringLiteral("serial 2 4711")), "ok");
    EXPECT_EQ(sim.Command(QStringLiteral("alarm maybe")), "error");
    // 0x10000 needs 17 bits and does not fit a register. The last read also shows that the two
    // rejected commands left nothing behind.
    EXPECT_EQ(sim.Command(QStringLiteral("aga10 1 status 0x10000")), "error");
    EXPECT_EQ(sim.Command(QStringLiteral("aga10 1 status 0x0005")), "ok");
    QStringList renumbered = healthy;
    renumbered[3] = QStringLiteral("ok 4711 0");
    renumbered[4] = QStringLiteral("ok 5"); // the AGA 10 status bits of unit 1
    EXPECT_EQ(read(), renumbered.join(u'|').toStdString());
}

} // namespace
