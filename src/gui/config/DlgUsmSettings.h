#pragma once
// The meter settings dialog. Minimal form: the meter's name and its connection (TCP with
// an IP address, or a serial port); OK adds the meter or updates it through the
// application's meter operations.
#include <QDialog>

class CUSM;
class QLineEdit;
class QRadioButton;

class CDlgUsmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgUsmSettings(QWidget* parent = nullptr);
    ~CDlgUsmSettings() override;

    // The meter shown first; null starts with a new meter.
    void SetStartMeter(CUSM* meter);

    void SetMeterName(const QString& name);
    void SetTcp(const QString& ipAddress);
    void SetSerial(const QString& comPort);

    void accept() override;

private:
    CUSM* m_meter = nullptr;
    QLineEdit* m_name;
    QRadioButton* m_tcp;
    QRadioButton* m_serial;
    QLineEdit* m_ipAddress;
    QLineEdit* m_comPort;
};
