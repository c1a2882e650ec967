#include "WireRelay.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr long long NS_PER_SECOND = 1000000000LL;
// While no program has an end of the line open, its terminal reports a hang-up at once,
// and a terminal whose program does not read takes no more: the relay looks again after
// this long instead of spinning.
constexpr long long RETRY_NS = 1000000;
constexpr std::size_t CHUNK = 512;

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * NS_PER_SECOND + t.tv_nsec;
}

timespec Span(long long ns)
{
    return {static_cast<time_t>(ns / NS_PER_SECOND), static_cast<long>(ns % NS_PER_SECOND)};
}

// One direction of the line: the bytes on their way and when each arrives.
struct sDirection
{
    struct sByte
    {
        std::uint8_t value;
        long long due;
    };
    int from = -1;
    int to = -1;
    std::deque<sByte> held;
    long long lineFree = 0; // when the last byte sent has left the line
    long long closedUntil = 0; // the reading end has no program: look again then
    long long retryAt = 0;     // the writing end was full: write again then

    void Take(const std::uint8_t* bytes, std::size_t n, long long now, long long charNs)
    {
        for (std::size_t i = 0; i < n; ++i) {
            lineFree = std::max(now, lineFree) + charNs;
            held.push_back({bytes[i], lineFree});
        }
    }

    // Writes what has arrived by now; true when a byte left the line. What the other end's
    // terminal cannot take now waits a little; what no program is there to take is lost,
    // as on a wire.
    bool Deliver(long long now)
    {
        if (retryAt > now)
            return false;
        std::uint8_t out[CHUNK];
        std::size_t n = 0;
        while (n < CHUNK && n < held.size() && held[n].due <= now) {
            out[n] = held[n].value;
            ++n;
        }
        if (n == 0)
            return false;
        const ssize_t written = write(to, out, n);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            retryAt = now + RETRY_NS;
            return false;
        }
        held.erase(held.begin(), held.begin() + (written > 0 ? written : static_cast<ssize_t>(n)));
        return true;
    }

    // When the relay must look at this direction again; -1 for never.
    long long Next() const
    {
        long long next = held.empty() ? -1 : std::max(held.front().due, retryAt);
        if (closedUntil > 0)
            next = next < 0 ? closedUntil : std::min(next, closedUntil);
        return next;
    }
};

} // namespace

CWireRelay::CWireRelay(int baud, int bitsPerChar) : m_charNs(NS_PER_SECOND * bitsPerChar / baud) {}

CWireRelay::~CWireRelay()
{
    Stop();
}

bool CWireRelay::Start()
{
    for (int i = 0; i < 2; ++i) {
        const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
            if (fd >= 0)
                close(fd);
            Stop();
            return false;
        }
        m_masters[i] = fd;
        m_names[i] = QString::fromLocal8Bit(ptsname(fd));
        // A raw line from the start: a byte that comes before a program set its port up
        // is neither echoed back nor taken as a line ending.
        const int slave = open(ptsname(fd), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        if (slave < 0 || tcgetattr(slave, &tio) != 0) {
            if (slave >= 0)
                close(slave);
            Stop();
            return false;
        }
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
        close(slave);
    }
    if (pipe2(m_wake, O_CLOEXEC) != 0) {
        Stop();
        return false;
    }
    m_thread = std::thread([this] { Forward(); });
    return true;
}

void CWireRelay::Stop()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (int* fd : {&m_masters[0], &m_masters[1], &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

bool CWireRelay::WaitQuiet(int quietMs, int timeoutMs) const
{
    const long long quietNs = quietMs * 1000000LL;
    const long long deadline = NowNs() + timeoutMs * 1000000LL;
    for (;;) {
        const long long now = NowNs();
        if (now - m_lastByteNs.load() >= quietNs)
            return true;
        if (now > deadline)
            return false;
        const timespec pause = Span(quietNs / 4);
        nanosleep(&pause, nullptr);
    }
}

void CWireRelay::Forward()
{
    // Wake-ups to the microsecond: a character at 57,600 baud takes 174 µs. On a busy
    // machine an ordinary thread can be held off for milliseconds, which a receiver takes for
    // the end of a frame; a real-time priority, where the system grants it, keeps the line's
    // timing.
    prctl(PR_SET_TIMERSLACK, 1UL);
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    sDirection directions[2];
    directions[0].from = directions[1].to = m_masters[0];
    directions[0].to = directions[1].from = m_masters[1];
    for (;;) {
        long long now = NowNs();
        long long next = -1;
        pollfd fds[3] = {{m_wake[0], POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        for (int i = 0; i < 2; ++i) {
            sDirection& d = directions[i];
            if (d.Deliver(now) || !d.held.empty())
                m_lastByteNs = now;
            if (d.closedUntil <= now) {
                d.closedUntil = 0;
                fds[i + 1].fd = d.from;
            }
            const long long at = d.Next();
            if (at >= 0)
                next = next < 0 ? at : std::min(next, at);
        }
        const timespec wait = Span(std::max(0LL, next - now));
        if (ppoll(fds, 3, next < 0 ? nullptr : &wait, nullptr) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        now = NowNs();
        for (int i = 0; i < 2; ++i) {
            sDirection& d = directions[i];
            if (fds[i + 1].revents == 0)
                continue;
            std::uint8_t bytes[CHUNK];
            const ssize_t n = read(d.from, bytes, sizeof bytes);
            if (n > 0) {
                d.Take(bytes, static_cast<std::size_t>(n), now, m_charNs);
                m_lastByteNs = now;
            }
            else if (n == 0 || (errno != EAGAIN && errno != EINTR) || (fds[i + 1].revents & (POLLHUP | POLLERR)))
                d.closedUntil = now + RETRY_NS;
        }
    }
}
