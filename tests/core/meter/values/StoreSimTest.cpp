// The live value store of a meter against the simulator: identification, sampling with the
// settable clock, derived values, active errors, serial numbers, versions and writing.
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/modbus/MbId.h"
#include "core/meter/modbus/MbResult.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/WriteValue.h"
#include "core/platform/Clock.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/MbWriteTestAccess.h"
#include "support/MeterTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <thread>

namespace {

const QString MAP = QStringLiteral(QV_VALUES_FIXTURES "/usm150.map");
// A wait on the simulator that several passes of the master make up.
constexpr int SLOW_WAIT_MS = 60000;

// The window of a one-time read: the per cents it was sent.
struct CProgress : QObject
{
    CPostTarget target{this};
    QList<std::intptr_t> percents;
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) != WM_APP_RECORD_PROGRESS)
            return QObject::event(e);
        percents << static_cast<const CAppEvent*>(e)->lParam();
        return true;
    }
};

class StoreSimTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        ASSERT_TRUE(m_sim.Start({"--map", MAP, "--tcp", "0"}));
        Clock::SetFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        CUSM::SetSerialNumberPrompt([this](CUSM*, std::uint32_t read) {
            m_prompts << read;
            // While the question is open the ticks go on, and it is not asked again.
            const int before = m_meter->GetSampleCount();
            Seconds(1);
            Seconds(1);
            m_samplesWhileAsking = m_meter->GetSampleCount() - before;
            return m_promptAnswer;
        });
    }

    void TearDown() override
    {
        if (m_meter)
            m_meter->Stop();
        m_meter.reset();
        CUSM::SetSerialNumberPrompt(nullptr);
        Clock::Release();
        MeterTest::TearDown();
    }

    void Connect(std::uint32_t serial = 0, int state = 0, bool shortTimeouts = false)
    {
        m_meter = std::make_unique<CUSM>("M1", serial, state);
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter->ApplySettings(settings, false);
        // The test's clock also drives the links' time-outs: the seconds it lets pass must
        // not cut a reply short.
        sMbTimeouts patient;
        patient.serialReadTotal = patient.serialWriteTotal = patient.tcpSendReceive = 3600 * 1000;
        m_meter->GetMaster()->SetTimeouts(shortTimeouts ? TestTimeouts() : patient);
        m_meter->GetMaster()->Start();
        m_meter->GetValueStore()->Restart();
    }

    CUsmValueStore& Store() { return *m_meter->GetValueStore(); }

    // Polls (without the clock moving) until the store samples with fresh registrations.
    bool WaitSampling()
    {
        return WaitUntil([this] {
            Store().Poll();
            return Store().GetState() == CUsmValueStore::STATE_SAMPLING && Store().Registrations().IsUpdated()
                   && !m_meter->GetMaster()->IsCommError();
        });
    }

    // n seconds pass, then one poll of the tick.
    void Seconds(int n)
    {
        Clock::Advance(n * 1000);
        Store().Poll();
        QCoreApplication::processEvents();
    }

    CSimPeer m_sim;
    std::unique_ptr<CUSM> m_meter;
    QList<std::uint32_t> m_prompts;
    int m_promptAnswer = SERIAL_ANSWER_REFUSED;
    int m_samplesWhileAsking = 0;
};

TEST_F(StoreSimTest, IdentifiesSamplesAndDerivesTheValues)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    EXPECT_EQ(m_meter->GetVersionNumber(), 150);
    EXPECT_TRUE(m_meter->IsDataValid());
    Seconds(1);
    EXPECT_TRUE(Store().IsFirstSampleTaken());
    EXPECT_EQ(m_meter->GetSampleCount(), 1);

    const struct
    {
        int slot;
        double expected;
    } cases[] = {{SLOT_VK0, 10.0},          {SLOT_VE0, 11.0},           {SLOT_VE0 + 1, 10.0},
                 {SLOT_VE0 + 2, 12.0},      {SLOT_VRATIO_0, 10.0 / 12}, {SLOT_VRATIO_12, 1.1},
                 {SLOT_VRATIO_32, 1.2},     {SLOT_VRATIO_13, 11.0 / 12}, {SLOT_SWIRLAVERAGE, 4.0},
                 {SLOT_GM, 96.5},           {SLOT_PERFORMANCE, 96.5},   {SLOT_USE09STATUS, 0x8800}};
    for (const auto& c : cases)
        EXPECT_NEAR(m_meter->GetValue(c.slot), c.expected, 1e-5) << c.slot;
    EXPECT_EQ(m_meter->GetValue(SLOT_TURBULENZ0), NO_VALUE); // one sample is no window yet
    EXPECT_TRUE(m_meter->GetCalibrationSwitch());
    EXPECT_EQ(m_meter->GetStatusWord(), 0x8800);
    EXPECT_EQ(m_meter->GetPathMask(), "11111100");
    EXPECT_EQ(m_meter->GetSerialNumber(), 4711u);
    EXPECT_EQ(m_meter->GetSerialState(), SERIAL_CONFIRMED);
    QString text;
    m_meter->GetValueUnit(text, SLOT_VE0);
    EXPECT_EQ(text, "m/s");

    // ErrorTab2 = 5 (codes 32 and 34), ErrorTab8 = 4 (warning 130).
    int position = 0;
    bool warning = true;
    int path = 0;
    ASSERT_TRUE(m_meter->NextActiveErrorText(&position, &text, &warning, &path));
    EXPECT_EQ(text, "Pfad 1.2: Signal gestört");
    EXPECT_FALSE(warning);
    EXPECT_EQ(path, 0x80);
    EXPECT_EQ(m_meter->NextActiveError(&position, &warning, &path), 34);
    EXPECT_EQ(path, 0x82);
    EXPECT_EQ(m_meter->NextActiveError(&position, &warning, &path), 130);
    EXPECT_TRUE(warning);
    EXPECT_EQ(m_meter->NextActiveError(&position, &warning, &path), -1);
    int errors = 0, warnings = 0;
    m_meter->GetPathStatus(0, &errors, &warnings);
    EXPECT_EQ(errors, 0x80);
    EXPECT_EQ(warnings, 0x20);
    m_meter->GetPathStatus(2, &errors, &warnings);
    EXPECT_EQ(errors, 0x80);

    // Twenty samples fill the turbulence window; the steady flow of class 14 is snapshotted.
    EXPECT_TRUE(m_meter->GetRefValues()->GetClass(14).empty);
    for (int i = 0; i < 19; ++i)
        Seconds(1);
    EXPECT_EQ(m_meter->GetValue(SLOT_TURBULENZ0), 0.0);
    EXPECT_TRUE(QFile::exists(Path("M1.ref.csv")));
    EXPECT_FALSE(m_meter->GetRefValues()->GetClass(14).empty);
    EXPECT_NEAR(m_meter->GetRefValues()->GetValue(SLOT_VK0, 11.0), 10.0, 1e-5);
}

TEST_F(StoreSimTest, OneSamplePerElapsedSecondCatchingUpAtMostTen)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    const std::int64_t start = Store().GetLastSampleTime();
    Seconds(5);
    EXPECT_EQ(m_meter->GetSampleCount(), 6);
    EXPECT_EQ(Store().GetLastSampleTime(), start + 5);
    Seconds(0);
    EXPECT_EQ(m_meter->GetSampleCount(), 6);
    Seconds(30);
    EXPECT_EQ(m_meter->GetSampleCount(), 7);
    EXPECT_EQ(Store().GetLastSampleTime(), start + 35);
}

TEST_F(StoreSimTest, LostLinkReportsTheCommunicationErrorAndReidentifies)
{
    Connect(0, 0, true);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return m_meter->GetMaster()->IsCommError(); }));
    Seconds(1);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_IDENTIFY);
    int position = 0;
    bool warning = true;
    EXPECT_EQ(m_meter->NextActiveError(&position, &warning, nullptr), ERROR_LINK_FAILED);
    EXPECT_EQ(m_meter->NextActiveError(&position, &warning, nullptr), -1);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0), NO_VALUE);

    // The meter comes back with another firmware version: the histories stay.
    ASSERT_EQ(m_sim.Command("set 1 200 146"), "ok");
    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    ASSERT_TRUE(WaitSampling());
    EXPECT_EQ(m_meter->GetVersionNumber(), 146);
    Seconds(1);
    EXPECT_EQ(m_meter->GetSampleCount(), 3);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0, 2), 10.0);
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(StoreSimTest, ASecondInWhichTheMeterAnsweredNothingHoldsNoValues)
{
    // Patient time-outs: the master has not given the meter up yet, and its buffers still
    // hold the last values read.
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0), 10.0);
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    CModbusMaster* master = m_meter->GetMaster();
    ASSERT_TRUE(WaitUntil([master] { return !master->AnsweredWithin(MB_FRESH_ANSWER_MS); }));
    Seconds(1);
    ASSERT_FALSE(master->IsCommError());
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0), NO_VALUE);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0, 1), 10.0);
    int position = 0;
    EXPECT_EQ(m_meter->NextActiveError(&position, nullptr, nullptr), ERROR_LINK_FAILED);
}

TEST_F(StoreSimTest, TheSecondOfALaterIdentificationHoldsNoValuesAndTheUnitsStay)
{
    Connect(0, 0, true);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return m_meter->GetMaster()->IsCommError(); }));
    Seconds(1);
    ASSERT_EQ(Store().GetState(), CUsmValueStore::STATE_IDENTIFY);
    // The units the meter gave stay known while it is gone.
    QString unit;
    m_meter->GetValueUnit(unit, SLOT_VK0);
    EXPECT_EQ(unit, "m/s");
    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    ASSERT_TRUE(WaitUntil([this] {
        return !m_meter->GetMaster()->IsCommError() && Store().Registrations().IsUpdated();
    }));
    // This second's poll identifies the meter and registers the values; the next one, a
    // second later when the values are there, samples them.
    Seconds(1);
    ASSERT_EQ(Store().GetState(), CUsmValueStore::STATE_SAMPLING);
    const int before = m_meter->GetSampleCount();
    ASSERT_TRUE(WaitUntil([this] { return Store().Registrations().IsUpdated(); }));
    Seconds(1);
    EXPECT_EQ(m_meter->GetSampleCount(), before + 1);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0, 0), 10.0);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0, 1), NO_VALUE);
}

TEST_F(StoreSimTest, AParameterWriteTheMeterPartlyRefusesLeavesTheLiveValues)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    // Replies take a while, so that a pass lasts long enough to be seen.
    ASSERT_EQ(m_sim.Command("delay 20"), "ok");
    CModbusMaster* master = m_meter->GetMaster();
    std::atomic<bool> watching = true, commError = false;
    std::thread watcher([&] {
        while (watching) {
            commError = commError || master->IsCommError();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // A parameter set as a file may hold it: a value the meter takes, one it only reads out
    // and one it does not have; then a window reads a value the meter does not have.
    const CMbRecordRef taken = CMbRecordRef::NewWithEvent();
    sMbWriteTestAccess::QueueWriteRegisters(*master, 1020, 1, taken.get(), 0, 0);
    const CMbRecordRef readOnly = CMbRecordRef::NewWithEvent();
    sMbWriteTestAccess::QueueWriteRegisters(*master, 10, 1, readOnly.get(), 0, 0);
    const CMbRecordRef missing = CMbRecordRef::NewWithEvent();
    sMbWriteTestAccess::QueueWriteRegisters(*master, 60000, 2, missing.get(), 0, 0);
    const CMbRecordRef read = CMbRecordRef::NewWithEvent();
    master->QueueReadRegister(60000, read.get(), 0, 0);
    // The dashboard samples meanwhile, until two passes more: the one with the refusals has
    // ended, and the next. A second of the test's clock every 50 ms keeps the clock that the
    // links' time-outs run on far from them.
    QList<double> shown;
    const long long requests = m_sim.Command("count").section(u' ', 1).toLongLong();
    QElapsedTimer second;
    second.start();
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (second.hasExpired(50)) {
                second.restart();
                Seconds(1);
                shown << m_meter->GetValue(SLOT_VK0);
            }
            return read->event->Wait(0) && m_sim.Command("count").section(u' ', 1).toLongLong() > requests + 40;
        },
        SLOW_WAIT_MS));
    watching = false;
    watcher.join();
    EXPECT_EQ(taken->result, MB_DONE_OK);
    EXPECT_EQ(readOnly->result, MB_DONE_FAILED);
    EXPECT_EQ(missing->result, MB_DONE_FAILED);
    EXPECT_EQ(read->result, MB_DONE_FAILED);
    EXPECT_FALSE(commError);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_SAMPLING);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, QList<double>(shown.size(), 10.0));
}

TEST_F(StoreSimTest, AFailedPassWhileTheMeterAnswersKeepsTheRegistrations)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    // A window registers a value the meter does not have: its block fails every pass while
    // the meter answers all the others.
    CModbusMaster* master = m_meter->GetMaster();
    CMbId missing;
    missing.Register(master, 60000, 2);
    ASSERT_TRUE(WaitUntil([master] { return master->IsCommError(); }, SLOW_WAIT_MS));
    Seconds(1);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_SAMPLING);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0), NO_VALUE);
    // The block goes: the next good pass brings the values back, without identifying the
    // meter again.
    missing.UnregisterAll();
    ASSERT_TRUE(WaitUntil([master] { return !master->IsCommError(); }, SLOW_WAIT_MS));
    Seconds(1);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_SAMPLING);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0), 10.0);
}

TEST_F(StoreSimTest, UninstalledVersionFallsBackWithAWarning)
{
    // Register 200 is unsigned: an uninitialised 0xFFFF is a version like any other.
    for (const int version : {999, 40000, 65535}) {
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 200 %1").arg(version)), "ok");
        m_boxes.texts.clear();
        Connect();
        ASSERT_TRUE(WaitSampling());
        QCoreApplication::processEvents();
        EXPECT_EQ(m_meter->GetVersionNumber(), version);
        ASSERT_TRUE(m_meter->GetUsmWerte());
        EXPECT_EQ(m_meter->GetUsmWerte()->versionNumber, 150);
        ASSERT_EQ(m_boxes.texts.size(), 1) << version;
        EXPECT_TRUE(m_boxes.texts[0].startsWith(QStringLiteral("M1: USM_%1.tvq fehlt in").arg(version)))
            << m_boxes.texts[0].toStdString();
        m_meter->Stop();
        m_meter.reset();
    }
}

TEST_F(StoreSimTest, AnotherDeviceOfTheMakerIsNotSampled)
{
    ASSERT_EQ(m_sim.Command("set 1 16 1003"), "ok");
    Connect();
    ASSERT_TRUE(WaitUntil([this] {
        Store().Poll();
        return LogHas("Das angeschlossene Gerät ist ein Vortaline");
    }));
    Seconds(1);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_IDENTIFY);
    EXPECT_TRUE(Store().IsNotAMeter());
    EXPECT_FALSE(m_meter->IsDataValid());
    // Replaced by a meter: identified at the next poll.
    ASSERT_EQ(m_sim.Command("set 1 16 1001"), "ok");
    ASSERT_TRUE(WaitSampling());
    EXPECT_TRUE(m_meter->IsDataValid());
}

TEST_F(StoreSimTest, SerialNumberStates)
{
    // A stored mismatch is forgotten at a restart: the number read is taken without a question.
    Connect(1234, SERIAL_MISMATCH);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    EXPECT_EQ(m_meter->GetSerialNumber(), 4711u);
    EXPECT_TRUE(m_prompts.isEmpty());
    m_meter->Stop();

    // Confirmed 1234, 4711 read: one question; refused, it is not asked again.
    Connect(1234, SERIAL_CONFIRMED);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    Seconds(1);
    Seconds(1);
    EXPECT_EQ(m_prompts, QList<std::uint32_t>{4711});
    EXPECT_EQ(m_samplesWhileAsking, 2);
    EXPECT_EQ(m_meter->GetSerialState(), SERIAL_MISMATCH);
    EXPECT_EQ(m_meter->GetSerialNumber(), 1234u);
    EXPECT_FALSE(m_meter->CanUseRefValues(nullptr));

    // The stored number read again: confirmed, with an information box.
    ASSERT_EQ(m_sim.Command("set 1 100 1234"), "ok");
    ASSERT_TRUE(WaitUntil([this] {
        Seconds(1);
        return m_meter->GetSerialState() == SERIAL_CONFIRMED;
    }));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "USM M1:\nDie Messwerknummer ist jetzt richtig");

    // Replaced: the new number is kept and the reference values are emptied.
    m_promptAnswer = SERIAL_ANSWER_REPLACED;
    ASSERT_EQ(m_sim.Command("set 1 100 4711"), "ok");
    ASSERT_TRUE(WaitUntil([this] {
        Seconds(1);
        return m_meter->GetSerialNumber() == 4711u;
    }));
    EXPECT_EQ(m_meter->GetSerialState(), SERIAL_CONFIRMED);
    EXPECT_EQ(m_prompts.size(), 2);
}

TEST_F(StoreSimTest, SerialQuestionClosedWithoutAnswerIsTheSafeChoice)
{
    CUSM::SetSerialNumberPrompt(nullptr);
    m_boxes.answer = IDCANCEL;
    Connect(1234, SERIAL_CONFIRMED);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    Seconds(1);
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_meter->GetSerialState(), SERIAL_MISMATCH);
    EXPECT_EQ(m_meter->GetSerialNumber(), 1234u);
}

TEST_F(StoreSimTest, FloatingPointChecks)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    auto setFloat = [this](int address, std::uint32_t bits) {
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(address).arg(bits & 0xFFFF)), "ok");
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(address + 1).arg(bits >> 16)), "ok");
    };
    auto fresh = [this] {
        // The registrations count as fresh again once the worker has read them after a change.
        const int count = m_sim.Command("count").mid(6).toInt();
        return WaitUntil([&] { return m_sim.Command("count").mid(6).toInt() > count + 40; });
    };

    // Weights summing to 1.02: one box, a log line every second, then the all-clear once.
    setFloat(2014, 0x3DF5C28F); // W0 = 0.12
    ASSERT_TRUE(fresh());
    ClearCommLogAndQueue();
    Seconds(1);
    Seconds(1);
    EXPECT_FALSE(m_meter->IsByteOrderOk());
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_EQ(m_boxes.texts[0], "Gleitkommazahl Bytereihenfolge ist falsch.\n USM M1\n  ");
    EXPECT_TRUE(CommLogTexts().join('|').contains("M1: wrong byte order in floating point number."))
        << CommLogTexts().join('|').toStdString();
    setFloat(2014, 0x3DCCCCCD); // W0 = 0.1
    ASSERT_TRUE(fresh());
    Seconds(1);
    Seconds(1);
    EXPECT_TRUE(m_meter->IsByteOrderOk());
    EXPECT_EQ(CommLogTexts().count("Gleitkommazahl Bytereihenfolge ist ok."), 1);

    // A value that is not a number reads as 0, with one box in the run.
    setFloat(2500, 0x7FC00000); // VK5 = NaN
    ASSERT_TRUE(fresh());
    Seconds(1);
    Seconds(1);
    EXPECT_EQ(m_meter->GetValue(SLOT_VK0 + 5), 0.0);
    ASSERT_EQ(m_boxes.texts.size(), 2);
    EXPECT_EQ(m_boxes.texts[1], "invalid floating point number read.\n USM M1 macro VK5");
}

TEST_F(StoreSimTest, OneTimeValuesAreReadOnceWithProgress)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    CProgress progress;
    Store().ReadStaticValues(progress.target.handle());
    EXPECT_TRUE(Store().Slot(SLOT_MATRIXVERSION).registered);
    ASSERT_TRUE(WaitUntil([this] { return Store().Registrations().IsUpdated(); }));
    Seconds(1);
    ASSERT_TRUE(WaitUntil([&] { return !progress.percents.isEmpty(); }));
    EXPECT_EQ(progress.percents, QList<std::intptr_t>{100});
    EXPECT_EQ(m_meter->GetValue(SLOT_MATRIXVERSION), 150.0);
    EXPECT_FALSE(Store().Slot(SLOT_MATRIXVERSION).registered);
    // Read on demand only: not registered now, and the single sample stays.
    const double pressure = m_meter->GetValue(SLOT_DRUCK);
    EXPECT_NE(pressure, NO_VALUE);
    Seconds(1);
    Seconds(2);
    EXPECT_EQ(m_meter->GetValue(SLOT_MATRIXVERSION), 150.0);
    EXPECT_EQ(m_meter->GetValue(SLOT_DRUCK), pressure);
}

TEST_F(StoreSimTest, AOneTimeReadThatALostLinkInterruptedGoesOnWhenTheMeterAnswersAgain)
{
    Connect(0, 0, true);
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    CProgress progress;
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(WaitUntil([this] { return m_meter->GetMaster()->IsCommError(); }));
    Store().ReadStaticValues(progress.target.handle());
    // The lost link sends the store back to the identification: nothing read yet.
    Seconds(1);
    EXPECT_EQ(Store().GetState(), CUsmValueStore::STATE_IDENTIFY);
    ASSERT_TRUE(WaitUntil([&] { return !progress.percents.isEmpty(); }));
    EXPECT_EQ(progress.percents.last(), 0);

    ASSERT_EQ(m_sim.Command("noreply off"), "ok");
    ASSERT_TRUE(WaitSampling());
    const qsizetype before = progress.percents.size();
    Seconds(1);
    ASSERT_TRUE(WaitUntil([&] { return progress.percents.size() > before; }));
    EXPECT_EQ(progress.percents.last(), 100);
    EXPECT_EQ(m_meter->GetValue(SLOT_MATRIXVERSION), 150.0);
    EXPECT_FALSE(Store().Slot(SLOT_MATRIXVERSION).registered);
}

QByteArray ReadHistory()
{
    QFile history(theApp.GetHistoryPath());
    return history.open(QIODevice::ReadOnly) ? history.readAll() : QByteArray();
}

TEST_F(StoreSimTest, WrittenTextReachesTheMeterAndTheHistory)
{
    Connect();
    ASSERT_TRUE(WaitSampling());
    Seconds(1);
    const Cusewert* cutOff = m_meter->GetValueDefinition(SLOT_VWUG);
    ASSERT_TRUE(cutOff);
    // Written by a user who may: the login is the history's first line.
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    const QByteArray login = ReadHistory();
    EXPECT_FALSE(WriteText(cutOff, m_meter.get(), "abc", &Store().Registrations(), true, false, nullptr));
    EXPECT_EQ(ReadHistory(), login);
    ASSERT_TRUE(WriteText(cutOff, m_meter.get(), "0,5", &Store().Registrations(), true, false, nullptr));
    // 0.5 as a float: low word 0x0000, high word 0x3F00.
    ASSERT_TRUE(WaitUntil([this] { return m_sim.Command("get 1 1007") == "value 16128"; }));
    EXPECT_EQ(m_sim.Command("get 1 1006"), "value 0");
    // The line follows the meter's answer.
    ASSERT_TRUE(WaitUntil([&] { return ReadHistory().size() > login.size(); }));
    theApp.SetUser(USER_LEVEL_MONITOR, {});

    const QString text = QString::fromUtf8(ReadHistory());
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("\xEF\xBB\xBFtime;usm;op;msg\n")));
    EXPECT_TRUE(text.contains(";M1;Xov Konfigurator;")) << text.toStdString();
    EXPECT_TRUE(text.contains("(VwUg): alter Wert: 0")) << text.toStdString();
    EXPECT_TRUE(text.contains(" neuer Wert: 0.5\n")) << text.toStdString();
}

} // namespace
