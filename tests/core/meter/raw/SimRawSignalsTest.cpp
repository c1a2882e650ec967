// The simulator's raw-signal records, read by the program's raw-signal reader: each path of
// a six-path unit delivers a whole record with a burst at its trigger, the paths and the
// two directions differ, a later read differs from an earlier one, and the path mask
// makes a three-path or an eight-path unit.
#include "support/MeterTestSupport.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/raw/RawHeader.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/Usm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kMaskRegister = 302;  // PfadFreigabe in the catalogue, four registers of text

struct sRead
{
    std::vector<std::uint8_t> record = std::vector<std::uint8_t>(RAW_RECORD_SIZE);
    std::array<float, RAW_SAMPLE_COUNT> up{}, down{};
    int count = 0;

    const std::uint8_t* Header() const { return record.data(); }
    float Trigger(int direction) const
    {
        return RawHeaderFloat(Header(), RawHeaderField::Trigger + direction * RAW_PAIR_FLOAT);
    }
};

class CRawWindow : public QObject
{
public:
    CRawWindow() : m_target(this) {}
    PostHandle Handle() const { return m_target.handle(); }
    std::vector<int> done;

protected:
    bool event(QEvent* e) override
    {
        if (CAppEvent::MessageOf(e) != WM_APP_RAWDATA_DONE)
            return QObject::event(e);
        done.push_back(static_cast<int>(static_cast<const CAppEvent*>(e)->wParam()));
        return true;
    }

private:
    CPostTarget m_target;
};

class SimRawSignalsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        CRawReader::SetRetryPauseMs(20);
        ASSERT_TRUE(m_sim.Start({"--map", QV_PROGRAM_DATA "/usm-sim-fixed.txt", "--catalogue",
                                 QV_SOURCE_DIR "/data/catalogue/USM_150.txt", "--tcp", "0"}));
        m_meter = std::make_unique<CUSM>("M1", 0, 0);
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter->ApplySettings(settings, false);
        m_meter->GetMaster()->SetTimeouts(PatientTimeouts()); // every reply arrives
        m_meter->GetMaster()->Start();
    }

    void TearDown() override
    {
        // A simulator that did not start leaves no meter: the binary's other tests still run.
        if (m_meter)
            m_meter->Stop();
        m_meter.reset();
        CRawReader::SetRetryPauseMs(200);
        MeterTest::TearDown();
    }

    sRead Read(int path)
    {
        sRead read;
        CRawWindow window;
        m_meter->CreateRawReader()->QueueRequest(path, read.record.data(), RAW_RECORD_SIZE, window.Handle(), path);
        EXPECT_TRUE(WaitUntil([&] { return !window.done.empty(); }, 20000));
        EXPECT_EQ(window.done, std::vector<int>{0}) << "path " << path;
        read.count = UnpackRawRecord(read.record.data(), read.up.data(), read.down.data());
        return read;
    }

    void SetMask(const char* mask)
    {
        for (int i = 0; i < 4; ++i) {
            const int word = static_cast<unsigned char>(mask[2 * i]) | static_cast<unsigned char>(mask[2 * i + 1]) << 8;
            m_sim.Command(QStringLiteral("set 1 %1 %2").arg(kMaskRegister + i).arg(word));
        }
    }

    CSimPeer m_sim;
    std::unique_ptr<CUSM> m_meter;
};

float PeakAround(const std::array<float, RAW_SAMPLE_COUNT>& s, int from, int to)
{
    float peak = 0;
    for (int k = std::max(from, 0); k < std::min(to, RAW_SAMPLE_COUNT); ++k)
        peak = std::max(peak, std::abs(s[static_cast<size_t>(k)]));
    return peak;
}

float HighestAround(const std::array<float, RAW_SAMPLE_COUNT>& s, int from, int to)
{
    return *std::max_element(s.begin() + std::max(from, 0), s.begin() + std::min(to, RAW_SAMPLE_COUNT));
}

TEST_F(SimRawSignalsTest, EveryPathOfASixPathUnitHasABurstAtItsTrigger)
{
    std::vector<float> triggers;
    for (int path = 0; path < 6; ++path) {
        const sRead r = Read(path);
        EXPECT_EQ(r.count, RAW_SAMPLE_COUNT);
        EXPECT_EQ(RawHeaderInt16(r.Header(), RawHeaderField::Pathno), path + 1);
        EXPECT_EQ(RawHeaderInt16(r.Header(), RawHeaderField::PathError), 0);
        for (int d = 0; d < 2; ++d) {
            const auto& s = d == 0 ? r.up : r.down;
            const float trigger = r.Trigger(d);
            ASSERT_GT(trigger, 200) << "path " << path;
            ASSERT_LT(trigger, RAW_SAMPLE_COUNT - 200) << "path " << path;
            const int at = static_cast<int>(trigger);
            // Quiet before the burst, strong in the periods after the trigger.
            EXPECT_LT(PeakAround(s, at - 150, at - 40), 120) << "path " << path << " direction " << d;
            EXPECT_GT(PeakAround(s, at, at + 40), 800) << "path " << path << " direction " << d;
            // The amplitude is the highest positive peak of the burst.
            EXPECT_NEAR(RawHeaderFloat(r.Header(), RawHeaderField::Amplitude + d * RAW_PAIR_FLOAT),
                        HighestAround(s, at, at + 200), 1.0f);
        }
        // The flow makes the downstream signal arrive earlier.
        EXPECT_LT(r.Trigger(1), r.Trigger(0)) << "path " << path;
        triggers.push_back(r.Trigger(0));
    }
    std::sort(triggers.begin(), triggers.end());
    EXPECT_EQ(std::adjacent_find(triggers.begin(), triggers.end()), triggers.end());

    // Read again a moment later, the same path's signal has moved on.
    const sRead first = Read(2);
    const sRead second = Read(2);
    EXPECT_NE(first.Trigger(0), second.Trigger(0));
    EXPECT_NE(first.up, second.up);
}

TEST_F(SimRawSignalsTest, ThePathMaskMakesAThreePathOrAnEightPathUnit)
{
    // Path 8 of the six-path unit is off: no burst, a path error.
    const sRead off = Read(7);
    EXPECT_EQ(RawHeaderInt16(off.Header(), RawHeaderField::PathError), 1);
    EXPECT_LT(PeakAround(off.up, 200, RAW_SAMPLE_COUNT), 120);

    SetMask("11111111");
    const sRead on = Read(7);
    EXPECT_EQ(RawHeaderInt16(on.Header(), RawHeaderField::PathError), 0);
    EXPECT_GT(PeakAround(on.up, 200, RAW_SAMPLE_COUNT), 800);
    const float eightPath = Read(1).Trigger(0);

    // The middle path of a three-path unit is its longest.
    SetMask("11100000");
    const float threePath = Read(1).Trigger(0);
    EXPECT_GT(threePath, eightPath + 150);
    EXPECT_GT(threePath, Read(0).Trigger(0) + 150);
}

} // namespace
