#include "core/meter/modbus/MbTcpLink.h"
#include "core/meter/modbus/HostLookup.h"
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"

#include <QStringList>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int PROBE_PENDING_PAUSE_MS = 50;
// Replies to earlier requests dropped in front of one reply. A duplicate or a late reply
// comes now and then; more in a row come from a peer that does not speak Modbus (a stream
// of zeros looks like empty replies), and would keep the worker reading until the time-out.
constexpr int MOST_STALE_REPLIES = 16;

// The C library's English text, which strerror would give in the desktop's language: the
// communication log reads the same wherever it is written.
QString ErrorText(int error)
{
    return GetErrorText(error);
}

QString ByteList(const std::uint8_t* bytes, int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QString::number(bytes[i]);
    return parts.join(QLatin1Char(' '));
}

} // namespace

void CMbTcpLink::Close(bool)
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

void CMbTcpLink::Fail(const QString& text)
{
    m_context.log(text);
    m_context.requestReopen();
}

bool CMbTcpLink::Open(const sMbLinkTarget& target)
{
    const QString& address = target.address;
    const int port = target.tcpPort;
    Close();
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        m_context.log(Sprintf(u"Create Socket: %s", ErrorText(errno)));
        return false;
    }
    m_socket = s;
    if (address.isEmpty()) {
        m_context.log(QStringLiteral("IP-Address missing"));
        Close();
        return false;
    }
    bool ascii = true;
    for (QChar c : address)
        ascii = ascii && c.unicode() > 32 && c.unicode() < 127;
    if (!ascii) {
        m_context.log(Sprintf(u"Can't convert %s to ASCII", address));
        Close();
        return false;
    }
    const QByteArray host = address.toLatin1();
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.constData(), &peer.sin_addr) != 1) {
        const EHostLookup lookup = LookUpHost(host, *m_context.stop, &peer.sin_addr);
        if (lookup != EHostLookup::Found) {
            if (lookup == EHostLookup::NotFound)
                m_context.log(Sprintf(u"Invalid IP-Address %s", address));
            Close();
            return false;
        }
    }
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS) {
            m_context.log(Sprintf(u"Socket connect: %s", ErrorText(errno)));
            Close();
            return false;
        }
        // No time limit of our own: the system's connect time-out or the stop request ends it.
        const int ready = m_context.stop->WaitFd(s, POLLOUT, -1);
        if (ready < 0) {
            Close();
            return false;
        }
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) {
            m_context.log(Sprintf(u"Socket connect: %s", ErrorText(error)));
            Close();
            return false;
        }
    }
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_context.log(Sprintf(u"Socket connected to %s port %d", address, port));
    return true;
}

bool CMbTcpLink::Send(std::uint8_t* frame, int length, std::uint8_t trace)
{
    std::uint8_t packet[MB_MBAP_SIZE + MB_FRAME_BUFFER];
    m_sentTransaction = MbTransactionId(++m_sequence, trace);
    MbBuildMbapHeader(packet, m_sentTransaction, length);
    std::memcpy(packet + MB_MBAP_SIZE, frame, static_cast<size_t>(length));
    const int total = length + MB_MBAP_SIZE;
    if (trace != 0)
        m_context.log(QStringLiteral("send: ") + ByteList(packet, std::min(total, 18)) + QLatin1Char('\n'));
    const std::int64_t deadline = MbNowMs() + m_context.timeouts().tcpSendReceive;
    int sent = 0;
    while (sent < total) {
        const ssize_t n = send(m_socket, packet + sent, static_cast<size_t>(total - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Fail(Sprintf(u"Send : %s", ErrorText(errno)));
            return false;
        }
        const int left = static_cast<int>(deadline - MbNowMs());
        if (left <= 0 || m_context.stop->WaitFd(m_socket, POLLOUT, left) <= 0)
            break;
    }
    if (sent < total) {
        Fail(Sprintf(u"Send failed nbytes=%d buflen+6=%d", sent, total));
        return false;
    }
    return true;
}

CMbTcpLink::ERecv CMbTcpLink::ReceiveAll(std::uint8_t* buffer, int want, int* got, int* error, bool waitFirst,
                                         std::int64_t deadline)
{
    *got = 0;
    bool wait = waitFirst;
    while (*got < want) {
        if (wait) {
            const int left = static_cast<int>(deadline - MbNowMs());
            if (left <= 0)
                return ERecv::TimedOut;
            const int ready = m_context.stop->WaitFd(m_socket, POLLIN, left);
            if (ready < 0)
                return ERecv::Stopped;
            if (ready == 0)
                return ERecv::TimedOut;
        }
        wait = true;
        const ssize_t n = recv(m_socket, buffer + *got, static_cast<size_t>(want - *got), 0);
        if (n > 0) {
            *got += static_cast<int>(n);
            continue;
        }
        if (n == 0)
            return ERecv::Closed;
        if (errno != EAGAIN && errno != EINTR) {
            *error = errno;
            return ERecv::Error;
        }
    }
    return ERecv::Complete;
}

bool CMbTcpLink::ReceiveBody(std::uint8_t* buffer, int length, std::int64_t deadline)
{
    int got = 0, error = 0;
    switch (ReceiveAll(buffer, length, &got, &error, false, deadline)) {
    case ERecv::Complete: return true;
    case ERecv::Stopped: m_context.requestReopen(); return false;
    case ERecv::Closed: Fail(QStringLiteral("Receive: Connection closed gracefully")); return false;
    case ERecv::Error: Fail(Sprintf(u"Receive: %s", ErrorText(error))); return false;
    case ERecv::TimedOut:
        // The rest of the frame may still come and would be taken for the next reply.
        Fail(got == 0 ? Sprintf(u"Receive: %s", ErrorText(ETIMEDOUT))
                      : Sprintf(u"Receive Data failed nbytes=%d len=%d", got, length));
        return false;
    }
    return false;
}

bool CMbTcpLink::Receive(std::uint8_t* buffer, int size, int* length, int)
{
    // One wait for the header, however many stale replies come before it.
    const std::int64_t deadline = MbNowMs() + m_context.timeouts().tcpSendReceive;
    std::uint8_t header[MB_MBAP_SIZE];
    int expected = 0;
    for (int stale = 0;; ++stale) {
        int got = 0, error = 0;
        switch (ReceiveAll(header, MB_MBAP_SIZE, &got, &error, true, deadline)) {
        case ERecv::Complete: break;
        case ERecv::Stopped: m_context.requestReopen(); return false;
        case ERecv::Closed: Fail(QStringLiteral("Receive Header: Connection closed gracefully")); return false;
        case ERecv::Error: Fail(Sprintf(u"Receive Header: %s", ErrorText(error))); return false;
        case ERecv::TimedOut:
            Fail(got == 0 ? Sprintf(u"Receive Header: %s", ErrorText(ETIMEDOUT))
                          : Sprintf(u"Receive Header failed nbytes=%d", got));
            return false;
        }
        if (header[1] != 0)
            m_context.log(QStringLiteral("receive-msg-hdr: ") + ByteList(header, MB_MBAP_SIZE) + QLatin1Char('\n'));
        expected = MbParseMbapHeader(header, m_sentTransaction, size);
        if (expected != MB_MBAP_STALE)
            break;
        if (stale == MOST_STALE_REPLIES) {
            Fail(Sprintf(u"Receive Header: %d replies to earlier requests, stream out of step", stale));
            return false;
        }
        // A reply to an earlier request (sent twice, or late after its time-out): it is
        // read whole and dropped, so that it never passes for the reply to this one.
        m_context.log(Sprintf(u"Receive Header: transaction %d is not %d, reply dropped", MbGetWord(header),
                              m_sentTransaction));
        if (!ReceiveBody(buffer, MbGetWord(header + 4), deadline))
            return false;
    }
    if (expected == MB_MBAP_FOREIGN) {
        // Not Modbus: the stream is out of step.
        Fail(Sprintf(u"Receive Header: transaction %d protocol %d unexpected",
                     MbGetWord(header), MbGetWord(header + 2)));
        return false;
    }
    if (expected == MB_MBAP_OVERFLOW) {
        Fail(Sprintf(u"Receive Buffer Overflow len=%d", MbGetWord(header + 4)));
        return false;
    }
    if (!ReceiveBody(buffer, expected, MbNowMs() + m_context.timeouts().tcpSendReceive))
        return false;
    if (header[1] != 0)
        m_context.log(QStringLiteral("receive-msg-data: ") + ByteList(buffer, std::min(expected, 16)) + QLatin1Char('\n'));
    *length = expected;
    // While the link probe is pending the meter may still be busy with the connect.
    if (!m_context.answersAtOnce())
        m_context.stop->Sleep(PROBE_PENDING_PAUSE_MS);
    return true;
}
