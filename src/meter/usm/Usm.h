#pragma once
// Minimal meter object: a name, connection settings and Stop(). The meter subsystem
// replaces it with the full meter (Modbus master, value store, reference values).
#include <QString>

struct sUsmSettings
{
    bool useTcp = false;
    QString ipAddress;
    QString comPort;

    // What the connection type needs: an IP address for TCP, a port for a serial link.
    bool IsConnectionComplete() const { return useTcp ? !ipAddress.isEmpty() : !comPort.isEmpty(); }
};

class CUSM
{
public:
    CUSM(const QString& name, unsigned serialNumber, int serialState)
        : m_name(name), m_serialNumber(serialNumber), m_serialState(serialState)
    {
    }

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    unsigned GetSerialNumber() const { return m_serialNumber; }
    int GetSerialState() const { return m_serialState; }
    const sUsmSettings& GetSettings() const { return m_settings; }
    void ApplySettings(const sUsmSettings& settings) { m_settings = settings; }
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }

private:
    QString m_name;
    unsigned m_serialNumber;
    int m_serialState;
    sUsmSettings m_settings;
    bool m_stopped = false;
};
