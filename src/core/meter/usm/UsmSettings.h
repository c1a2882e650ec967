#pragma once
// What the user configures for one meter: how to reach it and the limits the diagnosis
// compares its values with. Stored as the "usm" element of the site file.
#include "core/meter/modbus/TcpAddress.h"
#include "core/meter/values/UsmLimits.h"

#include <QString>
#include <cstdint>
#include <libxml/tree.h>
#include <vector>

// A value of a "usm" element that was not taken: the element's name and its text.
struct sRefusedValue
{
    QString element;
    QString text;
};

struct sUsmSettings
{
    static constexpr int DEFAULT_TCP_PORT = MB_TCP_DEFAULT_PORT;
    static constexpr int DEFAULT_BAUD = 38400;
    static constexpr int DEFAULT_CHAR_TIMEOUT = 50;

    bool useTcp = true;
    std::uint8_t unit = 1;
    QString ipAddress;
    int tcpPort = DEFAULT_TCP_PORT;
    QString comPort;
    int baudRate = DEFAULT_BAUD;
    QString frameFormat = QStringLiteral("8N1");
    int charTimeout = DEFAULT_CHAR_TIMEOUT;
    bool ignoreSerialNumber = false;
    sUsmLimits limits;

    // What the connection type needs: an IP address (with a port) the link can use for
    // TCP, a port for a serial link.
    bool IsConnectionComplete() const;
    // The other record's COM port, IP address, TCP port and connection type; the line
    // settings and limits stay.
    void TakeConnection(const sUsmSettings& other);
    // The COM port counts only when one of the two records is in serial mode.
    bool Differs(const sUsmSettings& other) const;
    // Whether the other record's link reaches the same device: the connection type, the IP
    // address and TCP port or the serial port, and the unit address. Line settings and limits
    // do not count.
    bool ReachesSameDevice(const sUsmSettings& other) const;
    // Missing children leave their field (and out-value) as it was; false for a null node.
    // A child whose value no meter can have (a port outside 1..65535, a unit address outside
    // 0..255, a baud rate that is no positive number, a serial number outside 32 bits, a
    // limit that is not a finite number, or no number at all) is not taken either: its field
    // keeps what it had, and the child is added to refused when given.
    bool ReadXml(const xmlNode* usm, QString* name, std::uint32_t* serial, int* state,
                 std::vector<sRefusedValue>* refused = nullptr);
    void WriteXml(xmlNode* parent, const QString& name, std::uint32_t serial, int state) const;
};
