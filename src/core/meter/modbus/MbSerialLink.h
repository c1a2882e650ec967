#pragma once
// Modbus RTU on a serial port: termios settings, reads with a total and an inter-character
// time-out, the CRC, and the detection of an RS-485 converter that echoes the request.
#include "core/meter/modbus/ModbusLimits.h"

#include <QString>
#include <cstdint>

class CModbusMaster;

class CMbSerialLink
{
public:
    explicit CMbSerialLink(CModbusMaster& master) : m_master(master) {}
    ~CMbSerialLink();
    CMbSerialLink(const CMbSerialLink&) = delete;
    CMbSerialLink& operator=(const CMbSerialLink&) = delete;

    bool Open(const QString& portName);
    void Close(bool log = true);
    bool IsOpen() const { return m_fd >= 0; }
    const QString& PortName() const { return m_portName; }
    bool Apply(int baud, int dataBits, int parity, int stopBits);
    // Appends the CRC (frame has room for two more bytes) and writes the frame.
    bool Send(std::uint8_t* frame, int length);
    // Reads one reply; on success length excludes the CRC.
    bool Receive(std::uint8_t* buffer, int size, int* length, int function);

private:
    // Reads up to want bytes: ends when they are there, when the total time-out passes, or
    // when no byte follows within the inter-character time-out. -1 on a read error.
    int ReadBytes(std::uint8_t* buffer, int want);
    void LogReadError(int function, int error);

    CModbusMaster& m_master;
    int m_fd = -1;
    QString m_portName;
    std::uint8_t m_lastFrame[MB_LAST_FRAME_MAX] = {};
    int m_lastLength = 0;
};
