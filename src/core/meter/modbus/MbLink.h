#pragma once
// One link to a meter as the worker uses it, serial (Modbus RTU) or TCP (Modbus TCP): open,
// close, send a frame, receive a reply. What a link needs of its master is handed in: the
// stop event every wait of the link ends on, the time-outs, the meter's log and the way a
// broken link asks to be opened anew.
#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/modbus/TcpAddress.h"

#include <QString>
#include <cstdint>
#include <functional>

class CStopEvent;

// Waits of the links; tests shorten them.
struct sMbTimeouts
{
    int serialReadTotal = 1000; // ms for one serial read
    int serialWriteTotal = 100;
    int tcpSendReceive = 2000;
    int sendFailurePause = 500;
    int idlePause = 100;        // a turn with the link down or nothing registered
};

// Where a link goes: a serial port with its format, or a TCP host and port.
struct sMbLinkTarget
{
    QString port;
    int baudRate = 9600;
    int dataBits = 8;
    int parity = 0;             // 0 none, 1 odd, 2 even
    int stopBits = 0;           // 0 one, 2 two
    int charTimeout = MB_CHAR_TIMEOUT_DEFAULT;
    QString address;
    int tcpPort = MB_TCP_DEFAULT_PORT;
};

struct sMbLinkContext
{
    CStopEvent* stop = nullptr;                     // set: every wait ends at once
    std::function<sMbTimeouts()> timeouts;
    std::function<void(const QString&)> log;        // one line of the meter's log
    std::function<void()> requestReopen;            // the link broke: open it at the next turn
    std::function<bool()> answersAtOnce;            // false: pause after a reply (probe pending)
};

class CMbLink
{
public:
    explicit CMbLink(sMbLinkContext context) : m_context(std::move(context)) {}
    virtual ~CMbLink() = default;
    CMbLink(const CMbLink&) = delete;
    CMbLink& operator=(const CMbLink&) = delete;

    // Opens the link to the target; false, with a log line, when it cannot.
    virtual bool Open(const sMbLinkTarget& target) = 0;
    // Takes new settings on the open link; only a serial port has any.
    virtual void Apply(const sMbLinkTarget&) {}
    // Closes the link; a serial port says so in the log unless told not to.
    virtual void Close(bool log = true) = 0;
    virtual bool IsOpen() const = 0;
    // The frame starts with the unit address and has room for two more bytes.
    virtual bool Send(std::uint8_t* frame, int length, std::uint8_t trace) = 0;
    // One reply, unit address first, without check sum or header; function is the request's
    // own function code, for the log lines.
    virtual bool Receive(std::uint8_t* buffer, int size, int* length, int function) = 0;
    // After a reply that failed: drops what is still arriving of it, so that it cannot pass
    // for the next reply. A TCP link tells replies apart by their transaction number.
    virtual void Drain() {}

protected:
    sMbLinkContext m_context;
};
