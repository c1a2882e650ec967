// The serial line of the RTU benchmarks: bytes pass both ways intact and in order, and no
// byte arrives before the line could have carried it at its baud rate.
#include "WireRelay.h"

#include <QElapsedTimer>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BAUD = 9600; // 1.04 ms a character
constexpr int BYTES = 96;  // 100 ms on the line
constexpr int WAIT_MS = 20000;

// Reads n bytes, noting when each arrived (ms after start); fewer when the wait runs out.
std::vector<std::uint8_t> ReadBytes(int fd, int n, const QElapsedTimer& start, std::vector<double>& arrivals)
{
    std::vector<std::uint8_t> bytes;
    QElapsedTimer waited;
    waited.start();
    while (static_cast<int>(bytes.size()) < n && waited.elapsed() < WAIT_MS) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        std::uint8_t chunk[BYTES];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        for (ssize_t i = 0; i < got; ++i) {
            bytes.push_back(chunk[i]);
            arrivals.push_back(static_cast<double>(start.nsecsElapsed()) / 1e6);
        }
    }
    return bytes;
}

TEST(WireRelay, BytesPassBothWaysNoSoonerThanTheLineCarriesThem)
{
    CWireRelay relay(BAUD);
    ASSERT_TRUE(relay.Start());
    EXPECT_NEAR(relay.CharMs(), 10.0 * 1000 / BAUD, 1e-6);
    const int first = open(relay.First().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int second = open(relay.Second().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    for (const auto& [from, to] : {std::pair{first, second}, {second, first}}) {
        std::vector<std::uint8_t> sent(BYTES);
        for (int i = 0; i < BYTES; ++i)
            sent[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + from);
        QElapsedTimer start;
        start.start();
        ASSERT_EQ(write(from, sent.data(), sent.size()), BYTES);
        std::vector<double> arrivals;
        EXPECT_EQ(ReadBytes(to, BYTES, start, arrivals), sent);
        ASSERT_EQ(arrivals.size(), sent.size());
        // Byte i has left the line after i + 1 characters at the earliest.
        for (int i = 0; i < BYTES; i += 8)
            EXPECT_GE(arrivals[static_cast<std::size_t>(i)], (i + 1) * relay.CharMs() - 0.05) << "byte " << i;
        EXPECT_GE(arrivals.back(), BYTES * relay.CharMs() - 0.05);
    }
    close(first);
    close(second);
}

TEST(WireRelay, AnEndClosedAndOpenedAgainStillCarries)
{
    // The benchmarks hand the port from our master to libmodbus and back.
    CWireRelay relay(57600);
    ASSERT_TRUE(relay.Start());
    const int first = open(relay.First().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    for (int turn = 0; turn < 3; ++turn) {
        const int second = open(relay.Second().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(second, 0);
        const std::uint8_t byte = static_cast<std::uint8_t>(0x40 + turn);
        ASSERT_EQ(write(second, &byte, 1), 1);
        QElapsedTimer start;
        start.start();
        std::vector<double> arrivals;
        EXPECT_EQ(ReadBytes(first, 1, start, arrivals), std::vector<std::uint8_t>{byte}) << "turn " << turn;
        close(second);
    }
    close(first);
}

} // namespace
