// Reading the logbooks from the simulator through the Modbus master, over TCP and over a
// serial line, with the simulator's fault switches: failures restart the block reads, a
// stale reply is refused, the archive gives up after five failures, a stopped read leaves
// nothing queued, and the delete command empties an archive.
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/RuntimeLocale.h"
#include "core/app/AppCore.h"
#include "core/meter/values/WriteGate.h"
#include "core/tables/logbook/ArchiveDelete.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogTable.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/tables/logbook/LogbookRead.h"
#include "core/tables/logbook/MasterLogQueue.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"

#include <QRegularExpression>

namespace {

using EEvent = CLogbookRead::EEvent;

constexpr int VERSION_REGISTER = 200;

// Hands the master's completions to a read and keeps what the read answered.
class CReadDriver : public QObject
{
public:
    explicit CReadDriver(CModbusMaster& master) : m_target(this), m_queue(&master, m_target.handle()), read(m_queue) {}

    bool RunToEnd(int kind, int version, int timeoutMs = 30000)
    {
        events.clear();
        read.Start(kind, version);
        return WaitUntil([&] { return Ended(); }, timeoutMs);
    }
    bool Ended() const { return !events.empty() && (events.back() == EEvent::Finished || events.back() == EEvent::GaveUp); }
    int Count(EEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

private:
    CPostTarget m_target;
    CMasterLogQueue m_queue;

public:
    CLogbookRead read;
    std::vector<EEvent> events;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) != WM_APP_MODBUS_DONE)
            return QObject::event(e);
        const auto* done = static_cast<const CAppEvent*>(e);
        const EEvent result = read.OnDone(done->wParam(), done->lParam());
        if (result != EEvent::Ignored)
            events.push_back(result);
        return true;
    }
};

// A simulated meter of one catalogue version and a master on it, over TCP or a serial
// line. As in the program, the meter's values are read in turns with the requests (an
// idle master would pause between them).
struct sSimLink
{
    ~sSimLink()
    {
        values.UnregisterAll();
        master.Stop();
    }

    bool Start(int version, bool rtu)
    {
        const QStringList map = {QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                                 QStringLiteral(CATALOGUE_DIR "/USM_%1.txt").arg(version)};
        if (rtu) {
            if (!ptys.Start() || !sim.Start(map + QStringList{QStringLiteral("--rtu"), ptys.First()}))
                return false;
            master.SetSettings(RtuSettings(QStringLiteral("rtu"), ptys.Second()));
        } else {
            if (!sim.Start(map + QStringList{QStringLiteral("--tcp"), QStringLiteral("0")}))
                return false;
            master.SetSettings(TcpSettings(QStringLiteral("tcp"), sim.Port()));
        }
        // Every reply of these tests arrives; failures come from the simulator's switches.
        master.SetTimeouts(PatientTimeouts());
        if (!master.Start())
            return false;
        values.Register(&master, VERSION_REGISTER, 1);
        return WaitUntil([&] { return values.IsUpdated(); });
    }

    CPtyPair ptys;
    CSimPeer sim;
    CModbusMaster master;
    CMbId values;
};

class LogbookSimTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0);
    }

    bool Connect(int version, bool rtu = false)
    {
        m_meter.SetMatrixVersion(version);
        return m_link.Start(version, rtu);
    }

    // Function-20 requests the simulator answered.
    long long Requests() { return m_sim.Command(QStringLiteral("filecount")).mid(6).toLongLong(); }
    CModbusMaster& Master() { return m_link.master; }

    CLogTable Decode(const CReadDriver& d, int kind)
    {
        CLogTable t;
        t.kind = kind;
        switch (kind) {
        case LOG_KIND_EVENTS: DecodeEventLog(d.read.Image(), &m_meter, t); break;
        case LOG_KIND_PARAMETERS: DecodeParameterLog(d.read.Image(), &m_meter, t); break;
        case LOG_KIND_SUBSTITUTES: DecodeSubstitutes(d.read.Substitutes(), t); break;
        default:
            SetArchiveColumns(&m_meter, t);
            FillArchive(d.read.ArchiveRecords(), &m_meter, t);
        }
        return t;
    }

    std::vector<QStringList> Rows(const CLogTable& t)
    {
        std::vector<QStringList> rows;
        for (const sLogRow& r : t.rows)
            rows.push_back(r.cells);
        return rows;
    }

    CUSM m_meter{"M1", 0, SERIAL_CONFIRMED};
    sSimLink m_link;
    CSimPeer& m_sim = m_link.sim;
};

TEST_F(LogbookSimTest, EveryLogOfTheMeterOverTcp)
{
    ASSERT_TRUE(Connect(150));
    CReadDriver d(Master());
    struct sCase
    {
        int kind, requests, rows;
    };
    // Requests: event 41, parameter 49, substitutes with 14 boundaries 1 + 1 + 24, archives
    // header and one per record.
    const sCase cases[] = {{LOG_KIND_EVENTS, 41, 17}, {LOG_KIND_PARAMETERS, 49, 8}, {LOG_KIND_SUBSTITUTES, 26, 120},
                           {LOG_KIND_PERIOD_ARCHIVE, 73, 72}, {LOG_KIND_DAY_ARCHIVE, 41, 40},
                           {LOG_KIND_MONTH_ARCHIVE, 15, 14}};
    for (const sCase& c : cases) {
        const long long before = Requests();
        ASSERT_TRUE(d.RunToEnd(c.kind, 150)) << c.kind;
        EXPECT_EQ(d.events.back(), EEvent::Finished) << c.kind;
        EXPECT_EQ(Requests() - before, c.requests) << c.kind;
        EXPECT_EQ(Decode(d, c.kind).rows.size(), static_cast<std::size_t>(c.rows)) << c.kind;
    }
    const CLogTable events = [&] { d.RunToEnd(LOG_KIND_EVENTS, 150); return Decode(d, LOG_KIND_EVENTS); }();
    EXPECT_EQ(events.rows[0].cells[1], "Power on");
    EXPECT_EQ(events.rows[2].cells[2], "J-45 (" + m_meter.FindByCoordinate("J", 45)->GetDisplayText(&m_meter) + ")");
    EXPECT_EQ(events.rows[14].cells[1], "Job 7 (?\?\?)");
    const CLogTable changes = [&] { d.RunToEnd(LOG_KIND_PARAMETERS, 150); return Decode(d, LOG_KIND_PARAMETERS); }();
    EXPECT_EQ(changes.rows[3].cells[2], "unknown coordinate");
    EXPECT_EQ(changes.rows[6].cells[3], QString::fromUtf8("15.00 °C"));
    EXPECT_EQ(changes.rows[7].cells[4], "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(LogbookSimTest, TimesShowAsTheMetersClockCountsThemPast2038)
{
    // Outside UTC, where the hour the clocks skip in spring is no local time.
    CScopedTimeZone zone("Europe/Berlin");
    ASSERT_TRUE(Connect(150));
    // The newest entry at 2040-03-25 02:31:00 of the meter's clock: a count beyond what a
    // signed 32-bit number holds, with the newest event a minute before, in Berlin's
    // skipped hour.
    constexpr std::uint32_t newest = 2216255460u;
    ASSERT_EQ(m_sim.Command(QStringLiteral("logtime %1").arg(newest)), "ok");
    CReadDriver d(Master());
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_EVENTS, 150));
    const CLogTable events = Decode(d, LOG_KIND_EVENTS);
    ASSERT_EQ(events.rows.size(), 17u);
    EXPECT_EQ(events.rows.front().cells[0], "18.03.2040 02:31:00");
    EXPECT_EQ(events.rows.back().cells[0], "25.03.2040 02:30:00");
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_PARAMETERS, 150));
    const CLogTable changes = Decode(d, LOG_KIND_PARAMETERS);
    ASSERT_EQ(changes.rows.size(), 8u);
    EXPECT_EQ(changes.rows.back().cells[0], "25.03.2040 01:31:00");
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_PERIOD_ARCHIVE, 150));
    CLogTable archive;
    archive.kind = LOG_KIND_PERIOD_ARCHIVE;
    SetArchiveColumns(&m_meter, archive);
    const sArchiveSpan span = FillArchive(d.read.ArchiveRecords(), &m_meter, archive);
    ASSERT_EQ(archive.rows.size(), 72u);
    EXPECT_EQ(span.last, newest);
    EXPECT_EQ(span.first, newest - 71 * 3600);
    EXPECT_EQ(archive.rows.back().recordTime, newest);
    EXPECT_EQ(archive.rows.back().cells[0], "25.03.2040 02:31:00");
}

TEST_F(LogbookSimTest, SubstituteLayoutsByVersion)
{
    for (auto [version, rows, from] : {std::tuple{145, 192, "-40,0"}, std::tuple{146, 184, "- unendlich"}}) {
        sSimLink link;
        m_meter.SetMatrixVersion(version);
        ASSERT_TRUE(link.Start(version, false));
        CReadDriver d(link.master);
        ASSERT_TRUE(d.RunToEnd(LOG_KIND_SUBSTITUTES, version)) << version;
        const CLogTable t = Decode(d, LOG_KIND_SUBSTITUTES);
        ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(rows)) << version;
        EXPECT_EQ(t.rows[0].cells[1], QString::fromLatin1(from)) << version;
        if (version == 146) { // the fixed table, not the boundaries the meter sent
            EXPECT_EQ(t.rows[8].cells.mid(1, 2), QStringList({"-36,0", "-32,0"}));
        }
    }
}

TEST_F(LogbookSimTest, SerialLineReadsTheSameRows)
{
    if (!HaveProgram(QStringLiteral("socat")))
        GTEST_SKIP() << "socat is not installed";
    const int kinds[] = {LOG_KIND_PARAMETERS, LOG_KIND_EVENTS};
    std::vector<QStringList> tcpRows[2];
    {
        sSimLink tcp;
        ASSERT_TRUE(tcp.Start(150, false));
        m_meter.SetMatrixVersion(150);
        CReadDriver d(tcp.master);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(d.RunToEnd(kinds[i], 150));
            tcpRows[i] = Rows(Decode(d, kinds[i]));
        }
    }
    ASSERT_TRUE(Connect(150, true));
    CReadDriver d(Master());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(d.RunToEnd(kinds[i], 150, 60000)) << kinds[i];
        EXPECT_EQ(d.events.back(), EEvent::Finished);
        EXPECT_FALSE(tcpRows[i].empty());
        EXPECT_EQ(Rows(Decode(d, kinds[i])), tcpRows[i]) << kinds[i];
    }
}

TEST_F(LogbookSimTest, FailedAndStaleRepliesRestartTheBlockRead)
{
    ASSERT_TRUE(Connect(150));
    CReadDriver d(Master());
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_EVENTS, 150));
    const std::vector<QStringList> clean = Rows(Decode(d, LOG_KIND_EVENTS));

    // The fifth request fails: four blocks, the failure, then all 41 again.
    m_sim.Command(QStringLiteral("failfile 5"));
    long long before = Requests();
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_EVENTS, 150));
    EXPECT_EQ(d.Count(EEvent::Restarted), 1);
    EXPECT_EQ(Requests() - before, 5 + 41);
    EXPECT_EQ(Rows(Decode(d, LOG_KIND_EVENTS)), clean);

    // The last block (4 registers) gets the reply to the block before (100): refused.
    m_sim.Command(QStringLiteral("stale 41"));
    before = Requests();
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_EVENTS, 150));
    EXPECT_EQ(d.Count(EEvent::Restarted), 1);
    EXPECT_EQ(Requests() - before, 41 + 41);
    EXPECT_EQ(Rows(Decode(d, LOG_KIND_EVENTS)), clean);
}

TEST_F(LogbookSimTest, SwitchingKindWhileABlockIsOnTheWay)
{
    ASSERT_TRUE(Connect(150));
    CReadDriver d(Master());
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_PARAMETERS, 150));
    const std::vector<QStringList> clean = Rows(Decode(d, LOG_KIND_PARAMETERS));

    m_sim.Command(QStringLiteral("delay 40"));
    d.events.clear();
    d.read.Start(LOG_KIND_EVENTS, 150);
    ASSERT_TRUE(WaitUntil([&] { return d.events.size() >= 3; }));
    // A block of the event log is on its way when the parameter log is chosen.
    d.events.clear();
    d.read.Start(LOG_KIND_PARAMETERS, 150);
    ASSERT_TRUE(WaitUntil([&] { return d.Ended(); }, 30000));
    EXPECT_EQ(d.Count(EEvent::Restarted), 0);
    EXPECT_EQ(d.events.back(), EEvent::Finished);
    EXPECT_EQ(static_cast<int>(d.events.size()), 49);
    EXPECT_EQ(Rows(Decode(d, LOG_KIND_PARAMETERS)), clean);
}

TEST_F(LogbookSimTest, ArchiveGivesUpAfterFiveFailuresAndRetriesOnlyWhatIsNeeded)
{
    ASSERT_TRUE(Connect(150));
    CReadDriver d(Master());
    m_sim.Command(QStringLiteral("exception 4"));
    long long before = Requests();
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_PERIOD_ARCHIVE, 150));
    EXPECT_EQ(d.events.back(), EEvent::GaveUp);
    EXPECT_EQ(d.read.Failures(), 5);
    EXPECT_EQ(Requests() - before, 5);
    m_sim.Command(QStringLiteral("clear"));

    // The third request (second record) fails: the records behind it are dropped and the
    // step starts again with the first record. Slow replies keep the worker from serving
    // more than the one it has started before the failure is handled.
    m_sim.Command(QStringLiteral("delay 40"));
    m_sim.Command(QStringLiteral("failfile 3"));
    before = Requests();
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_DAY_ARCHIVE, 150));
    EXPECT_EQ(d.events.back(), EEvent::Finished);
    EXPECT_EQ(d.Count(EEvent::Restarted), 1);
    const long long sent = Requests() - before;
    EXPECT_GE(sent, 3 + 40);
    EXPECT_LE(sent, 3 + 40 + 2); // not the 37 records behind the failed one
    EXPECT_EQ(Decode(d, LOG_KIND_DAY_ARCHIVE).rows.size(), 40u);
}

TEST_F(LogbookSimTest, StoppedReadLeavesNothingQueued)
{
    ASSERT_TRUE(Connect(150));
    CReadDriver d(Master());
    m_sim.Command(QStringLiteral("delay 20"));
    d.read.Start(LOG_KIND_PERIOD_ARCHIVE, 150);
    ASSERT_TRUE(WaitUntil([&] { return d.events.size() >= 3; }));
    d.read.Stop();
    const long long atStop = Requests();
    // Long enough for dozens of the 72 records had they stayed queued.
    QThread::msleep(500);
    QCoreApplication::processEvents();
    EXPECT_LE(Requests() - atStop, 1);
    EXPECT_FALSE(d.read.IsRunning());
}

TEST_F(LogbookSimTest, DeleteCommandEmptiesTheArchive)
{
    ASSERT_TRUE(Connect(150));
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 2")), "records 40");
    // A meter of the site on the same simulator deletes it, through the write gate.
    sUsmSettings settings;
    settings.ipAddress = QStringLiteral("127.0.0.1");
    settings.tcpPort = m_link.sim.Port();
    settings.ignoreSerialNumber = true;
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, QStringLiteral("M2"), 0, 0, false);
    ASSERT_TRUE(WaitUntil([meter] { return meter->GetMaster()->IsTcpReady(); }));
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    ASSERT_TRUE(DeleteArchive(meter, LOG_KIND_DAY_ARCHIVE, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Command(QStringLiteral("archive 2")) == "records 0"; }));
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 1")), "records 72");
    // The traced frame: trace flag 1 (beside the request's number), unit 2, function 6,
    // register 40000, archive 2.
    EXPECT_TRUE(WaitUntil([] {
        return CommLogTexts().indexOf(QRegularExpression(QStringLiteral("^send: \\d+ 1 0 0 0 6 2 6 156 64 0 2\\s*$"))) >= 0;
    }));

    CReadDriver d(Master());
    ASSERT_TRUE(d.RunToEnd(LOG_KIND_DAY_ARCHIVE, 150));
    EXPECT_EQ(d.events.back(), EEvent::Finished);
    EXPECT_EQ(d.read.ArchiveRecords().Size(), 0);
    EXPECT_FALSE(DeleteArchive(meter, LOG_KIND_EVENTS, nullptr)); // not an archive: nothing is sent
    EXPECT_FALSE(DeleteArchive(nullptr, LOG_KIND_DAY_ARCHIVE, nullptr));
    // The pass of another writing act opens no command word: nothing is sent or kept.
    std::optional<CWritePass> valuePass = MayWrite(EAct::WriteValue, nullptr);
    ASSERT_TRUE(valuePass);
    sSentWrite sent;
    const sCommandWrite command{.meter = meter,
                                .word = *CCommandWord::ArchiveDelete(1),
                                .trace = 0,
                                .history = QStringLiteral("period archive deleted"),
                                .window = 0,
                                .cookie = 0};
    EXPECT_FALSE(SendCommandWrite(std::move(*valuePass), command, sent));
    EXPECT_EQ(sent.request.get(), nullptr);
    EXPECT_EQ(sent.journal, 0u);
    theApp.SetUser(USER_LEVEL_MONITOR, {});
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), meter);
}

} // namespace
