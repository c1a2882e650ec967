// The master against the simulator: every exchange, then the faults one by one.
#include "core/meter/modbus/LinkOpenHook.h"
#include "core/meter/modbus/MbId.h"
#include "core/meter/modbus/ReopenPacer.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MbWriteTestAccess.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// A completion record the test waits on.
class CRecord : public CMbRecordRef
{
public:
    CRecord() : CMbRecordRef(NewWithEvent()) {}
    bool Wait(int ms = TEST_WAIT_MS) const { return get()->event->Wait(ms); }
};

class SimTcpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearCommLogAndQueue();
        ASSERT_TRUE(m_sim.StartTcp());
        m_master.SetSettings(TcpSettings(QStringLiteral("sim"), m_sim.Port()));
        m_master.SetTimeouts(PatientTimeouts());
        ASSERT_TRUE(m_master.Start());
        ASSERT_TRUE(WaitUntil([&] { return m_master.IsTcpReady(); }));
    }
    void TearDown() override
    {
        m_master.Stop();
        ClearCommLogAndQueue();
    }

    // Runs one request and returns the wParam of its completion, told from the completions
    // of earlier requests that may still arrive by its cookie.
    std::uintptr_t Run(const std::function<void(sMbResult*, PostHandle, int)>& queue, sMbResult* record)
    {
        const int cookie = ++m_lastCookie;
        queue(record, m_done.Handle(), cookie);
        const auto mine = [&] {
            return std::find_if(m_done.done.begin(), m_done.done.end(), [&](const sDone& d) { return d.cookie == cookie; });
        };
        if (!WaitUntil([&] { return mine() != m_done.done.end(); }))
            return 0xDEAD;
        return mine()->wParam;
    }

    std::uintptr_t ReadOne(int address, std::uint16_t* value = nullptr)
    {
        CRecord r;
        const auto w = Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadRegister(address, c, h, k); }, r.get());
        if (value)
            *value = r->data[0];
        return w;
    }

    CSimPeer m_sim;
    CModbusMaster m_master;
    CDoneCollector m_done;
    int m_lastCookie = 1000; // above the cookies that tests give by hand
};

TEST_F(SimTcpTest, CyclicReadsFillRegistrationsAndReportModbusOk)
{
    EXPECT_TRUE(LogHas(QStringLiteral("Socket connected to 127.0.0.1 port %1").arg(m_sim.Port())));
    CMbId set;
    set.Register(&m_master, 12, 3);
    set.Register(&m_master, 16, 1);
    set.Register(&m_master, 1004, 2);
    set.Register(&m_master, 200, 1);
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated(); }));
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    ASSERT_TRUE(WaitUntil([&] { return !m_master.IsCommError(); }));
    std::uint16_t maker[3] = {}, device = 0, version = 0, vk[2] = {};
    EXPECT_TRUE(set.Read(&m_master, 12, 3, maker));
    EXPECT_EQ(maker[0], 'X');
    EXPECT_EQ(maker[1], 'o');
    EXPECT_EQ(maker[2], 'v');
    EXPECT_TRUE(set.Read(&m_master, 16, 1, &device));
    EXPECT_EQ(device, 1001);
    EXPECT_TRUE(set.Read(&m_master, 200, 1, &version));
    EXPECT_EQ(version, 150);
    EXPECT_TRUE(set.Read(&m_master, 1004, 2, vk));
    const std::uint32_t bits = vk[0] | (static_cast<std::uint32_t>(vk[1]) << 16);
    float velocity;
    std::memcpy(&velocity, &bits, 4);
    EXPECT_GT(velocity, 5.0f);
    EXPECT_LT(velocity, 10.0f);
    // Blocks (12, 5) (16 joins across no gap) and (200, 1) and (1004, 2): three reads a pass.
    EXPECT_TRUE(WaitForLog(QStringLiteral("totalqueries=3,totalregs=8 ")));
}

TEST_F(SimTcpTest, OneShotRequestsOfEveryType)
{
    CRecord w;
    w->data[0] = 0x1111;
    w->data[1] = 0x2222;
    w->data[2] = 0x3333;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 3, c, h, k); }, w.get()), 0u);
    EXPECT_EQ(w->result, 0);
    EXPECT_EQ(m_sim.Command("get 1 1402"), "value 13107");

    CRecord one;
    one->data[0] = 0xFFFF; // not sent: the value of a single write is data[1]
    one->data[1] = 0x4321;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegister(m_master, 1401, 1, c, h, k); }, one.get()), 0u);
    EXPECT_EQ(m_sim.Command("get 1 1401"), "value 17185");

    CRecord read;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadRegisters(1400, 3, c, h, k); }, read.get()), 0u);
    EXPECT_EQ(read->data[0], 0x1111);
    EXPECT_EQ(read->data[1], 0x4321);
    EXPECT_EQ(read->data[2], 0x3333);

    std::uint16_t device = 0;
    EXPECT_EQ(ReadOne(16, &device), 0u);
    EXPECT_EQ(device, 1001);

    CRecord file;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadFileRecord(1, 100, 121, c, h, k); }, file.get()), 0u);
    for (int i = 0; i < 121; ++i)
        ASSERT_EQ(file->data[i], (1 << 12) ^ (100 + i)) << i;

    // A run of records, one request each, completed in order.
    CRecord r0, r1, r2;
    sMbResult* const records[] = {r0.get(), r1.get(), r2.get()};
    const std::size_t before = m_done.done.size();
    m_master.QueueReadFileRecords(2, 40, 3, 5, records, m_done.Handle(), 7);
    ASSERT_TRUE(m_done.WaitFor(before + 3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_done.done[before + i].wParam, 0u);
        EXPECT_EQ(records[i]->data[4], (2 << 12) ^ (40 + i + 4)) << i;
    }

    // Read-only register and unknown file: the meter's exception 2.
    CRecord ro;
    ro->data[1] = 5;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegister(m_master, 16, 1, c, h, k); }, ro.get()), 1u);
    CRecord nofile;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadFileRecord(9, 0, 10, c, h, k); }, nofile.get()),
              0x94u * 256 + 2);
    EXPECT_EQ(nofile->result, 1);

    // A unit the gateway cannot reach.
    CRecord gateway;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadRegister(16, c, h, k, 9); }, gateway.get()),
              0x83u * 256 + 11);
    EXPECT_TRUE(LogHas(QStringLiteral("Gateway: Zielgerät antwortet nicht")));
}

TEST_F(SimTcpTest, TracedRequestWritesItsFramesToTheLog)
{
    CRecord r;
    m_master.QueueReadRegister(16, r.get(), 0, 0, 0, 1);
    ASSERT_TRUE(r.Wait());
    EXPECT_EQ(r->result, 0);
    // The trace flag travels in the transaction id's low byte, the request's number in its
    // high byte, and the meter sends both back.
    const QRegularExpression sent(QStringLiteral("^send: (\\d+) 1 0 0 0 6 1 3 0 16 0 1 $"));
    const QStringList log = CommLogTexts();
    const auto line = std::find_if(log.begin(), log.end(), [&](const QString& l) { return sent.match(l).hasMatch(); });
    ASSERT_NE(line, log.end()) << log.join('\n').toStdString();
    const QString number = sent.match(*line).captured(1);
    EXPECT_TRUE(LogHas(QStringLiteral("receive-msg-hdr: %1 1 0 0 0 5 ").arg(number)));
    EXPECT_TRUE(LogHas(QStringLiteral("receive-msg-data: 1 3 2 3 233 ")));
}

TEST_F(SimTcpTest, OneFailedBlockSetsCommErrorAtPassEndAndACleanPassClearsIt)
{
    CMbId set;
    set.Register(&m_master, 1000, 4);
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    ASSERT_TRUE(WaitUntil([&] { return !m_master.IsCommError(); }));
    ClearCommLogAndQueue();
    set.Register(&m_master, 5000, 2); // a hole: every read of it fails
    ASSERT_TRUE(WaitUntil([&] { return m_master.IsCommError(); }));
    EXPECT_TRUE(LogHas(QStringLiteral("Modbusfehler: ungültige Adresse")));
    std::uint16_t value[4];
    EXPECT_FALSE(set.Read(&m_master, 1000, 4, value));
    set.Unregister(&m_master, 5000);
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    EXPECT_FALSE(m_master.IsCommError());
    EXPECT_TRUE(set.Read(&m_master, 1000, 4, value));
}

TEST_F(SimTcpTest, ChangedUnitAddressAppliesToTheNextBlock)
{
    ASSERT_EQ(m_sim.Command("set 1 1400 11"), "ok");
    ASSERT_EQ(m_sim.Command("set 2 1400 22"), "ok");
    CMbId set;
    set.Register(&m_master, 1400, 1);
    std::uint16_t value = 0;
    ASSERT_TRUE(WaitUntil([&] { return set.Read(&m_master, 1400, 1, &value) && value == 11; }));
    sMbSettings s = m_master.Settings();
    s.unit = 2;
    m_master.SetSettings(s);
    EXPECT_TRUE(WaitUntil([&] { return set.Read(&m_master, 1400, 1, &value) && value == 22; }));
}

struct sExceptionCase
{
    int code;
    const char* text;
};

TEST_F(SimTcpTest, EachExceptionCodeIsDecoded)
{
    const sExceptionCase cases[] = {
        {1, "Modbusfehler: ungültiger Functioncode"},
        {2, "Modbusfehler: ungültige Adresse"},
        {3, "Modbusfehler: Ungültige Daten Eichschalter ? Log-Speicher voll?"},
        {4, "Modbusfehler: DEV_FAILURE"},
        {7, "Modbusfehler: ungültiger Exceptioncode: 07h"},
        {10, "Gateway: Pfad nicht verfügbar"},
        {11, "Gateway: Zielgerät antwortet nicht"},
    };
    for (const sExceptionCase& c : cases) {
        ASSERT_EQ(m_sim.Command(QStringLiteral("exception %1").arg(c.code)), "ok");
        ClearCommLogAndQueue();
        EXPECT_EQ(ReadOne(16), 0x83u * 256 + static_cast<unsigned>(c.code)) << c.code;
        EXPECT_TRUE(LogHas(QString::fromUtf8(c.text))) << c.code;
        CRecord w;
        const auto wParam = Run([&](sMbResult* r, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, r, h, k); }, w.get());
        EXPECT_EQ(wParam, c.code == 3 ? 2u : 1u) << c.code;
        EXPECT_EQ(w->result, 1);
    }
    // Exception 3 reaches the user only for reads and for writes that name no window.
    ClearCommLogAndQueue();
    ASSERT_EQ(m_sim.Command("exception 3"), "ok");
    CRecord w;
    w->data[1] = 1;
    sMbWriteTestAccess::QueueWriteRegister(m_master, 1400, 1, w.get(), 0, 0);
    ASSERT_TRUE(w.Wait());
    EXPECT_EQ(w->result, 1);
    const auto warning = TakeUserMessage();
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->source, "sim");
    EXPECT_EQ(warning->text, QString::fromUtf8("Modbusfehler: Ungültige Daten\nEichschalter ?\nLog-Speicher voll?"));
}

TEST_F(SimTcpTest, ARegistrationEndsTheIdlePause)
{
    // A worker with nothing to read rests; here for longer than the test waits.
    sMbTimeouts t = TestTimeouts();
    t.idlePause = TimeBoundMs(60000);
    m_master.Stop();
    m_master.SetTimeouts(t);
    ASSERT_TRUE(m_master.Start());
    ASSERT_TRUE(WaitUntil([&] { return m_master.IsTcpReady(); }));
    CMbId set;
    QElapsedTimer timer;
    timer.start();
    set.Register(&m_master, 1000, 10);
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated(); }));
    EXPECT_LT(timer.elapsed(), TimeBoundMs(10000));
}

TEST_F(SimTcpTest, TimeoutPartialAndMalformedRepliesFail)
{
    m_master.SetTimeouts(TestTimeouts());
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    EXPECT_EQ(ReadOne(16), 1u);
    EXPECT_TRUE(LogHas(QStringLiteral("Receive Header: Connection timed out")));
    ASSERT_EQ(m_sim.Command("clear"), "ok");

    // Half a reply: the wait must outlast the half's way through a busy machine (seen late by
    // more than 3 s beside the stress test's loops and builds), so that the time-out finds it
    // there.
    sMbTimeouts halfReply = TestTimeouts();
    halfReply.tcpSendReceive = 10000;
    m_master.SetTimeouts(halfReply);
    ASSERT_EQ(m_sim.Command("partial on"), "ok");
    CRecord part;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadRegisters(1000, 10, c, h, k); }, part.get()), 1u);
    EXPECT_TRUE(LogHas(QStringLiteral("Receive Data failed nbytes=8 len=23"))) << CommLogTexts().join('|').toStdString();
    ASSERT_EQ(m_sim.Command("clear"), "ok");
    // Both faults above broke the stream; the link comes back with a new probe.
    ASSERT_TRUE(WaitUntil([&] { return m_master.IsTcpReady(); }));
    m_master.SetTimeouts(PatientTimeouts());

    ASSERT_EQ(m_sim.Command("wrongunit on"), "ok");
    EXPECT_EQ(ReadOne(16), 3u * 256 + 2);
    ASSERT_EQ(m_sim.Command("clear"), "ok");

    ASSERT_EQ(m_sim.Command("trailing on"), "ok");
    CRecord trail;
    EXPECT_EQ(Run([&](sMbResult* c, PostHandle h, int k) { m_master.QueueReadRegisters(16, 1, c, h, k); }, trail.get()), 1u);
    EXPECT_TRUE(LogHas(QStringLiteral("read size received: 7 expected: 5")));
    ASSERT_EQ(m_sim.Command("clear"), "ok");

    EXPECT_EQ(ReadOne(16), 0u);
}

// A write sent whose answer does not come, or comes as something else than its answer, may
// have been taken: it is told apart from one refused or never sent, which was not.
TEST_F(SimTcpTest, AWriteWithoutItsAnswerIsToldFromOneNotTaken)
{
    m_master.SetTimeouts(TestTimeouts());
    const struct
    {
        const char* fault;
        bool taken;
        bool timesOut; // the link is opened anew after it
    } cases[] = {
        {"wrongunit on", true, false}, // answered, but not as this request's answer
        {"reply 2000", true, true},    // taken; the answer comes after the master stopped waiting
        {"noreply on", false, true},   // never answered
    };
    std::uint16_t value = 4200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ClearCommLogAndQueue();
        ASSERT_EQ(m_sim.Command(c.fault), "ok");
        CRecord w;
        w->data[0] = ++value;
        EXPECT_EQ(Run([&](sMbResult* r, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, r, h, k); }, w.get()),
                  std::uintptr_t(MB_DONE_NO_REPLY));
        EXPECT_EQ(w->result, 1);
        ASSERT_EQ(m_sim.Command("clear"), "ok");
        ASSERT_EQ(m_sim.Command("reply 5"), "ok");
        EXPECT_EQ(m_sim.Command("get 1 1400") == QStringLiteral("value %1").arg(value), c.taken);
        if (c.timesOut) {
            ASSERT_TRUE(WaitForLog(QStringLiteral("Socket connected to 127.0.0.1 port %1").arg(m_sim.Port())));
        }
        ASSERT_TRUE(WaitUntil([&] { return m_master.IsTcpReady(); }));
    }
    // With the link down nothing is sent: a plain failure. The reads notice the link gone.
    CMbId set;
    set.Register(&m_master, 1000, 4);
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_TRUE(WaitForLog(QStringLiteral("Socket connect: Connection refused")));
    CRecord w;
    EXPECT_EQ(Run([&](sMbResult* r, PostHandle h, int k) { sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, r, h, k); }, w.get()),
              std::uintptr_t(MB_DONE_FAILED));
    ASSERT_EQ(m_sim.Command("open"), "ok");
}

// What was read of registers stays the meter's only until a write to them: from its queueing
// on, through its exchange and until the registers are read again, it is not; other
// registers are not touched by it.
TEST_F(SimTcpTest, AWriteLeavesWhatWasReadOfItsRegistersStaleUntilTheyAreReadAgain)
{
    // Any answer within the test's bounds counts as recent; each reply waits, so that the
    // test sees the write's steps one after the other.
    constexpr int RECENT_MS = 60000;
    CMbId set;
    set.Register(&m_master, 1400, 3);
    set.Register(&m_master, 200, 1);
    // Both blocks answered once: the write below marks only its own block stale.
    ASSERT_TRUE(WaitUntil(
        [&] { return m_master.IsReadCurrent(1400, 3, RECENT_MS) && m_master.IsReadCurrent(200, 1, RECENT_MS); }));
    EXPECT_TRUE(m_master.IsReadCurrent(1401, 1, RECENT_MS));
    EXPECT_FALSE(m_master.IsReadCurrent(1400, 4, RECENT_MS)); // 1403 is not read
    EXPECT_FALSE(m_master.IsReadCurrent(1500, 1, RECENT_MS));
    ASSERT_EQ(m_sim.Command("reply 1500"), "ok");
    CRecord w;
    w->data[0] = 4321;
    sMbWriteTestAccess::QueueWriteRegisters(m_master, 1402, 1, w.get(), 0, 0);
    EXPECT_FALSE(m_master.IsReadCurrent(1400, 3, RECENT_MS));
    EXPECT_TRUE(m_master.IsReadCurrent(200, 1, RECENT_MS));
    ASSERT_TRUE(w.Wait());
    EXPECT_EQ(w->result, 0);
    // Answered, and the next read of the block waits for its reply.
    EXPECT_FALSE(m_master.IsReadCurrent(1400, 3, RECENT_MS));
    ASSERT_EQ(m_sim.Command("reply 5"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return m_master.IsReadCurrent(1400, 3, RECENT_MS); }));
    std::uint16_t read[3] = {};
    ASSERT_TRUE(set.Read(&m_master, 1400, 3, read));
    EXPECT_EQ(read[2], 4321);
    // A meter that answered nothing for longer than asked: nothing read counts.
    EXPECT_FALSE(m_master.IsReadCurrent(1400, 3, -1));
}

TEST_F(SimTcpTest, PeerClosingAndComingBack)
{
    CMbId set;
    set.Register(&m_master, 1000, 20);
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    ClearCommLogAndQueue();
    ASSERT_EQ(m_sim.Command("drop"), "ok");
    ASSERT_TRUE(WaitForLog(QStringLiteral("Receive Header: Connection closed gracefully"))) << CommLogTexts().join("\n").toStdString();
    ASSERT_TRUE(WaitForLog(QStringLiteral("Socket connected to 127.0.0.1 port %1").arg(m_sim.Port())));
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    EXPECT_TRUE(m_master.IsTcpReady());
    EXPECT_FALSE(m_master.IsCommError());
}

TEST_F(SimTcpTest, LinkDownFailsQueuedRequestsThenRecovers)
{
    CMbId set;
    set.Register(&m_master, 1000, 4);
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    ASSERT_EQ(m_sim.Command("close"), "ok");
    ASSERT_TRUE(WaitForLog(QStringLiteral("Socket connect: Connection refused")));
    EXPECT_TRUE(m_master.IsCommError());
    std::uint16_t value[4];
    EXPECT_FALSE(set.Read(&m_master, 1000, 4, value)); // old data are not valid data
    CRecord a, b, c;
    const std::size_t before = m_done.done.size();
    m_master.QueueReadRegister(16, a.get(), m_done.Handle(), 1);
    sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, b.get(), m_done.Handle(), 2);
    m_master.QueueReadFileRecord(0, 0, 10, c.get(), m_done.Handle(), 3);
    ASSERT_TRUE(m_done.WaitFor(before + 3));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_done.done[before + i].wParam, 1u);
        EXPECT_EQ(m_done.done[before + i].cookie, i + 1);
    }
    ClearCommLogAndQueue();
    ASSERT_EQ(m_sim.Command("open"), "ok");
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
    EXPECT_TRUE(set.Read(&m_master, 1000, 4, value));
}

// A meter that never answered at its old address is tried at its new one at once: neither
// the wait for a reply on the link to the old one nor the pause that grew between those links
// holds the new one back.
TEST_F(SimTcpTest, ANewAddressIsTriedAtOnceWhateverTheOldLinkWaitedFor)
{
    // The old address: a meter that never answers; every link to it ends unanswered at its
    // time-out, and the pauses between them grow to their longest.
    CSimPeer old;
    ASSERT_TRUE(old.StartTcp());
    ASSERT_EQ(old.Command("noreply on"), "ok");
    m_master.SetTimeouts(sMbTimeouts());
    ClearCommLogAndQueue();
    m_master.SetSettings(TcpSettings(QStringLiteral("sim"), old.Port()));
    m_master.ApplyConnection();
    const QString toOld = QStringLiteral("Socket connected to 127.0.0.1 port %1").arg(old.Port());
    const auto links = [&toOld] { return CommLogTexts().count(toOld); };
    ASSERT_TRUE(WaitUntil([&] { return links() >= 2; }));
    const qsizetype before = links();
    ASSERT_TRUE(WaitUntil([&] { return links() > before; }));
    // Right after a link to the old address opened, its wait for the reply lies ahead.
    QElapsedTimer waited;
    waited.start();
    m_master.SetSettings(TcpSettings(QStringLiteral("sim"), m_sim.Port()));
    m_master.ApplyConnection();
    ASSERT_TRUE(WaitForLog(QStringLiteral("Socket connected to 127.0.0.1 port %1").arg(m_sim.Port())));
    EXPECT_LT(waited.elapsed(), MB_REOPEN_PAUSE_MAX_MS / 2) << CommLogTexts().join("\n").toStdString();
}

TEST_F(SimTcpTest, StopAndRestartWithARequestInFlight)
{
    ASSERT_EQ(m_sim.Command("delay 150"), "ok");
    for (int i = 0; i < 4; ++i) {
        auto* record = new sMbResult;
        record->CreateEvent();
        m_master.QueueReadRegisters(1000, 50, record, m_done.Handle(), i);
        auto* abandoned = new sMbResult;
        m_master.QueueReadRegister(16, abandoned, 0, 0);
        abandoned->Release();
        QThread::msleep(40);
        m_master.Stop();
        record->Release();
        ASSERT_TRUE(m_master.Start());
        ASSERT_TRUE(WaitUntil([&] { return m_master.IsTcpReady(); }));
    }
    ASSERT_EQ(m_sim.Command("clear"), "ok");
    EXPECT_EQ(ReadOne(16), 0u);
}

class SimRtuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearCommLogAndQueue();
        QV_REQUIRE_PEER(HaveProgram(QStringLiteral("socat")), "socat");
        ASSERT_TRUE(m_ptys.Start(ReportTransfers()));
        ASSERT_TRUE(m_sim.StartRtu(m_ptys.First()));
        m_master.SetSettings(RtuSettings(QStringLiteral("rtu"), m_ptys.Second()));
        m_master.SetTimeouts(PatientTimeouts());
        ASSERT_TRUE(m_master.Start());
        ASSERT_TRUE(WaitForLog(QStringLiteral("%1 geöffnet").arg(m_ptys.Second())));
    }
    void TearDown() override
    {
        m_master.Stop();
        ClearCommLogAndQueue();
    }

    virtual bool ReportTransfers() const { return false; }

    int ReadOne(int address, std::uint16_t* value = nullptr)
    {
        CRecord r;
        m_master.QueueReadRegister(address, r.get(), 0, 0);
        if (!r.Wait())
            return -1;
        if (value)
            *value = r->data[0];
        return r->result;
    }

    CPtyPair m_ptys;
    CSimPeer m_sim;
    CModbusMaster m_master;
};

TEST_F(SimRtuTest, ReadsWritesAndCyclicBlocks)
{
    std::uint16_t device = 0;
    EXPECT_EQ(ReadOne(16, &device), 0);
    EXPECT_EQ(device, 1001);
    CRecord w;
    w->data[1] = 777;
    sMbWriteTestAccess::QueueWriteRegister(m_master, 1400, 1, w.get(), 0, 0);
    ASSERT_TRUE(w.Wait());
    EXPECT_EQ(w->result, 0);
    EXPECT_EQ(m_sim.Command("get 1 1400"), "value 777");
    CMbId set;
    set.Register(&m_master, 1000, 42);
    set.Register(&m_master, 1100, 54);
    ASSERT_TRUE(WaitUntil([&] { return set.IsUpdated(); }));
    ASSERT_TRUE(WaitForLog(QStringLiteral("Modbus ok")));
}

TEST_F(SimRtuTest, AWholeReplyEndsWithoutWaitingForSilence)
{
    // The longest inter-character time-out: a reply that waited for it would take a second.
    constexpr int CHAR_TIMEOUT_MS = 1000;
    sMbSettings s = m_master.Settings();
    s.charTimeout = CHAR_TIMEOUT_MS;
    m_master.SetSettings(s);
    ASSERT_TRUE(m_master.CheckSerialSettings());
    ASSERT_EQ(ReadOne(16), 0);
    // Each kind of reply three times; a busy machine may slow any one exchange, but a reply
    // that waited for silence would make every exchange of its kind take the second.
    enum { SHORTER, LONGER, WRITE, FILE, EXCEPTION, KINDS };
    std::vector<qint64> fastest(KINDS, std::numeric_limits<qint64>::max());
    for (int round = 0; round < 3; ++round) {
        for (int kind = 0; kind < KINDS; ++kind) {
            CRecord r;
            QElapsedTimer timer;
            timer.start();
            if (kind == SHORTER)
                m_master.QueueReadRegister(16, r.get(), 0, 0);            // shorter than the request
            else if (kind == LONGER)
                m_master.QueueReadRegisters(1000, 100, r.get(), 0, 0);    // longer than the request
            else if (kind == WRITE) {
                r->data[0] = 7;
                sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, r.get(), 0, 0);
            } else if (kind == FILE)
                m_master.QueueReadFileRecord(0, 0, 100, r.get(), 0, 0);
            else
                m_master.QueueReadRegisters(5000, 2, r.get(), 0, 0);      // an exception
            ASSERT_TRUE(r.Wait());
            fastest[kind] = std::min(fastest[kind], timer.elapsed());
            EXPECT_EQ(r->result, kind == EXCEPTION ? 1 : 0) << kind;
        }
    }
    for (int kind = 0; kind < KINDS; ++kind)
        EXPECT_LT(fastest[kind], CHAR_TIMEOUT_MS) << kind;
    EXPECT_TRUE(LogHas(QStringLiteral("Modbusfehler: ungültige Adresse")));
    EXPECT_FALSE(CommLogTexts().join('|').contains(QLatin1String("CRC falsch")));
}

TEST_F(SimRtuTest, DeviceChangeReopensThePortAndNewSettingsApplyToTheOpenPort)
{
    ClearCommLogAndQueue();
    m_master.OnDeviceChange();
    ASSERT_TRUE(WaitForLog(QStringLiteral("%1 gechlossen").arg(m_ptys.Second())));
    ASSERT_TRUE(WaitForLog(QStringLiteral("%1 geöffnet").arg(m_ptys.Second())));
    EXPECT_EQ(ReadOne(16), 0);

    ClearCommLogAndQueue();
    sMbSettings s = m_master.Settings();
    s.charTimeout = 20; // out of range: back to 50
    m_master.SetSettings(s);
    ASSERT_TRUE(m_master.CheckSerialSettings()); // same port: applied to the open port
    EXPECT_EQ(m_master.Settings().charTimeout, 50);
    EXPECT_EQ(ReadOne(16), 0);
    EXPECT_FALSE(LogHas(QStringLiteral("%1 gechlossen").arg(m_ptys.Second())));
}

// Holds a worker once it has taken the settings it opens its link with, until the test lets
// it go on; every later open goes on at once.
class CHeldLinkOpen
{
public:
    CHeldLinkOpen() : m_state(std::make_shared<sState>()), m_before(SetLinkOpenHook([state = m_state] { state->Hold(); }))
    {
    }
    ~CHeldLinkOpen()
    {
        Release();
        SetLinkOpenHook(m_before);
    }
    CHeldLinkOpen(const CHeldLinkOpen&) = delete;
    CHeldLinkOpen& operator=(const CHeldLinkOpen&) = delete;

    bool WaitHeld()
    {
        std::unique_lock lock(m_state->lock);
        return m_state->changed.wait_for(lock, std::chrono::milliseconds(TEST_WAIT_MS), [&] { return m_state->held; });
    }
    void Release()
    {
        std::lock_guard guard(m_state->lock);
        m_state->released = true;
        m_state->changed.notify_all();
    }

private:
    // Shared with the hook, which a worker may still run while this object ends.
    struct sState
    {
        std::mutex lock;
        std::condition_variable changed;
        bool held = false;
        bool released = false;

        void Hold()
        {
            std::unique_lock guard(lock);
            held = true;
            changed.notify_all();
            changed.wait(guard, [&] { return released; });
        }
    };
    std::shared_ptr<sState> m_state;
    LinkOpenHook m_before;
};

TEST_F(SimRtuTest, ARequestQueuedWithANewLinkWhileTheOldOneOpensGoesOutOnTheNewLink)
{
    // Each row's meter holds its own value, which no other row's holds.
    constexpr int REGISTER = 1400;
    CPtyPair otherPorts;
    ASSERT_TRUE(otherPorts.Start());
    CSimPeer onOtherPort, onTcp;
    ASSERT_TRUE(onOtherPort.StartRtu(otherPorts.First()));
    ASSERT_TRUE(onTcp.StartTcp());
    ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 1").arg(REGISTER)), "ok");
    struct sRow
    {
        const char* name;
        CSimPeer& peer;
        sMbSettings settings;
        std::uint16_t value;
    };
    const sRow rows[] = {
        {"another port", onOtherPort, RtuSettings(QStringLiteral("rtu"), otherPorts.Second()), 2},
        {"serial to TCP", onTcp, TcpSettings(QStringLiteral("sim"), onTcp.Port()), 3},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.peer.Command(QStringLiteral("set 1 %1 %2").arg(REGISTER).arg(row.value)), "ok");
        // The serial link opens again, and the worker waits with the settings it took.
        CHeldLinkOpen held;
        m_master.OnDeviceChange();
        ASSERT_TRUE(held.WaitHeld());
        m_master.SetSettings(row.settings);
        m_master.ApplyConnection();
        CRecord r;
        m_master.QueueReadRegister(REGISTER, r.get(), 0, 0);
        held.Release();
        ASSERT_TRUE(r.Wait());
        EXPECT_EQ(r->result, 0);
        EXPECT_EQ(r->data[0], row.value) << CommLogTexts().join("\n").toStdString();
    }
}

TEST_F(SimRtuTest, ConverterEchoIsSkipped)
{
    ASSERT_EQ(m_sim.Command("echo on"), "ok");
    std::uint16_t device = 0;
    EXPECT_EQ(ReadOne(16, &device), 0);
    EXPECT_EQ(device, 1001);
    CRecord w;
    w->data[0] = 4;
    sMbWriteTestAccess::QueueWriteRegisters(m_master, 1400, 1, w.get(), 0, 0);
    ASSERT_TRUE(w.Wait());
    EXPECT_EQ(w->result, 0);
    for (const QString& line : CommLogTexts())
        EXPECT_FALSE(line.contains(QLatin1String("Modbusfehler"))) << line.toStdString();
}

TEST_F(SimRtuTest, CrcErrorTimeoutPartialAndException)
{
    // A reply that comes, whole or half, must reach the master before its time-out however
    // busy the machine; only the silent meter gets the short one.
    const sMbTimeouts arrives = PatientTimeouts();
    ASSERT_EQ(m_sim.Command("badcrc on"), "ok");
    EXPECT_EQ(ReadOne(16), 1);
    EXPECT_TRUE(LogHas(QStringLiteral("Modbusfehler: CRC falsch: 7 bytes received")));
    ASSERT_EQ(m_sim.Command("clear"), "ok");

    m_master.SetTimeouts(TestTimeouts());
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    EXPECT_EQ(ReadOne(16), 1);
    EXPECT_TRUE(LogHas(QStringLiteral("Read Func03  %1: Timeout, converter echo=false").arg(m_ptys.Second())));
    ASSERT_EQ(m_sim.Command("clear"), "ok");
    m_master.SetTimeouts(arrives);

    ASSERT_EQ(m_sim.Command("partial on"), "ok");
    EXPECT_EQ(ReadOne(16), 1);
    ASSERT_EQ(m_sim.Command("clear"), "ok");

    ASSERT_EQ(m_sim.Command("exception 2"), "ok");
    EXPECT_EQ(ReadOne(16), 1);
    EXPECT_TRUE(LogHas(QStringLiteral("Modbusfehler: ungültige Adresse")));
}

// Counts what socat passes to the master's pseudo-terminal, to know when a reply is there.
class SimRtuLateReplyTest : public SimRtuTest
{
protected:
    bool ReportTransfers() const override { return true; }
};

TEST_F(SimRtuLateReplyTest, ALateReplyDoesNotPassForTheNextOne)
{
    constexpr int READ_ONE_REPLY_BYTES = 7; // unit, function, count, register, CRC
    m_master.SetTimeouts(TestTimeouts());
    // Well past the read time-out, so the reply comes late however slow the machine is.
    ASSERT_EQ(m_sim.Command(QStringLiteral("delay %1").arg(4 * TestTimeouts().serialReadTotal)), "ok");
    const qint64 before = m_ptys.BytesToSecond();
    EXPECT_EQ(ReadOne(12), 1);
    ASSERT_EQ(m_sim.Command("clear"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return m_ptys.BytesToSecond() >= before + READ_ONE_REPLY_BYTES; }));
    std::uint16_t device = 0;
    EXPECT_EQ(ReadOne(16, &device), 0);
    EXPECT_EQ(device, 1001);
}

TEST_F(SimRtuTest, AReplyJustAfterItsTimeOutIsDrainedBeforeTheNextRequest)
{
    // The reply comes a little after the read time-out, while the next exchange would
    // already wait for its own reply. A busy machine may let the master see a reply in time
    // after all; what must never happen is a reply taken for the next request's.
    sMbTimeouts t = TestTimeouts();
    t.serialReadTotal = 1000;
    m_master.SetTimeouts(t);
    ASSERT_EQ(m_sim.Command(QStringLiteral("delay %1").arg(t.serialReadTotal + 100)), "ok");
    constexpr std::uint16_t MAKER = 'X';
    constexpr std::uint16_t DEVICE = 1001;
    int timedOut = 0;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [address, expected] : {std::pair{12, MAKER}, std::pair{16, DEVICE}}) {
            std::uint16_t value = 0;
            const int result = ReadOne(address, &value);
            ASSERT_TRUE(result == 0 || result == 1) << round << ": " << address;
            if (result == 0)
                EXPECT_EQ(value, expected) << round << ": " << address << " took another request's reply";
            else
                ++timedOut;
        }
    }
    EXPECT_GT(timedOut, 0); // the late replies were late at least once
    ASSERT_EQ(m_sim.Command("clear"), "ok");
    m_master.SetTimeouts(PatientTimeouts());
    std::uint16_t device = 0;
    EXPECT_EQ(ReadOne(16, &device), 0);
    EXPECT_EQ(device, DEVICE);
    const QString log = CommLogTexts().join('|');
    EXPECT_FALSE(log.contains(QLatin1String("CRC falsch"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("read size received"))) << log.toStdString();
}

} // namespace
