// The raw-signal reader of a meter against the simulator: selecting the path, waiting for
// the meter to prepare the record, reading it in file-record chunks, time-outs and cancels.
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MeterTestSupport.h"
#include "support/TimeBound.h"

#include <algorithm>
#include <vector>

namespace {

// What the simulator serves in register i of file 0.
std::uint16_t SimFileRegister(int file, int index)
{
    // For file 0 the value is the index itself: register 300 is 0x012C. Indexes up to 3291 fit in
    // the low 12 bits, so the file number would only change the top four.
    return static_cast<std::uint16_t>((file << 12) ^ index);
}

// 3292 registers of two bytes, the total that the failure text of an interrupted read names.
constexpr int RECORD_BYTES = 6584;
const QString MAP = QStringLiteral(QV_RAW_FIXTURES "/raw.map");

// A window of the raw-signal widget: collects progress and completion.
class CRawWindow : public QObject
{
public:
    CRawWindow() : m_target(this) {}
    PostHandle Handle() const { return m_target.handle(); }
    std::vector<int> progress;
    // The tests expect 0 for a complete read, 1 for a failure and 2 for a cancelled request.
    std::vector<int> done;     // wParam of each completion
    std::vector<int> cookies;  // lParam of each completion
    QStringList failures;      // what each completion says failed, empty for none

protected:
    // Runs when the window's thread delivers posted events, so the lists fill only while a test
    // processes events. Other events go on to QObject.
    bool event(QEvent* e) override
    {
        const unsigned message = CAppEvent::MessageOf(e);
        if (message != WM_APP_RAWDATA_PROGRESS && message != WM_APP_RAWDATA_DONE)
            return QObject::event(e);
        const auto* app = static_cast<const CAppEvent*>(e);
        if (message == WM_APP_RAWDATA_PROGRESS) {
            progress.push_back(static_cast<int>(app->wParam()));
        } else {
            done.push_back(static_cast<int>(app->wParam()));
            cookies.push_back(static_cast<int>(app->lParam()));
            const auto* end = dynamic_cast<const CRawDoneEvent*>(app);
            // A completion of another event type still adds an entry, which keeps done, cookies
            // and failures in step by index.
            failures << (end ? end->Failure() : QStringLiteral("(no failure text)"));
        }
        return true;
    }

private:
    CPostTarget m_target;
};

class RawReaderTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        ClearCommLogAndQueue();
        // The pause is static and outlives the fixture, so TearDown puts 200 back for later tests.
        CRawReader::SetRetryPauseMs(5);
    }

    void TearDown() override
    {
        // The meter stops first, so that its reader is no longer working when the clock, the pause
        // and the log are reset. The pointer is null if a test has already destroyed its meter.
        if (m_meter)
            m_meter->Stop();
        m_meter.reset();
        Clock::Release();
        CRawReader::SetRetryPauseMs(200);
        ClearCommLogAndQueue();
        MeterTest::TearDown();
    }

    void Connect()
    {
        ASSERT_TRUE(m_sim.Start({"--map", MAP, "--tcp", "0"}));
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        // Port 0 on the command line leaves the choice to the system, so the real port is known
        // only after the simulator has started. It must be set before the master starts.
        settings.tcpPort = m_sim.Port();
        m_meter->ApplySettings(settings, false);
        m_meter->GetMaster()->SetTimeouts(PatientTimeouts()); // every reply arrives
        m_meter->GetMaster()->Start();
    }

    // The meter's part: once a path is selected, the record is ready.
    void PrepareRecord()
    {
        // Register 9000 holds the selected path, counting from 1, and the reader waits for it to
        // return to 0. Writing 0 therefore plays the meter that has its record ready.
        if (m_sim.Command("get 1 9000") != QLatin1String("value 0"))
            m_sim.Command("set 1 9000 0");
    }

    bool ServeUntil(const std::function<bool()>& condition)
    {
        // Each poll clears the selection before testing the condition, so several queued requests
        // can be served in one wait. A condition that looks for a selected path in the register
        // must use WaitUntil instead.
        return WaitUntil([&] {
            PrepareRecord();
            return condition();
        });
    }

    CSimPeer m_sim;
    std::unique_ptr<CUSM> m_meter;
};

TEST_F(RawReaderTest, ReadsAWholeRecordInChunksWithProgress)
{
    Connect();
    CRawWindow window;
    // The fill byte differs from most of the expected data, so parts that were never written stand
    // out.
    std::vector<std::uint8_t> buffer(RECORD_BYTES, 0xEE);
    CRawReader* reader = m_meter->CreateRawReader();
    // A second call returns the same reader, so its requests share one queue.
    EXPECT_EQ(reader, m_meter->CreateRawReader());
    reader->QueueRequest(2, buffer.data(), RECORD_BYTES, window.Handle(), 77);
    // The selection names the path counting from 1.
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Command("get 1 9000") == QLatin1String("value 3"); }));
    // The register is cleared only from here on; done earlier, the value 3 could vanish before the
    // check above saw it.
    ASSERT_TRUE(ServeUntil([&] { return !window.done.empty(); }));

    EXPECT_EQ(window.done, std::vector<int>{0});
    EXPECT_EQ(window.cookies, std::vector<int>{77});
    EXPECT_EQ(reader->GetStatus(), QStringLiteral("read data path=3 ready"));
    for (int i = 0; i < RECORD_BYTES / 2; ++i) {
        const std::uint16_t expected = SimFileRegister(0, i);
        // The buffer holds each register low byte first: register 300 arrives as 2C 01.
        ASSERT_EQ(buffer[2 * i] | (buffer[2 * i + 1] << 8), expected) << "register " << i;
    }
    // 0 at the start, then before each of the 33 chunks (32 of 100, one of 92) and at the end.
    ASSERT_EQ(window.progress.size(), 35u);
    EXPECT_EQ(window.progress[0], 0);
    EXPECT_EQ(window.progress[1], 0);
    // One chunk of 100 registers is 200 bytes, and 20000 / 6584 gives 3 in whole percent.
    EXPECT_EQ(window.progress[2], 100 * 200 / RECORD_BYTES);
    EXPECT_EQ(window.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(window.progress.begin(), window.progress.end()));
}

TEST_F(RawReaderTest, TwoRequestsAreServedInOrder)
{
    Connect();
    CRawWindow first, second;
    // 200 bytes are 100 registers, exactly one chunk, so the last one checked in a is register 99.
    std::vector<std::uint8_t> a(200), b(RECORD_BYTES);
    CRawReader* reader = m_meter->CreateRawReader();
    reader->QueueRequest(0, a.data(), 200, first.Handle(), 1);
    reader->QueueRequest(7, b.data(), RECORD_BYTES, second.Handle(), 2);
    // The wait looks at the second window only; the first one's completion must already be there,
    // which shows the order.
    ASSERT_TRUE(ServeUntil([&] { return !second.done.empty(); }));
    EXPECT_EQ(first.done, std::vector<int>{0});
    EXPECT_EQ(second.done, std::vector<int>{0});
    EXPECT_EQ(reader->GetStatus(), QStringLiteral("read data path=8 ready"));
    EXPECT_EQ(a[198] | (a[199] << 8), SimFileRegister(0, 99));
    EXPECT_EQ(b[RECORD_BYTES - 2] | (b[RECORD_BYTES - 1] << 8), SimFileRegister(0, RECORD_BYTES / 2 - 1));
}

TEST_F(RawReaderTest, SelectionAndReadyWaitTimeOut)
{
    Connect();
    // With the clock fixed, time-outs expire only through Advance, so waits of seconds pass in a
    // few polls.
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    CRawWindow window;
    std::vector<std::uint8_t> buffer(200);
    CRawReader* reader = m_meter->CreateRawReader();

    // The meter refuses the selection for longer than 5 s.
    m_sim.Command("exception 4");
    reader->QueueRequest(0, buffer.data(), 200, window.Handle(), 1);
    // WaitUntil, not ServeUntil: nothing may play the meter here. Each poll moves the clock by
    // half a second until the selection limit is passed.
    ASSERT_TRUE(WaitUntil([&] {
        Clock::Advance(500);
        return !window.done.empty();
    }));
    EXPECT_EQ(window.done, std::vector<int>{1});
    EXPECT_TRUE(WaitForLog(QStringLiteral("write RawDataSelect: timeout")));
    // The user hears which path failed, at which step, and what the meter answered.
    EXPECT_EQ(window.failures.value(0), QStringLiteral("Pfad 1 nicht gelesen: Der USM hat die Wahl des Pfades nicht "
                                                       "angenommen – Kommunikationsfehler (Modbus)"));

    // The selection is taken, but the meter never reports the record ready.
    m_sim.Command("exception 0");
    reader->QueueRequest(1, buffer.data(), 200, window.Handle(), 2);
    // The clock must stand still until the selection has arrived; otherwise the time-out of the
    // selection could strike first and give the other failure text.
    ASSERT_TRUE(WaitUntil([&] { return m_sim.Command("get 1 9000") == QLatin1String("value 2"); }));
    // The register keeps the value 2 because nobody clears it, so the 3 s wait for 0 runs out.
    ASSERT_TRUE(WaitUntil([&] {
        Clock::Advance(500);
        return window.done.size() == 2;
    }));
    EXPECT_EQ(window.done[1], 1);
    EXPECT_EQ(reader->GetStatus(), QStringLiteral("read RawDataSelect wait for 0: timeout"));
    EXPECT_EQ(window.failures.value(1),
              QStringLiteral("Pfad 2 nicht gelesen: Der USM hat die Rohdaten nicht binnen 3 s bereitgestellt"));
    EXPECT_TRUE(LogHas(QStringLiteral("read RawDataSelect wait for 0: timeout")));
}

TEST_F(RawReaderTest, ChunksThatKeepFailingEndTheRequestWithTheOffset)
{
    Connect();
    Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    CRawWindow window;
    std::vector<std::uint8_t> buffer(RECORD_BYTES);
    CRawReader* reader = m_meter->CreateRawReader();
    reader->QueueRequest(4, buffer.data(), RECORD_BYTES, window.Handle(), 1);
    // The third progress message is sent before the second chunk, so selection, ready wait and
    // first chunk have succeeded and the exception can only hit the reading of data.
    ASSERT_TRUE(ServeUntil([&] { return window.progress.size() >= 3; }));
    m_sim.Command("exception 4");
    ASSERT_TRUE(WaitUntil([&] {
        Clock::Advance(500);
        return !window.done.empty();
    }));
    EXPECT_EQ(window.done, std::vector<int>{1});
    // How many chunks got through before the exception took hold varies, so the offset is left out
    // and only the text around it is compared.
    EXPECT_TRUE(reader->GetStatus().startsWith(QStringLiteral("read data: path=5 offset=")));
    EXPECT_TRUE(reader->GetStatus().endsWith(QStringLiteral(" timeout")));
    const QString failure = window.failures.value(0);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Pfad 5 nicht gelesen: Das Lesen der Rohdaten brach nach "))) << failure.toStdString();
    // Modbus exception 4 is a device failure, which appears here as DEV_FAILURE.
    EXPECT_TRUE(failure.endsWith(QStringLiteral(" von 3292 Registern ab – Modbusfehler: DEV_FAILURE"))) << failure.toStdString();
}

TEST_F(RawReaderTest, CancelOfTheRunningRequestStartsTheNextOne)
{
    Connect();
    // Slower replies keep the 33 chunks of the first request running long enough for the cancel to
    // fall in the middle.
    m_sim.Command("delay 30");
    CRawWindow first, second;
    std::vector<std::uint8_t> a(RECORD_BYTES), b(400);
    CRawReader* reader = m_meter->CreateRawReader();
    reader->QueueRequest(0, a.data(), RECORD_BYTES, first.Handle(), 1);
    reader->QueueRequest(1, b.data(), 400, second.Handle(), 2);
    ASSERT_TRUE(ServeUntil([&] { return first.progress.size() >= 3; }));
    reader->CancelRequests(first.Handle());
    // The reader no longer writes the cancelled window's buffer once the cancel returns.
    const std::vector<std::uint8_t> atCancel = a;
    // The register is still served, since the second request needs its own ready signal.
    ASSERT_TRUE(ServeUntil([&] { return !second.done.empty(); }));
    EXPECT_EQ(first.done, std::vector<int>{2});
    EXPECT_EQ(second.done, std::vector<int>{0});
    // The snapshot was taken after the cancel returned; a late chunk would make the two differ.
    EXPECT_EQ(a, atCancel);

    // Queued requests of a window go without a message.
    reader->QueueRequest(0, a.data(), RECORD_BYTES, first.Handle(), 3);
    reader->QueueRequest(0, a.data(), RECORD_BYTES, first.Handle(), 4);
    reader->CancelRequests(first.Handle());
    QCoreApplication::processEvents();
    // At most the one that had already started reports, and only as cancelled.
    EXPECT_LE(first.done.size(), 2u);
    EXPECT_TRUE(std::all_of(first.done.begin(), first.done.end(), [](int w) { return w == 2; }));
}

TEST_F(RawReaderTest, RenamingAndSwitchingVersionsWhileReadingIsSafe)
{
    Connect();
    CRawWindow window;
    constexpr int REQUESTS = 4;
    // The buffers are created in full beforehand, because the reader keeps raw pointers into them
    // that a growing vector would invalidate.
    std::vector<std::vector<std::uint8_t>> buffers(REQUESTS, std::vector<std::uint8_t>(400));
    CRawReader* reader = m_meter->CreateRawReader();
    for (int i = 0; i < REQUESTS; ++i)
        reader->QueueRequest(i, buffers[static_cast<std::size_t>(i)].data(), 400, window.Handle(), i);
    // The user renames the meter and its catalogue version changes while the reader thread
    // works (the thread sanitizer watches).
    int round = 0;
    ASSERT_TRUE(ServeUntil([&] {
        ++round;
        m_meter->SetName(QStringLiteral("M1-%1").arg(round));
        // The version changes on every poll: 146 in odd rounds, 150 in even ones.
        m_meter->SetMatrixVersion(round % 2 ? 146 : 150);
        return window.done.size() == REQUESTS;
    }));
    EXPECT_EQ(window.done, std::vector<int>(REQUESTS, 0));
}

TEST_F(RawReaderTest, MissingSelectValueFailsWithAUserWarning)
{
    // The catalogue is taken away before the meter is made, so the name RawDataSelect cannot be
    // resolved. No master is started either: the request has to fail before it needs a reply.
    SetMeterCatalogue(nullptr);
    m_meter = std::make_unique<CUSM>("M2", 0, 0);
    CRawWindow window;
    std::vector<std::uint8_t> buffer(200);
    CRawReader* reader = m_meter->CreateRawReader();
    reader->QueueRequest(0, buffer.data(), 200, window.Handle(), 9);
    ASSERT_TRUE(WaitUntil([&] { return !window.done.empty(); }));
    EXPECT_EQ(window.done, std::vector<int>{1});
    EXPECT_EQ(reader->GetStatus(), QStringLiteral("Makro RawDataSelect nicht gefunden"));
    EXPECT_EQ(window.failures, QStringList{QStringLiteral("Pfad 1 nicht gelesen: Makro RawDataSelect nicht gefunden")});
    const auto warning = TakeUserMessage();
    // Has to be fatal, as the next line dereferences the optional.
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->text, QStringLiteral("Makro RawDataSelect nicht gefunden"));
}

} // namespace

namespace {

TEST_F(RawReaderTest, StoppingTheMeterEndsAReaderWhoseRequestNeverCompletes)
{
    // The master is never started: the selection write stays queued for good.
    m_meter = std::make_unique<CUSM>("M3", 0, 0);
    CRawWindow window;
    std::vector<std::uint8_t> buffer(200);
    CRawReader* reader = m_meter->CreateRawReader();
    reader->QueueRequest(0, buffer.data(), 200, window.Handle(), 1);
    reader->QueueRequest(1, buffer.data(), 200, window.Handle(), 2);
    // The first progress message shows that the reader has taken up the first request, so Stop
    // meets one request in progress and one still queued.
    ASSERT_TRUE(WaitUntil([&] { return !window.progress.empty(); }));
    QElapsedTimer timer;
    timer.start();
    m_meter->Stop();
    m_meter.reset();
    EXPECT_LT(timer.elapsed(), TimeBoundMs(1000));
    // Delivers whatever was posted during the stop; without it, the empty list below would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.done.empty());
}

} // namespace
