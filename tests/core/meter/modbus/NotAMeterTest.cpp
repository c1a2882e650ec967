// Something else than a meter at the meter's address: a web server, a gateway's wrong port,
// a source of endless bytes. Every connection fails, however it fails; the master must not
// connect over and over as fast as the peer lets it, nor burn a core, and must show a
// communication error.
#include "core/meter/modbus/MbId.h"
#include "ModbusTestSupport.h"
#include "NotAMeterPeer.h"
#include "support/TimeBound.h"

#include <QElapsedTimer>
#include <ctime>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using EMode = CNotAMeterPeer::EMode;

// How long the connections are counted; a link that is down is opened again at most about
// ten times a second.
constexpr int COUNT_MS = 2000;
constexpr int MOST_CONNECTIONS = 20;
// The process's time on all cores over the count: one core kept busy takes the whole count.
constexpr int MOST_CPU_MS = COUNT_MS / 4;

struct sPeerCase
{
    const char* name;
    EMode mode;
    QByteArray bytes;
};

void PrintTo(const sPeerCase& c, std::ostream* out)
{
    *out << c.name;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class NotAMeterTest : public ::testing::TestWithParam<sPeerCase>
{
protected:
    void SetUp() override { ClearCommLogAndQueue(); }
    void TearDown() override
    {
        m_master.Stop();
        m_peer.Stop();
        ClearCommLogAndQueue();
    }

    CNotAMeterPeer m_peer;
    CModbusMaster m_master;
};

TEST_P(NotAMeterTest, IsConnectedAtMostAboutTenTimesASecondAndShowsACommunicationError)
{
    const sPeerCase& c = GetParam();
    ASSERT_TRUE(m_peer.Start(c.mode, c.bytes));
    m_master.SetSettings(TcpSettings(QStringLiteral("notameter"), m_peer.Port()));
    CMbId set;
    set.Register(&m_master, 1000, 10);
    ASSERT_TRUE(m_master.Start());
    ASSERT_TRUE(WaitUntil([&] { return m_peer.Connections() >= 1; }));

    const int before = m_peer.Connections();
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer window;
    window.start();
    ASSERT_TRUE(WaitUntil([&] { return window.elapsed() >= COUNT_MS; }));
    const double seconds = static_cast<double>(window.elapsed()) / 1000.0;
    const int made = m_peer.Connections() - before;
    const double cpuMs = (ProcessCpuSeconds() - cpuBefore) * 1000.0;
    // A machine that held the test back for longer than the window allows as many more.
    EXPECT_LE(made, MOST_CONNECTIONS * seconds * 1000.0 / COUNT_MS) << made << " connections in " << seconds << " s";
    EXPECT_LE(cpuMs, TimeBoundMs(MOST_CPU_MS)) << cpuMs << " ms on the processor in " << seconds << " s";
    EXPECT_TRUE(m_master.IsCommError());
    EXPECT_FALSE(m_master.IsDataValid());
    // It keeps trying.
    ASSERT_TRUE(WaitUntil([&] { return m_peer.Connections() > before + made; }));
}

const QByteArray HTTP_REFUSAL = QByteArrayLiteral("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                                                  "Connection: close\r\n\r\n");

INSTANTIATE_TEST_SUITE_P(
    Peers, NotAMeterTest,
    ::testing::Values(
        // A header whose length field is beyond the receive buffer.
        sPeerCase{"length_beyond_the_buffer", EMode::AnswerAndClose, QByteArray::fromHex("0100 0000 ffff 0103")},
        sPeerCase{"http_bad_request", EMode::AnswerAndClose, HTTP_REFUSAL},
        sPeerCase{"closed_at_once", EMode::AnswerAndClose, QByteArray()},
        sPeerCase{"stream_of_text", EMode::Stream, HTTP_REFUSAL.repeated(64)},
        sPeerCase{"stream_of_zeros", EMode::Stream, QByteArray(4096, '\0')}),
    [](const ::testing::TestParamInfo<sPeerCase>& info) { return std::string(info.param.name); });

} // namespace
