/*
 * Builds waits that another thread can end, by polling eventfd descriptors beside the awaited one.
 * Set makes a descriptor readable; the stop event is not read back here and so stays readable,
 * while Consume clears a wake-up.
 */
#include "core/meter/modbus/StopEvent.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

std::int64_t MbNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

CStopEvent::CStopEvent() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CStopEvent::~CStopEvent()
{
    if (m_fd >= 0)
        close(m_fd);
}

void CStopEvent::Set()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
}

bool CStopEvent::Sleep(int ms)
{
    pollfd p[2] = {{m_fd, POLLIN, 0}, {m_newLink.fd(), POLLIN, 0}};
    // Only a full time-out gives true; a poll that fails or is interrupted by a signal gives false
    // too.
    return poll(p, 2, ms) == 0;
}

CWakeEvent::CWakeEvent() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CWakeEvent::~CWakeEvent()
{
    if (m_fd >= 0)
        close(m_fd);
}

void CWakeEvent::Set()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
}

void CWakeEvent::Consume()
{
    std::uint64_t count = 0;
    // The read sets the counter to 0, so one Consume takes several Sets; with none pending it
    // returns without blocking.
    [[maybe_unused]] const ssize_t n = read(m_fd, &count, sizeof count);
}

int CStopEvent::WaitFd(int fd, short events, int ms)
{
    pollfd p[3] = {{fd, events, 0}, {m_fd, POLLIN, 0}, {m_newLink.fd(), POLLIN, 0}};
    int n;
    do
        n = poll(p, 3, ms);
    while (n < 0 && errno == EINTR);
    // Stop and new link are tested first, so they win over a ready fd.
    if (n < 0 || (p[1].revents & POLLIN) || (p[2].revents & POLLIN))
        return -1;
    return n == 0 ? 0 : 1;
}
