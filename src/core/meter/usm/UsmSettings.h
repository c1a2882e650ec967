#pragma once
// What the user configures for one meter: how to reach it and the limits the diagnosis
// compares its values with. Stored as the "usm" element of the site file.
#include <QString>
#include <cstdint>
#include <libxml/tree.h>

// The warning and alarm limits with their "used" flags; the meter holds the same block.
struct sUsmLimits
{
    double performanceMinWarning = 85.0;
    double performanceMinAlarm = 33.0;
    double sosDeviationWarning = 2.0;
    double sosDeviationAlarm = 5.0;
    double agcDeviationWarning = 10.0;
    double agcDeviationAlarm = 20.0;
    double snrMinWarning = 20.0;
    double snrMinAlarm = 15.0;
    double swirlMaxWarning = 10.0;
    double swirlMaxAlarm = 15.0;
    double turbulenceMaxWarning = 10.0;
    double turbulenceMaxAlarm = 20.0;
    double profileFactorDeviationWarning = 0.2;
    double profileFactorDeviationAlarm = 0.3;
    double profileFactorTarget = 1.11;
    double symmetryDeviationWarning = 0.2;
    double symmetryDeviationAlarm = 0.3;
    double symmetryTarget = 1.0;
    bool performanceUsed = false;
    bool sosUsed = false;
    bool agcUsed = false;
    bool snrUsed = false;
    bool swirlUsed = false;
    bool turbulenceUsed = false;
    bool profileFactorUsed = false;
    bool symmetryUsed = false;

    // Bit for bit: a limit that differs in its last bit differs.
    bool Differs(const sUsmLimits& other) const;
};

struct sUsmSettings
{
    static constexpr int DEFAULT_TCP_PORT = 502;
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

    // What the connection type needs: an IP address for TCP, a port for a serial link.
    bool IsConnectionComplete() const { return useTcp ? !ipAddress.isEmpty() : !comPort.isEmpty(); }
    // The COM port counts only when one of the two records is in serial mode.
    bool Differs(const sUsmSettings& other) const;
    // Missing children leave their field (and out-value) as it was; false for a null node.
    bool ReadXml(const xmlNode* usm, QString* name, std::uint32_t* serial, int* state);
    void WriteXml(xmlNode* parent, const QString& name, std::uint32_t serial, int state) const;
};
