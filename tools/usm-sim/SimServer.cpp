/*
 * Moves Modbus requests from TCP sockets and a serial line to the slave and sends its answers
 * back. TCP input is cut into frames by the length in the header, serial input by a length worked
 * out from the function code, with a timer that discards what stays incomplete. Both paths then
 * call m_slave.Process, put the slave's faults on the answer and send it at once or after
 * ReplyWaitMs. Requests with a damaged CRC, for another protocol or under the no-reply fault end
 * before Process, so they change nothing in the slave.
 */
#include "SimServer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int RTU_RETRY_MS = 500; // how often a line without peer is looked at

std::uint16_t Crc16(const QByteArray& bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        // Without the cast a signed char from 0x80 up would be sign-extended and spoil the high
        // byte of the CRC.
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// The length of an RTU request frame from its first bytes, 0 while that is not known, or
// -1 for a function this slave does not know.
int RtuRequestLength(const QByteArray& b)
{
    if (b.size() < 2)
        return 0;
    switch (static_cast<std::uint8_t>(b[1])) {
    case 3:
    case 6: return 8;
    // Seven bytes up to and including the byte count, the data and two CRC bytes: writing two
    // registers gives 9 + 4 = 13.
    case 16: return b.size() < 7 ? 0 : 9 + static_cast<std::uint8_t>(b[6]);
    // Unit, function, byte count and CRC make 5; one sub-request of 7 bytes gives 12.
    case 20: return b.size() < 3 ? 0 : 5 + static_cast<std::uint8_t>(b[2]);
    default: return -1;
    }
}

// A rate that is not listed becomes 9600 without an error, so a new rate needs its own case here.
speed_t Speed(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

} // namespace

CSimServer::CSimServer(CSimSlave& slave, QObject* parent) : QObject(parent), m_slave(slave)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CSimServer::OnNewConnection);
}

CSimServer::~CSimServer()
{
    if (m_rtuFd >= 0)
        close(m_rtuFd);
}

int CSimServer::ListenTcp(int port)
{
    if (!m_server.listen(m_address, static_cast<quint16>(port)))
        return -1;
    // With port 0 the system picks the port, so the bound one is asked for. CloseTcp leaves m_port
    // as it is, and Port() still gives the last one.
    m_port = m_server.serverPort();
    return m_port;
}

void CSimServer::CloseTcp()
{
    m_server.close();
    // Finds the sockets only because OnNewConnection made them children of this object.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        socket->abort();
        socket->deleteLater();
    }
}

void CSimServer::DropClients()
{
    // An orderly close, as a meter does when it ends a connection: FIN first, and what the
    // client still sends is read and dropped, so the kernel has no cause to reset.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        socket->setProperty("dropped", true);
        // Shuts the sending side beneath Qt, so the socket object stays open for reading and goes
        // away once the client disconnects.
        shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    }
}

void CSimServer::OnNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket would otherwise belong to m_server, where CloseTcp and DropClients do not
        // look.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnTcpData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Expects the unit id as the first byte. Both transports call it before they add the length or the
// CRC, so those match the altered reply and the fault shows only in the unit or the extra bytes.
QByteArray CSimServer::ApplyReplyFaults(QByteArray reply) const
{
    if (m_slave.faults.wrongUnit)
        reply[0] = static_cast<char>(reply[0] + 1);
    if (m_slave.faults.trailing)
        reply.append("\x55\xAA", 2);
    return reply;
}

void CSimServer::OnTcpData(QTcpSocket* socket)
{
    if (socket->property("dropped").toBool()) {
        socket->readAll();
        return;
    }
    // Several requests may arrive together, or one in pieces. Seven bytes are the six counted by
    // no length field plus the unit id.
    while (socket->bytesAvailable() >= 7) {
        // Peeking leaves the header in the socket, so an incomplete frame can be parsed afresh
        // when more arrives.
        const QByteArray header = socket->peek(6);
        const int length = (static_cast<std::uint8_t>(header[4]) << 8) | static_cast<std::uint8_t>(header[5]);
        // The length counts the unit id and the PDU: at least a function code, at most 253 bytes
        // of PDU.
        if (length < 2 || length > 254) {
            socket->abort(); // not Modbus TCP
            return;
        }
        if (socket->bytesAvailable() < 6 + length)
            return;
        const QByteArray adu = socket->read(6 + length);
        // Another protocol's frame on our port: a Modbus server drops it unanswered.
        const bool modbus = header[2] == 0 && header[3] == 0;
        if (m_slave.faults.noReply || !modbus)
            continue;
        const int unit = static_cast<std::uint8_t>(adu[6]);
        const QByteArray pdu = adu.mid(7);
        // A gateway answers for a unit behind it that does not respond.
        QByteArray answer;
        if (m_slave.Serves(unit)) {
            answer = m_slave.Process(unit, pdu);
        } else {
            answer.append(static_cast<char>(pdu.isEmpty() ? 0x80 : (pdu[0] | 0x80)));
            answer.append(static_cast<char>(0x0B));
        }
        const QByteArray reply = ApplyReplyFaults(adu.mid(6, 1) + answer);
        // The transaction and protocol ids go back unchanged, so the client can match the reply to
        // its request.
        QByteArray frame = adu.left(4);
        frame.append(static_cast<char>((reply.size() >> 8) & 0xFF));
        frame.append(static_cast<char>(reply.size() & 0xFF));
        frame += reply;
        // Cut after the length was written, so the header promises more than arrives: of 11 bytes
        // 5 are sent.
        if (m_slave.faults.partial)
            frame.truncate(frame.size() / 2);
        Deliver(QPointer<QTcpSocket>(socket), frame);
    }
}

void CSimServer::Deliver(const QPointer<QTcpSocket>& socket, const QByteArray& bytes)
{
    // The socket may be deleted during the wait; the QPointer is then null and the reply is
    // dropped.
    auto send = [socket, bytes] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(bytes);
            socket->flush();
        }
    };
    if (const int wait = m_slave.ReplyWaitMs(); wait > 0)
        QTimer::singleShot(wait, Qt::PreciseTimer, this, send);
    else
        send();
}

bool CSimServer::OpenRtu(const QString& device, int baud)
{
    // Non-blocking, so the read loop in OnRtuData ends when the line is drained instead of
    // stalling the event loop; O_NOCTTY keeps the line from becoming the controlling terminal.
    const int fd = open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio {};
    if (fd < 0 || tcgetattr(fd, &tio) != 0) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    // Frames are binary: echo, line editing and newline translation would corrupt them. tcgetattr
    // above has already refused a device that is not a terminal.
    cfmakeraw(&tio);
    cfsetispeed(&tio, Speed(baud));
    cfsetospeed(&tio, Speed(baud));
    tio.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &tio);
    m_rtuFd = fd;
    m_rtuNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_rtuNotifier, &QSocketNotifier::activated, this, &CSimServer::OnRtuData);
    // A frame that stays incomplete for this long is noise: start over.
    m_rtuGap = new QTimer(this);
    m_rtuGap->setSingleShot(true);
    m_rtuGap->setInterval(100);
    connect(m_rtuGap, &QTimer::timeout, this, [this] { m_rtuBuffer.clear(); });
    return true;
}

void CSimServer::OnRtuData()
{
    char chunk[512];
    ssize_t n;
    while ((n = read(m_rtuFd, chunk, sizeof chunk)) > 0)
        m_rtuBuffer.append(chunk, static_cast<int>(n));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        // The other end of the line is gone (a pseudo-terminal's peer ended): look again
        // later instead of being woken for it over and over.
        m_rtuNotifier->setEnabled(false);
        QTimer::singleShot(RTU_RETRY_MS, this, [this] { m_rtuNotifier->setEnabled(true); });
    }
    while (true) {
        const int length = RtuRequestLength(m_rtuBuffer);
        if (length < 0) {
            // An unknown function: take what came as one frame.
            HandleRtuFrame(m_rtuBuffer);
            m_rtuBuffer.clear();
            break;
        }
        if (length == 0 || m_rtuBuffer.size() < length)
            break;
        const QByteArray frame = m_rtuBuffer.left(length);
        m_rtuBuffer.remove(0, length);
        HandleRtuFrame(frame);
    }
    // Restarted after each read that leaves bytes over, so the gap is measured from the latest
    // arrival.
    if (m_rtuBuffer.isEmpty())
        m_rtuGap->stop();
    else
        m_rtuGap->start();
}

void CSimServer::HandleRtuFrame(const QByteArray& frame)
{
    // Unit, function and two CRC bytes are the least a frame can have.
    if (frame.size() < 4)
        return;
    const QByteArray body = frame.left(frame.size() - 2);
    const std::uint16_t crc = Crc16(body);
    if (static_cast<std::uint8_t>(frame[frame.size() - 2]) != (crc & 0xFF)
        || static_cast<std::uint8_t>(frame[frame.size() - 1]) != (crc >> 8))
        return; // a slave ignores a damaged frame
    const int unit = static_cast<std::uint8_t>(frame[0]);
    // Silence, where TCP answers as a gateway: on a shared line a unit does not speak for another.
    if (!m_slave.Serves(unit) || m_slave.faults.noReply)
        return;
    QByteArray reply = ApplyReplyFaults(frame.left(1) + m_slave.Process(unit, body.mid(1)));
    // The XOR changes both CRC bytes, so a bad CRC never matches by chance.
    const std::uint16_t replyCrc = Crc16(reply) ^ (m_slave.faults.badCrc ? 0x5A5A : 0);
    reply.append(static_cast<char>(replyCrc & 0xFF));
    reply.append(static_cast<char>(replyCrc >> 8));
    if (m_slave.faults.partial)
        reply.truncate(reply.size() / 2);
    // The echo is added last and stays whole even when the reply is cut in half.
    DeliverRtu(m_slave.faults.echo ? frame + reply : reply);
}

void CSimServer::DeliverRtu(const QByteArray& bytes)
{
    auto send = [this, bytes] {
        int done = 0;
        // A write may take only part of the bytes, so the loop goes on with the rest.
        while (done < bytes.size()) {
            const ssize_t n = write(m_rtuFd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                break;
            done += static_cast<int>(n);
        }
    };
    if (const int wait = m_slave.ReplyWaitMs(); wait > 0)
        QTimer::singleShot(wait, Qt::PreciseTimer, this, send);
    else
        send();
}
