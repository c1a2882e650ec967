/*
 * Tests CModbusMaster and CMbId without a meter: the shared list of registered ranges, refusal of
 * requests out of range, starting and stopping while a link cannot open, and the checks of serial
 * settings. One-shot requests carry an sMbResult record, a handle and a cookie; the tests follow
 * them through the completions gathered by CDoneCollector, where wParam 1 means failure. The log
 * and the message queue are shared by the tests, so the fixture empties them around each one.
 */
#include "core/meter/modbus/HostLookup.h"
#include "core/meter/modbus/MbId.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MbWriteTestAccess.h"
#include "support/MessageBoxCapture.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <thread>

namespace {

class MasterTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearCommLogAndQueue(); }
    void TearDown() override { ClearCommLogAndQueue(); }
};

// Takes the list lock itself, so the tests call it outside the scopes in which they hold that
// lock.
int EntryCount(CModbusMaster& master)
{
    std::lock_guard guard(master.ValueListLock());
    int n = 0;
    for (auto* e = master.ValueListHead(); e; e = e->next)
        ++n;
    return n;
}

TEST_F(MasterTest, RegistrationsShareOneEntryPerAddress)
{
    CModbusMaster master;
    CMbId a, b;
    a.Register(&master, 100, 2);
    b.Register(&master, 100, 4);
    b.Register(&master, 50, 1);
    ASSERT_EQ(EntryCount(master), 2);
    {
        std::lock_guard guard(master.ValueListLock());
        // The entry count was asserted before this call because the lookup inserts an address it
        // does not find, which would hide a missing entry.
        CModbusMaster::sWert* e = master.FindOrInsertValue(100);
        EXPECT_EQ(e->references, 2);
        EXPECT_EQ(e->count, 2); // the first registration fixes the count
        EXPECT_EQ(master.ValueListHead()->address, 50);
    }
    std::uint16_t out[4] = {};
    // The entry for 100 keeps the count 2 of its first registration, so b, which asked for 4, gets
    // no data from it.
    EXPECT_FALSE(b.Read(&master, 100, 4, out)); // other count: no data
    EXPECT_FALSE(a.Read(&master, 100, 2, out)); // never read
    EXPECT_FALSE(a.Read(&master, 77, 1, out));  // not registered

    a.Unregister(&master, 100);
    EXPECT_EQ(EntryCount(master), 2);
    // The entry is now held by b alone. Were this second call to take a reference too, it would
    // drop b's and the entry would go while b still uses it.
    a.Unregister(&master, 100); // not held any more: nothing changes
    b.UnregisterAll();
    EXPECT_EQ(EntryCount(master), 0);
}

TEST_F(MasterTest, IsUpdatedIsTrueForAnEmptySetAndSticky)
{
    CModbusMaster master;
    CMbId set;
    // An empty set has nothing to wait for and counts as updated. The master is not started here,
    // so the range registered next stays unread.
    EXPECT_TRUE(set.IsUpdated());
    set.Register(&master, 10, 2);
    EXPECT_FALSE(set.IsUpdated());
    EXPECT_EQ(set.CountUpdated(), 0);
}

TEST_F(MasterTest, OversizedRegistrationIsRefusedWithALogLine)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("reg"), 1));
    CMbId set;
    set.Register(&master, 10, 101);
    // Starts at the last register address, so a second register would lie beyond 65535 even though
    // the count is small.
    set.Register(&master, 65535, 2);
    set.Register(&master, 10, 0);
    EXPECT_EQ(EntryCount(master), 0);
    EXPECT_TRUE(LogHas(QStringLiteral("register address 10 count 101 rejected: out of range")));
    // Refused ranges are not kept in the set, so it is still empty and a caller waiting for
    // IsUpdated does not wait for data that cannot come.
    EXPECT_TRUE(set.IsUpdated());
}

TEST_F(MasterTest, SetOutlivingItsMasterLeavesTheNextMasterAtTheSameAddressAlone)
{
    // A new master usually gets the freed master's memory; here it surely does.
    auto storage = std::make_unique<std::byte[]>(sizeof(CModbusMaster));
    // Placement new builds both masters in the same storage, so the pointer held by the stale set
    // equals the address of the second master. A comparison of pointers alone would therefore take
    // the old registration for a live one.
    auto* first = new (storage.get()) CModbusMaster;
    CMbId stale;
    stale.Register(first, 10, 2);
    first->~CModbusMaster();
    auto* second = new (storage.get()) CModbusMaster;
    CMbId live;
    live.Register(second, 10, 2);
    live.Register(second, 500, 2);

    EXPECT_EQ(stale.CountUpdated(), 0);
    EXPECT_TRUE(stale.IsUpdated()); // nothing of a living master to wait for
    stale.Unregister(second, 10);  // a node of the old master is not one of the new
    stale.UnregisterAll();         // must not free the old entry a second time
    EXPECT_EQ(EntryCount(*second), 2);
    {
        std::lock_guard guard(second->ValueListLock());
        // The one reference is that of the live set. A lower number, or a missing entry, would
        // mean that the stale set had released something it does not own.
        EXPECT_EQ(second->ValueListHead()->references, 1);
    }
    live.UnregisterAll();
    EXPECT_EQ(EntryCount(*second), 0);
    second->~CModbusMaster();
}

TEST_F(MasterTest, StoppingDoesNotWaitForAHostNameLookup)
{
    // A resolver that hangs, as one does when its name server is unreachable.
    std::atomic<bool> entered{false}, released{false}, left{false};
    SetHostResolver([&](const QByteArray&, in_addr*) {
        entered = true;
        // Gives up after 1000 * 10 ms, about 10 s, so that a failing test does not hang. That is
        // well above the 2000 ms that Stop is allowed.
        for (int i = 0; i < 1000 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = true;
        return false;
    });
    CModbusMaster master;
    sMbSettings settings = TcpSettings(QStringLiteral("slow"), 502);
    // A host name, not a numeric address, so that the connection needs the resolver.
    settings.ipAddress = QStringLiteral("meter.site.example");
    master.SetSettings(settings);
    ASSERT_TRUE(master.Start());
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    QElapsedTimer timer;
    timer.start();
    master.Stop();
    EXPECT_LT(timer.elapsed(), TimeBoundMs(2000));
    released = true;
    // The resolver uses the three flags on this test's stack by reference and may outlive Stop. It
    // has to be finished with them before the test returns.
    EXPECT_TRUE(WaitUntil([&] { return left.load(); }));
    SetHostResolver(nullptr);
}

TEST_F(MasterTest, RequestsBeyondTheFrameLimitsFailAtOnce)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("lim"), 1));
    CDoneCollector collector;
    // One record serves all four requests. The master is not started, so the completions show that
    // the refusal does not depend on a worker.
    auto* record = new sMbResult;
    master.QueueReadRegisters(0, 102, record, collector.Handle(), 1);
    sMbWriteTestAccess::QueueWriteRegisters(master, 0, 124, record, collector.Handle(), 2);
    master.QueueReadFileRecord(0, 0, 125, record, collector.Handle(), 3);
    // The count alone is acceptable, but 65500 + 50 = 65550 runs past the last register address.
    master.QueueReadRegisters(65500, 50, record, collector.Handle(), 4);
    ASSERT_TRUE(collector.WaitFor(4));
    for (const sDone& d : collector.done)
        EXPECT_EQ(d.wParam, 1u);
    EXPECT_EQ(record->result, 1);
    // The reference left is the test's own: the refused requests keep none, so the Release below
    // frees the record.
    EXPECT_EQ(record->references, 1);
    record->Release();
    EXPECT_TRUE(LogHas(QStringLiteral("request type 2 address 0 count 102 rejected: out of range")));
}

TEST_F(MasterTest, LinkDownFailsQueuedRequestsInQueueOrder)
{
    CModbusMaster master;
    master.SetSettings(TcpSettings(QStringLiteral("down"), FreeTcpPort())); // nobody listens
    master.SetTimeouts(TestTimeouts());
    CDoneCollector collector;
    auto* kept = new sMbResult;
    kept->CreateEvent();
    auto* released = new sMbResult;
    // Queued before Start, so that all three requests are waiting when the link fails. They are of
    // different kinds, and the cookies 11, 12 and 13 show that they still complete in the order of
    // queueing.
    master.QueueReadRegister(10, kept, collector.Handle(), 11);
    sMbWriteTestAccess::QueueWriteRegisters(master, 10, 1, released, collector.Handle(), 12);
    master.QueueReadFileRecord(0, 0, 10, kept, collector.Handle(), 13);
    released->Release(); // the requester gave up; the completion must still come
    ASSERT_TRUE(master.Start());
    ASSERT_TRUE(collector.WaitFor(3));
    ASSERT_EQ(collector.done.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(collector.done[i].wParam, 1u);
        EXPECT_EQ(collector.done[i].cookie, 11 + i);
    }
    // A wait of 0 ms does not block: the event has to be set already once the completions have
    // arrived.
    EXPECT_TRUE(kept->event->Wait(0));
    EXPECT_EQ(kept->result, 1);
    EXPECT_TRUE(master.IsCommError());
    master.Stop();
    kept->Release();
}

TEST_F(MasterTest, StopAndRestartWhileConnectingLeaksNothing)
{
    CModbusMaster master;
    // A non-routable address keeps the connect pending until the stop request ends it.
    sMbSettings s = TcpSettings(QStringLiteral("stop"), 502);
    s.ipAddress = QStringLiteral("10.255.255.1");
    master.SetSettings(s);
    for (int i = 0; i < 5; ++i) {
        auto* record = new sMbResult;
        master.QueueReadRegister(10, record, 0, 0);
        // The queue now holds the last reference to the record, so dropping the request, whether
        // on a failed link or at Stop, has to free it.
        record->Release();
        ASSERT_TRUE(master.Start());
        // Gives the worker time to get into the connect, so that Stop meets it there and not
        // before it began.
        QThread::msleep(20);
        QElapsedTimer timer;
        timer.start();
        master.Stop();
        EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
    }
}

struct sSerialCase
{
    int baud;
    const char* format;
    bool ok;
    const char* box;
};

TEST_F(MasterTest, SerialSettingsAreChecked)
{
    CMessageBoxCapture boxes;
    // Where ok is false, the box text names the offending value. Letters count as upper case only,
    // so 8n1 is refused, and an empty format leaves two spaces in its text.
    const sSerialCase cases[] = {
        {9600, "8N1", true, nullptr},
        {57600, "8E1", true, nullptr},
        {2400, "7O2", true, nullptr},
        {1200, "8N1", false, "Baudrate 1200 unzulässig"},
        {115200, "8N1", false, "Baudrate 115200 unzulässig"},
        {9600, "9N1", false, "BPS 9N1 unzulässig"},
        {9600, "8X1", false, "BPS 8X1 unzulässig"},
        {9600, "8n1", false, "BPS 8n1 unzulässig"},
        {9600, "8N3", false, "BPS 8N3 unzulässig"},
        {9600, "", false, "BPS  unzulässig"},
    };
    for (const sSerialCase& c : cases) {
        // Only the texts are emptied between the cases; the types are left to gather, so that the
        // loop at the end can check the icon of the boxes from the whole table.
        boxes.texts.clear();
        CModbusMaster master;
        sMbSettings s = RtuSettings(QStringLiteral("ser"), QStringLiteral("ttyS0"));
        s.baudRate = c.baud;
        s.frameFormat = QString::fromLatin1(c.format);
        master.SetSettings(s);
        EXPECT_EQ(master.CheckSerialSettings(), c.ok) << c.baud << c.format;
        EXPECT_EQ(boxes.texts, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{}) << c.baud << c.format;
    }
    boxes.texts.clear();
    CModbusMaster master;
    master.SetSettings(RtuSettings(QStringLiteral("ser"), QString()));
    EXPECT_FALSE(master.CheckSerialSettings()); // no port: no box either
    EXPECT_TRUE(boxes.texts.isEmpty());
    for (const unsigned type : boxes.types)
        EXPECT_EQ(type & MB_ICONMASK, MB_ICONWARNING);
    // Both ends of the range 50 to 1000 are allowed.
    EXPECT_TRUE(IsValidCharTimeout(50));
    EXPECT_TRUE(IsValidCharTimeout(1000));
    EXPECT_FALSE(IsValidCharTimeout(49));
    EXPECT_FALSE(IsValidCharTimeout(1001));
}

TEST_F(MasterTest, SerialPortThatCannotBeOpenedIsLogged)
{
    CModbusMaster master;
    master.SetSettings(RtuSettings(QStringLiteral("nodev"), QStringLiteral("/dev/quorvalent-no-such-port")));
    // Start succeeds even though the port does not exist: the port is opened by the worker, and
    // the failure shows up in the log.
    ASSERT_TRUE(master.Start());
    EXPECT_TRUE(WaitForLog(QStringLiteral("kann /dev/quorvalent-no-such-port nicht öffnen: No such file or directory")));
    master.Stop();
    CModbusMaster notPort;
    // This device exists and can be opened but is not a terminal, so it gets past the open error
    // above and is refused with another message.
    notPort.SetSettings(RtuSettings(QStringLiteral("null"), QStringLiteral("/dev/null")));
    ASSERT_TRUE(notPort.Start());
    EXPECT_TRUE(WaitForLog(QStringLiteral("/dev/null ist kein COM-Port")));
    notPort.Stop();
}

} // namespace
