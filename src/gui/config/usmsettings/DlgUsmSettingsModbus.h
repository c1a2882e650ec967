#pragma once
// The connection page of the meter settings: unit address, TCP or serial with address and
// port or serial port, baud rate and frame format, the inter-character time-out; a red hint
// on what the connection still lacks and, every 200 ms, whether the meter's link works.
#include "core/config/usmsettings/ConnectionEntries.h"
#include "core/config/usmsettings/SerialPorts.h"
#include "gui/config/usmsettings/UsmSettingsChildDialog.h"

#include <vector>

class CSparkCheckBox;
class CSparkColorCombo;
class CSparkColorEdit;
class QLabel;

class CDlgUsmSettingsModbus : public CUsmSettingsChildDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 611;
    static constexpr int IDC_ADDRESS = 1360, IDC_IP_BOX = 1369, IDC_IP_ADDRESS = 1362, IDC_IP_PORT = 1364;
    static constexpr int IDC_BAUD = 1353, IDC_FORMAT = 1357, IDC_COM_PORT = 1366, IDC_TIMEOUT = 1368;
    static constexpr int IDC_HINT = 1330, IDC_LINK_STATE = 1572;
    static constexpr int LINK_TIMER_MS = 200;

    // ports: what the COM combo offers (the system's ports unless given).
    explicit CDlgUsmSettingsModbus(QWidget* parent, const std::vector<sSerialPortItem>* ports = nullptr);

    bool OnInitDialog() override;
    void ShowSettings(const sUsmSettings& record, CUSM* meter) override;
    int ValidateToRecord(sUsmSettings& record, bool ask) override;

    void RecordToControls(const sUsmSettings& record);
    void UpdateHint();
    // The port the COM combo holds: a listed port's name, or the text as typed.
    QString SelectedComPort() const;
    sConnectionEntries Entries() const;

    QString GetHint() const;
    QString GetLinkText() const;
    int GetLinkState() const { return m_lastState; }
    const std::vector<sSerialPortItem>& Ports() const { return m_ports; }

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    void FillComPorts(const std::vector<sSerialPortItem>* ports);
    void SelectComPort(const QString& port);
    void ShowLinkState();
    QWidget* FieldWidget(EConnectionField field) const;

    CSparkColorEdit* m_address;
    CSparkCheckBox* m_ipBox;
    CSparkColorEdit* m_ip;
    CSparkColorEdit* m_port;
    CSparkColorCombo* m_baud;
    CSparkColorCombo* m_format;
    CSparkColorCombo* m_comPort;
    CSparkColorEdit* m_timeout;
    QLabel* m_hint;
    QLabel* m_link;
    std::vector<sSerialPortItem> m_ports;
    CUSM* m_meter = nullptr;
    int m_lastState = -1;
    int m_timerId = 0;
};
