#pragma once
// The meter settings dialog. Minimal form: the meter's name and its connection (TCP with
// an address and a port, or a serial port). OK refuses incomplete or unusable input with a
// message; otherwise it adds the meter, or renames and updates it, through the
// application's meter operations.
#include <QDialog>

class CUSM;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CDlgUsmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgUsmSettings(QWidget* parent = nullptr);
    ~CDlgUsmSettings() override;

    // The meter shown first; null starts with a new meter.
    void SetStartMeter(CUSM* meter);

    void SetMeterName(const QString& name);
    void SetTcp(const QString& ipAddress, int port = 0);
    void SetSerial(const QString& comPort);

    void accept() override;

private:
    // The first thing wrong with the input, told to the user; false when there is one.
    bool CheckInput(const QString& name, QString& address, int& port);

    CUSM* m_meter = nullptr;
    QLineEdit* m_name;
    QRadioButton* m_tcp;
    QRadioButton* m_serial;
    QLineEdit* m_ipAddress;
    QSpinBox* m_tcpPort;
    QComboBox* m_comPort;
};
