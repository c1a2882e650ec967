/*
 * Passes Modbus traffic between a master and a meter and damages the order or timing of one reply
 * when armed. A single thread in Run() polls a wake-up pipe, the listening socket and both ends of
 * every link. Requests are forwarded as read, while the meter's bytes are gathered until a reply
 * is whole, since a fault applies to complete replies. The links and held replies belong to that
 * thread while it runs; the test's thread shares the armed fault through a lock and reads two
 * atomics. Stop() ends the thread before it closes anything.
 */
#include "ReplyFaultProxy.h"

#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/ModbusLimits.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr long long NS_PER_MS = 1000000;
// A pseudo-terminal whose program has not opened it yet reports a hang-up at once: the
// proxy looks again after this long instead of spinning.
constexpr long long REST_NS = 5 * NS_PER_MS;
constexpr int READ_CHUNK = 1024;

// The monotonic clock does not jump when the system time is set, so due times stay valid.
long long ClockNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 * NS_PER_MS + t.tv_nsec;
}

// Writes every byte, waiting while the other end is full; false when it is gone.
bool WriteAll(int fd, const QByteArray& bytes, bool socket)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        const ssize_t n = socket ? send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL)
                                 : write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // A full buffer or an interrupted write leads here. The wait is at most one second for
        // each attempt, after which the rest of the bytes is given up.
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0)
            return false;
    }
    return true;
}

// The length of the first whole reply in bytes, 0 while it is not whole.
int WholeReply(const QByteArray& bytes, bool tcp)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const int n = static_cast<int>(bytes.size());
    // The length word sits at byte 4 and counts what follows it. The first comparison must come
    // first, as it keeps MbGetWord from reading past a header that has not fully arrived.
    if (tcp)
        return n >= MB_MBAP_SIZE && n >= MB_MBAP_SIZE + MbGetWord(b + 4) ? MB_MBAP_SIZE + MbGetWord(b + 4) : 0;
    // An RTU frame has no length field, so ever longer beginnings are tried and the shortest
    // complete one wins. A second reply in the same bytes is left for the next call.
    for (int length = 1; length <= n; ++length) {
        if (MbIsCompleteRtuReply(b, length))
            return length;
    }
    return 0;
}

// A pseudo-terminal pair's master side, its line raw from the start, and the device name.
int OpenRawPty(QString& device)
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    device = QString::fromLocal8Bit(ptsname(fd));
    // The line settings are reached through the slave side, which is opened just for that. Raw
    // mode keeps the terminal from echoing or translating bytes, which would spoil binary frames.
    const int slave = open(ptsname(fd), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave < 0 || tcgetattr(slave, &tio) != 0) {
        if (slave >= 0)
            close(slave);
        close(fd);
        return -1;
    }
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    close(slave);
    return fd;
}

} // namespace

CReplyFaultProxy::~CReplyFaultProxy()
{
    // The thread uses this object's members and a std::thread still joinable at destruction ends
    // the program, so it is joined here.
    Stop();
}

bool CReplyFaultProxy::StartTcp(int meterPort)
{
    m_meterPort = meterPort;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address has port 0, so the kernel picks a free one and getsockname reads it back. It is
    // known before the thread starts, so Port() is right as soon as this returns true.
    if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listen, 8) != 0
        || getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        Stop();
        return false;
    }
    m_port = ntohs(address.sin_port);
    return StartThread();
}

bool CReplyFaultProxy::StartRtu()
{
    m_rtu = true;
    sLink link;
    link.master = OpenRawPty(m_masterDevice);
    link.meter = OpenRawPty(m_meterDevice);
    // Stored before the check so that Stop() also closes the one side that did open when the other
    // failed.
    m_links.push_back(link);
    if (link.master < 0 || link.meter < 0) {
        Stop();
        return false;
    }
    return StartThread();
}

bool CReplyFaultProxy::StartThread()
{
    if (pipe2(m_wake, O_CLOEXEC) != 0) {
        Stop();
        return false;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Works after a start that failed halfway and when called twice: descriptors not open are -1 and
// the thread is joined only if it runs. The join comes first, because the links and held replies
// have no lock of their own.
void CReplyFaultProxy::Stop()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (sLink& link : m_links)
        CloseLink(link);
    m_links.clear();
    for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void CReplyFaultProxy::CloseLink(sLink& link)
{
    // A late reply goes to the connection it belongs to, never to a later one that takes
    // the same descriptor.
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [&](const sHeld& h) { return h.master == link.master; }),
                 m_held.end());
    // The link stays in the list with -1 as its mark, since callers still hold a reference to it.
    // Run() removes it at the start of its next pass.
    for (int* fd : {&link.master, &link.meter}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

// Arming again replaces a fault that has not struck yet and resets Done(). The delay counts for
// Late only.
void CReplyFaultProxy::Arm(EFault fault, int lateMs)
{
    std::lock_guard guard(m_lock);
    m_fault = fault;
    m_lateMs = lateMs;
    m_armed = true;
    m_done = false;
}

void CReplyFaultProxy::Accept()
{
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // Counted before the meter is reached, so a connection that is closed again because the meter
    // refused it counts as well.
    ++m_connections;
    const int meter = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(m_meterPort));
    if (meter < 0 || connect(meter, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        if (meter >= 0)
            close(meter);
        return;
    }
    const int one = 1;
    // Without this, small frames could be held back to be merged, which would blur the timing the
    // tests look at.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(meter, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sLink link;
    link.master = client;
    link.meter = meter;
    link.socket = true;
    m_links.push_back(link);
}

// The lock covers only the decision about the fault. The write happens after it is released, so a
// slow master cannot block Arm().
void CReplyFaultProxy::PassReply(sLink& link, const QByteArray& reply, long long now)
{
    QByteArray out = reply;
    {
        std::lock_guard guard(m_lock);
        // Previous stays armed while the link has no earlier reply. Armed before replies A and B,
        // it lets A pass unchanged and sends A again in front of B.
        if (m_armed && !(m_fault == EFault::Previous && link.lastReply.isEmpty())) {
            m_armed = false;
            switch (m_fault) {
            case EFault::Duplicate:
                out += reply;
                m_done = true;
                break;
            case EFault::Previous:
                out = link.lastReply + reply;
                m_done = true;
                break;
            case EFault::Late:
                // With lateMs 300 the reply falls due 300000000 ns from now. Clearing the output
                // means nothing goes out at this time; Run() sends it when due.
                m_held.push_back({link.master, link.socket, reply, now + m_lateMs * NS_PER_MS});
                out.clear();
                m_done = true;
                break;
            }
        }
    }
    link.lastReply = reply;
    if (!out.isEmpty())
        WriteAll(link.master, out, link.socket);
}

void CReplyFaultProxy::FromMeter(sLink& link, long long now)
{
    char bytes[READ_CHUNK];
    const ssize_t n = read(link.meter, bytes, sizeof bytes);
    if (n <= 0) {
        // End of file or a real error closes a TCP link for good. A pseudo-terminal reads the same
        // way while no program has it open, so it only rests for a while.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (link.socket)
                CloseLink(link);
            else
                link.restUntil = now + REST_NS;
        }
        return;
    }
    link.pending.append(bytes, n);
    // One read may bring several replies or a part of one. Whole ones are taken off the front and
    // the remainder waits in pending for the next read.
    while (const int length = WholeReply(link.pending, !m_rtu)) {
        const QByteArray reply = link.pending.left(length);
        link.pending.remove(0, length);
        PassReply(link, reply, now);
    }
    // What never becomes a reply is passed on as it is.
    if (link.pending.size() > MB_RECEIVE_BUFFER)
        WriteAll(link.master, std::exchange(link.pending, QByteArray()), link.socket);
}

void CReplyFaultProxy::Run()
{
    for (;;) {
        long long now = ClockNs();
        // Late replies whose time has come.
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            WriteAll(it->master, it->bytes, it->socket);
            it = m_held.erase(it);
        }
        // Closed links go before the poll list is built, as the list is matched to the links by
        // index further down.
        m_links.erase(std::remove_if(m_links.begin(), m_links.end(), [](const sLink& l) { return l.master < 0; }),
                      m_links.end());
        // Slot 0 is the pipe and slot 1 the listener; link i has slot 2 + 2i for the master and 3
        // + 2i for the meter. Over RTU the listener is -1, which poll skips.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        long long next = LLONG_MAX;
        for (const sLink& link : m_links) {
            const bool resting = link.restUntil > now;
            // A resting link is given as -1 too, since its standing hang-up would otherwise end
            // every poll at once.
            fds.push_back({resting ? -1 : link.master, POLLIN, 0});
            fds.push_back({resting ? -1 : link.meter, POLLIN, 0});
            if (resting)
                next = std::min(next, link.restUntil);
        }
        for (const sHeld& held : m_held)
            next = std::min(next, held.due);
        // Rounded up so that the poll does not end just before the due time: 4.5 ms left gives 4 +
        // 1 = 5. With nothing due, -1 waits without limit.
        const int timeout = next == LLONG_MAX ? -1 : static_cast<int>(std::max(0LL, next - now) / NS_PER_MS + 1);
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents & POLLIN)
            Accept();
        now = ClockNs();
        // Accept() may have added a link that was not polled. With one link before, the list has 4
        // entries, so the new link at index 1 needs slot 4 and is left for the next pass.
        for (std::size_t i = 0; i < m_links.size() && 2 + 2 * i < fds.size(); ++i) {
            sLink& link = m_links[i];
            const short toMeter = fds[2 + 2 * i].revents;
            const short fromMeter = fds[3 + 2 * i].revents;
            // Input is looked at before a hang-up, so bytes sent just before the other side closed
            // are still passed on.
            if (toMeter & POLLIN) {
                char bytes[READ_CHUNK];
                const ssize_t n = read(link.master, bytes, sizeof bytes);
                if (n > 0)
                    WriteAll(link.meter, QByteArray(bytes, n), link.socket);
                else if (link.socket && (n == 0 || (errno != EAGAIN && errno != EINTR)))
                    CloseLink(link);
            } else if (toMeter & (POLLHUP | POLLERR)) {
                if (link.socket)
                    CloseLink(link);
                else
                    link.restUntil = now + REST_NS;
            }
            // Closing the link for the master's sake closed the meter's descriptor as well, so its
            // event must not be acted on.
            if (link.master < 0)
                continue;
            if (fromMeter & POLLIN)
                FromMeter(link, now);
            else if (fromMeter & (POLLHUP | POLLERR)) {
                if (link.socket)
                    CloseLink(link);
                else
                    link.restUntil = now + REST_NS;
            }
        }
    }
}
