/*
 * Speaks Modbus RTU over a non-blocking terminal device, where each timed wait goes through the
 * stop event and so can end early. Open claims the port and Apply then gives it its line format.
 * Send keeps a copy of the frame it wrote; Receive sizes its first read by that copy and compares
 * the bytes with it to tell a converter's echo from a reply. Drain empties the line after a failed
 * reply, before the next request.
 */
#include "core/meter/modbus/MbSerialLink.h"
#include "core/meter/modbus/ModbusFrames.h"
#include "core/meter/modbus/SerialDevice.h"
#include "core/meter/modbus/StopEvent.h"
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The C library's English text, which strerror would give in the desktop's language: the
// communication log reads the same wherever it is written.
QString ErrorText(int error)
{
    return GetErrorText(error);
}

speed_t SpeedOf(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    // A rate outside the list runs at 9600.
    default: return B9600;
    }
}

} // namespace

CMbSerialLink::~CMbSerialLink()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CMbSerialLink::Open(const sMbLinkTarget& target)
{
    Close();
    const QString& portName = target.port;
    if (portName.isEmpty())
        return false;
    const QByteArray path = SerialDevicePath(portName).toLocal8Bit();
    // O_NONBLOCK keeps open from waiting for a carrier and lets the read and write loops do their
    // own timing. O_NOCTTY stops the port from becoming the controlling terminal.
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_context.log(Sprintf(LoadLangString(IDS_CANNOT_OPEN_REASON), portName, ErrorText(errno)));
        return false;
    }
    struct stat info {};
    termios tio {};
    // Only a character device with terminal settings passes; a regular file is turned away here.
    // The descriptor is still local, so m_fd stays -1 on this path.
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || tcgetattr(fd, &tio) != 0) {
        close(fd);
        m_context.log(Sprintf(LoadLangString(IDS_NOT_A_PORT), portName));
        return false;
    }
    ioctl(fd, TIOCEXCL); // exclusive, like the system's own COM ports
    m_fd = fd;
    m_portName = portName;
    m_context.log(Sprintf(LoadLangString(IDS_PORT_OPENED), portName));
    return true;
}

void CMbSerialLink::Close(bool log)
{
    if (m_fd < 0)
        return;
    close(m_fd);
    m_fd = -1;
    if (log)
        m_context.log(Sprintf(LoadLangString(IDS_PORT_CLOSED), m_portName));
}

void CMbSerialLink::Apply(const sMbLinkTarget& target)
{
    // Stored before the port is checked, so it counts even while the link is closed.
    m_charTimeout = target.charTimeout;
    const int baud = target.baudRate, dataBits = target.dataBits, parity = target.parity, stopBits = target.stopBits;
    termios tio {};
    if (m_fd < 0 || tcgetattr(m_fd, &tio) != 0)
        return;
    cfmakeraw(&tio);
    cfsetispeed(&tio, SpeedOf(baud));
    cfsetospeed(&tio, SpeedOf(baud));
    // The flags read back still hold the previous format, so its bits are cleared before the new
    // ones are set.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= (dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
    if (parity != 0)
        tio.c_cflag |= PARENB | (parity == 1 ? PARODD : 0);
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at 0 a read returns at once with whatever is there; ReadBytes does the waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tcsetattr(m_fd, TCSANOW, &tio);
    // DTR on and RTS off; a pseudo-terminal has neither line, which is fine.
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ioctl(m_fd, TIOCMBIS, &dtr);
    ioctl(m_fd, TIOCMBIC, &rts);
    tcflush(m_fd, TCIOFLUSH);
}

bool CMbSerialLink::Send(std::uint8_t* frame, int length, std::uint8_t)
{
    // A reply that came after its time-out must not pass for the answer to this request.
    tcflush(m_fd, TCIFLUSH);
    MbAppendCrc(frame, length);
    const int total = length + 2;
    const int writeTimeout = m_context.timeouts().serialWriteTotal;
    const std::int64_t deadline = MbNowMs() + writeTimeout;
    int written = 0;
    while (written < total) {
        const ssize_t n = write(m_fd, frame + written, static_cast<size_t>(total - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            m_context.log(Sprintf(u"Write %s: %s", m_portName, ErrorText(errno)));
            m_context.requestReopen();
            return false;
        }
        const int left = static_cast<int>(deadline - MbNowMs());
        // Reached when the output buffer is full. Running out of time fails this request but
        // leaves the port open, whereas a write error above asks for a reopen.
        if (left <= 0 || m_context.stop->WaitFd(m_fd, POLLOUT, left) <= 0)
            break;
    }
    if (written < total) {
        m_context.log(Sprintf(u"Write %s: Timeout", m_portName));
        return false;
    }
    // Only a frame written whole is kept, CRC included, since an echo would carry the CRC too.
    m_lastLength = std::min(total, MB_LAST_FRAME_MAX);
    std::memcpy(m_lastFrame, frame, static_cast<size_t>(m_lastLength));
    return true;
}

bool CMbSerialLink::IsStartOfSentFrame(const std::uint8_t* frame, int length) const
{
    // A length of 0 would match anything, so callers make sure there is at least one byte.
    return length <= m_lastLength && std::memcmp(frame, m_lastFrame, static_cast<size_t>(length)) == 0;
}

int CMbSerialLink::ReadBytes(std::uint8_t* frame, int have, int want, bool endWhenComplete)
{
    const int interval = m_charTimeout;
    const std::int64_t deadline = MbNowMs() + m_context.timeouts().serialReadTotal;
    int got = have;
    while (got < want) {
        const ssize_t n = read(m_fd, frame + got, static_cast<size_t>(want - got));
        if (n > 0) {
            got += static_cast<int>(n);
            // A whole reply needs no silence after it to end. What could still become the
            // converter's echo of our request waits for it, as before.
            if (endWhenComplete && MbIsCompleteRtuReply(frame, got) && !IsStartOfSentFrame(frame, got))
                break;
            continue;
        }
        // The caller logs errno, so nothing may change it on the way out.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return -1;
        const int left = static_cast<int>(deadline - MbNowMs());
        if (left <= 0)
            break;
        // The first new byte may take all the time left; after it, a gap ends the read. With 1000
        // ms in total and a character time-out of 50 ms, a reply may start after 900 ms, but then
        // 50 ms of silence finishes it.
        const int wait = got == have ? left : std::min(left, interval);
        if (m_context.stop->WaitFd(m_fd, POLLIN, wait) <= 0)
            break;
    }
    // A time-out or a stop also ends here with the bytes so far; Receive judges them by count and
    // CRC.
    return got;
}

void CMbSerialLink::Drain()
{
    constexpr int MAX_QUIET_PERIODS = 10;
    const int quiet = m_context.timeouts().serialReadTotal;
    // At a read time-out of 1000 ms this gives up after 10000 ms, even if the line never falls
    // quiet.
    const std::int64_t deadline = MbNowMs() + static_cast<std::int64_t>(MAX_QUIET_PERIODS) * quiet;
    std::uint8_t dropped[MB_RECEIVE_BUFFER];
    while (m_fd >= 0) {
        const int left = static_cast<int>(deadline - MbNowMs());
        if (left <= 0 || m_context.stop->WaitFd(m_fd, POLLIN, std::min(quiet, left)) <= 0)
            break;
        const ssize_t n = read(m_fd, dropped, sizeof dropped);
        if (n <= 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    if (m_fd >= 0)
        tcflush(m_fd, TCIFLUSH);
}

void CMbSerialLink::LogReadError(int function, int error)
{
    m_context.log(Sprintf(u"Read Func%2.2d %s: %s", function, m_portName, ErrorText(error)));
}

bool CMbSerialLink::Receive(std::uint8_t* buffer, int size, int* length, int function)
{
    // An echo is as long as the request, so that many bytes are read first. After an 8-byte
    // request, a 7-byte reply with one register is complete and ends this read early; a 9-byte
    // reply with two registers stops at 8 and is continued below.
    const int first = std::min(m_lastLength, size);
    int got = ReadBytes(buffer, 0, first, true);
    if (got < 0) {
        LogReadError(function, errno);
        return false;
    }
    bool echo = false;
    const bool sentBack = got == first && first > 0 && IsStartOfSentFrame(buffer, first);
    if (sentBack || (got == first && first > 0 && !MbIsCompleteRtuReply(buffer, got))) {
        if (sentBack) {
            // The RS-485 converter sent our request back; the reply follows.
            echo = true;
            // Starts again at 0, so the reply overwrites the echo.
            got = ReadBytes(buffer, 0, size, true);
        } else {
            // Keeps the bytes already read and appends the rest of a longer reply.
            got = ReadBytes(buffer, got, size, true);
        }
        if (got < 0) {
            LogReadError(function, errno);
            return false;
        }
    }
    // Without an echoing converter, a write-single gets here only after the second read has waited
    // out its whole time-out.
    if (got == 0 && echo && m_lastLength > 2 && m_lastFrame[1] == MB_FC_WRITE_SINGLE) {
        // The answer to a write-single repeats the request byte for byte: what looked like
        // an echo was the reply itself.
        std::memcpy(buffer, m_lastFrame, static_cast<size_t>(m_lastLength));
        got = m_lastLength;
    }
    if (got == 0) {
        m_context.log(Sprintf(u"Read Func%2.2d  %s: Timeout, converter echo=%s", function, m_portName,
                             echo ? "true" : "false"));
        return false;
    }
    // Two bytes are the CRC, so anything shorter than three carries no content to check.
    if (got < 3)
        return false;
    if (!MbCrcMatches(buffer, got)) {
        m_context.log(Sprintf(u"%s: %d bytes received", LoadLangString(IDS_CRC_WRONG), got));
        return false;
    }
    *length = got - 2;
    return true;
}
