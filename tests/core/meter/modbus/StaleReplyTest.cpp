// Replies that do not belong to their request, as a busy network or a bad gateway delivers
// them: a reply sent twice, one that comes after its time-out, the request before's reply
// again. A misbehaving proxy between the master and the simulator does each once, over TCP
// and over RTU. The master must never take such a reply for the current one (two blocks of
// the same size with different contents would swap), must read valid data again within
// seconds, and must not reconnect over and over.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "ReplyFaultProxy.h"

#include <QElapsedTimer>
#include <bitset>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <ostream>

namespace {

using EFault = CReplyFaultProxy::EFault;

// Two blocks, read in two requests (more than 20 registers apart), in registers the
// simulator's map leaves alone: they hold what the test sets. Of one size, a reply to the
// one would pass every check of a reply to the other.
constexpr int BLOCK_REGS = 10;
constexpr int BLOCK_A = 30000;
constexpr int BLOCK_B = 30100;
// Passes read after the recovery, every one checked.
constexpr int PASSES_AFTER = 20;

std::uint16_t BlockRegister(int block, int i)
{
    return static_cast<std::uint16_t>(block / 10 + i);
}

struct sStaleCase
{
    const char* name;
    bool rtu;
    EFault fault;
    int blockBRegs = BLOCK_REGS; // another size: a reply to the other block fails its checks
};

void PrintTo(const sStaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class StaleReplyTest : public ::testing::TestWithParam<sStaleCase>
{
protected:
    void SetUp() override
    {
        ClearCommLogAndQueue();
        const sStaleCase& c = GetParam();
        if (c.rtu) {
            ASSERT_TRUE(m_proxy.StartRtu());
            ASSERT_TRUE(m_sim.StartRtu(m_proxy.MeterDevice()));
            m_master.SetSettings(RtuSettings(QStringLiteral("stale"), m_proxy.MasterDevice()));
        } else {
            ASSERT_TRUE(m_sim.StartTcp());
            ASSERT_TRUE(m_proxy.StartTcp(m_sim.Port()));
            m_master.SetSettings(TcpSettings(QStringLiteral("stale"), m_proxy.Port()));
        }
        for (int block : {BLOCK_A, BLOCK_B}) {
            for (int i = 0; i < Registers(block); ++i)
                ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(block + i).arg(BlockRegister(block, i))), "ok");
        }
        // The program's own waits: a late reply comes well after them.
        m_master.SetTimeouts(sMbTimeouts());
        ASSERT_TRUE(m_master.Start());
    }

    void TearDown() override
    {
        m_master.Stop();
        m_proxy.Stop();
        ClearCommLogAndQueue();
    }

    int Registers(int block) const { return block == BLOCK_A ? BLOCK_REGS : GetParam().blockBRegs; }

    // Whether both blocks hold valid data now; notes a block that holds the other's.
    bool ValidData()
    {
        bool valid = m_master.IsDataValid();
        for (int block : {BLOCK_A, BLOCK_B}) {
            std::uint16_t data[MB_CYCLIC_MAX_REGS] = {};
            if (!m_set.Read(&m_master, block, Registers(block), data)) {
                valid = false;
                continue;
            }
            for (int i = 0; i < Registers(block); ++i) {
                if (data[i] != BlockRegister(block, i)) {
                    m_wrong = QStringLiteral("block %1 register %2 held %3").arg(block).arg(i).arg(data[i]);
                    valid = false;
                }
            }
        }
        return valid;
    }

    CReplyFaultProxy m_proxy;
    CSimPeer m_sim;
    CModbusMaster m_master;
    CMbId m_set;
    QString m_wrong;
};

TEST_P(StaleReplyTest, IsNeverTakenForTheCurrentReplyAndValidDataComeBackSoon)
{
    const sStaleCase& c = GetParam();
    m_set.Register(&m_master, BLOCK_A, BLOCK_REGS);
    m_set.Register(&m_master, BLOCK_B, c.blockBRegs);
    ASSERT_TRUE(WaitUntil([&] { return ValidData() || !m_wrong.isEmpty(); })) << CommLogTexts().join('\n').toStdString();
    ASSERT_TRUE(m_wrong.isEmpty()) << m_wrong.toStdString();

    const sMbTimeouts waits;
    const int lateMs = 3 * (c.rtu ? waits.serialReadTotal : waits.tcpSendReceive) / 2;
    m_proxy.Arm(c.fault, lateMs);
    ASSERT_TRUE(WaitUntil([&] {
        ValidData();
        return m_proxy.Done();
    }));
    QElapsedTimer recovery;
    recovery.start();
    const std::uint64_t passes = m_master.Passes();
    // Valid data from a pass that began after the fault; then a run of passes, each checked.
    ASSERT_TRUE(WaitUntil([&] { return (ValidData() && m_master.Passes() > passes + 1) || !m_wrong.isEmpty(); }))
        << CommLogTexts().join('\n').toStdString();
    const double seconds = static_cast<double>(recovery.elapsed()) / 1000.0;
    const std::uint64_t recovered = m_master.Passes();
    ASSERT_TRUE(WaitUntil([&] {
        ValidData();
        return m_master.Passes() > recovered + PASSES_AFTER || !m_wrong.isEmpty();
    }));
    EXPECT_TRUE(m_wrong.isEmpty()) << m_wrong.toStdString() << "\n" << CommLogTexts().join('\n').toStdString();
    EXPECT_TRUE(ValidData());
    std::cout << c.name << ": valid data again " << seconds << " s after the fault" << std::endl;
    // A reply that did not come in time asks for one reconnect; a stale one is dropped on
    // the link it came on, which stays.
    if (!c.rtu)
        EXPECT_EQ(m_proxy.Connections(), c.fault == EFault::Late ? 2 : 1) << CommLogTexts().join('\n').toStdString();
    else
        EXPECT_EQ(CommLogTexts().count(QStringLiteral("%1 geöffnet").arg(m_proxy.MasterDevice())), 1);
}

// Over a serial line a reply that does not come costs a time-out, and the line stays: the
// meter answers the next blocks of the pass. The block whose read failed is no longer
// current from that read on, while the blocks read after it are; not only once the pass
// ends with the communication error.
class FailedBlockTest : public StaleReplyTest
{
};

TEST_P(FailedBlockTest, IsNoLongerCurrentFromItsFailedReadOn)
{
    constexpr int BLOCKS = 6;
    for (int k = 0; k < BLOCKS; ++k)
        m_set.Register(&m_master, BLOCK_A + 100 * k, BLOCK_REGS);
    const auto current = [this](int k) {
        std::uint16_t data[BLOCK_REGS] = {};
        return m_set.Read(&m_master, BLOCK_A + 100 * k, BLOCK_REGS, data);
    };
    // The blocks current now, looked at one by one in the given order. A change of the whole
    // link's state while a look runs (a pass ends, the last answer grows too old) parts the
    // blocks where it comes, so two looks in opposite orders that agree on a part saw none.
    const auto currentBlocks = [&](bool backwards) {
        std::bitset<BLOCKS> seen;
        for (int i = 0; i < BLOCKS; ++i) {
            const int k = backwards ? BLOCKS - 1 - i : i;
            seen[k] = current(k);
        }
        return seen;
    };
    const auto allCurrent = [&] { return currentBlocks(false).all(); };
    ASSERT_TRUE(WaitUntil(allCurrent)) << CommLogTexts().join('\n').toStdString();
    // The blocks after the failed one take a while, so that the moment is seen.
    ASSERT_EQ(m_sim.Command("reply 50"), "ok");
    const int lateMs = 3 * sMbTimeouts().serialReadTotal / 2;
    // The fault may hit the last block of a pass, whose failure the pass's end follows at
    // once, or its moment may pass unseen on a busy machine: then it is done again once the
    // master has read every block again in a pass after the one the fault hit. Whether that
    // pass failed is not waited for: a late reply that a worker running late still took in
    // time fails nothing, and a loss may end before this loop looks again.
    int faults = 0;
    std::optional<std::uint64_t> passAtFault;
    ASSERT_TRUE(WaitUntil([&] {
        if (!passAtFault && faults > 0 && m_proxy.Done())
            passAtFault = m_master.Passes();
        if (faults == 0 || (passAtFault && m_master.Passes() > *passAtFault + 1 && allCurrent())) {
            m_proxy.Arm(EFault::Late, lateMs);
            ++faults;
            passAtFault.reset();
        }
        const std::bitset<BLOCKS> seen = currentBlocks(false);
        return seen.any() && !seen.all() && seen == currentBlocks(true);
    })) << CommLogTexts().join('\n').toStdString();
    std::cout << "a failed block was no longer current before its pass ended, after " << faults << " fault(s)"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Late, FailedBlockTest, ::testing::Values(sStaleCase{"rtu_late", true, EFault::Late}),
                         [](const ::testing::TestParamInfo<sStaleCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Faults, StaleReplyTest,
    ::testing::Values(sStaleCase{"tcp_duplicate", false, EFault::Duplicate},
                      sStaleCase{"tcp_duplicate_other_size", false, EFault::Duplicate, 12},
                      sStaleCase{"tcp_late", false, EFault::Late}, sStaleCase{"tcp_previous", false, EFault::Previous},
                      sStaleCase{"rtu_duplicate", true, EFault::Duplicate},
                      sStaleCase{"rtu_duplicate_other_size", true, EFault::Duplicate, 12},
                      sStaleCase{"rtu_late", true, EFault::Late}, sStaleCase{"rtu_previous", true, EFault::Previous}),
    [](const ::testing::TestParamInfo<sStaleCase>& info) { return std::string(info.param.name); });

} // namespace
