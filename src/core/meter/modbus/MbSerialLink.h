#pragma once
// Modbus RTU on a serial port: termios settings, reads with a total and an inter-character
// time-out, the CRC, and the detection of an RS-485 converter that echoes the request.
#include "core/meter/modbus/MbLink.h"

#include <QString>
#include <cstdint>

class CMbSerialLink : public CMbLink
{
public:
    using CMbLink::CMbLink;
    ~CMbSerialLink() override;

    bool Open(const sMbLinkTarget& target) override;
    void Apply(const sMbLinkTarget& target) override;
    void Close(bool log = true) override;
    bool IsOpen() const override { return m_fd >= 0; }
    // Appends the CRC and writes the frame.
    bool Send(std::uint8_t* frame, int length, std::uint8_t trace) override;
    // Reads one reply; on success length excludes the CRC.
    bool Receive(std::uint8_t* buffer, int size, int* length, int function) override;
    // Reads and drops until the line was quiet for a reply's time-out, as long as ten of
    // them at most.
    void Drain() override;
    const QString& PortName() const { return m_portName; }

private:
    // Reads frame[have..want-1]: ends when they are there, when frame[0..] is a complete
    // reply with a correct CRC (with endWhenComplete), when the total time-out passes, or
    // when no byte follows within the inter-character time-out. The bytes now in frame, or
    // -1 on a read error.
    int ReadBytes(std::uint8_t* frame, int have, int want, bool endWhenComplete);
    // Whether frame[0..length-1] is the start of the frame we sent last.
    bool IsStartOfSentFrame(const std::uint8_t* frame, int length) const;
    void LogReadError(int function, int error);

    int m_fd = -1;
    QString m_portName;
    int m_charTimeout = MB_CHAR_TIMEOUT_DEFAULT;
    std::uint8_t m_lastFrame[MB_LAST_FRAME_MAX] = {};
    int m_lastLength = 0;
};
