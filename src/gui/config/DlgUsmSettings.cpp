#include "gui/config/DlgUsmSettings.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileNameOfName.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSpinBox>

namespace {

constexpr int MAX_TCP_PORT = 65535;

} // namespace

CDlgUsmSettings::CDlgUsmSettings(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_tcp(new QRadioButton(LoadLangString(IDS_TCPIP), this))
    , m_serial(new QRadioButton(LoadLangString(IDS_COM_PORT), this))
    , m_ipAddress(new QLineEdit(this))
    , m_tcpPort(new QSpinBox(this))
    , m_comPort(new QComboBox(this))
{
    setWindowTitle(LoadLangString(IDS_USM));
    m_tcpPort->setRange(1, MAX_TCP_PORT);
    m_tcpPort->setValue(sUsmSettings::DEFAULT_TCP_PORT);
    m_comPort->setEditable(true);
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        m_comPort->addItem(port.portName());
    m_comPort->setCurrentText({});
    m_ipAddress->setMinimumWidth(m_ipAddress->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);

    auto* layout = new QFormLayout(this);
    layout->addRow(LoadLangString(IDS_USM_NAME), m_name);
    auto* tcpRow = new QHBoxLayout;
    tcpRow->addWidget(m_ipAddress, 1);
    tcpRow->addWidget(new QLabel(LoadLangString(IDS_TCP_PORT), this));
    tcpRow->addWidget(m_tcpPort);
    layout->addRow(m_tcp, tcpRow);
    layout->addRow(m_serial, m_comPort);
    m_tcp->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadLangString(IDS_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadLangString(IDS_CANCEL));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgUsmSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CDlgUsmSettings::~CDlgUsmSettings() = default;

void CDlgUsmSettings::SetStartMeter(CUSM* meter)
{
    m_meter = meter;
    if (!meter)
        return;
    const sUsmSettings& settings = meter->GetSettings();
    m_name->setText(meter->GetName());
    m_tcp->setChecked(settings.useTcp);
    m_serial->setChecked(!settings.useTcp);
    m_ipAddress->setText(settings.ipAddress);
    m_tcpPort->setValue(settings.tcpPort);
    m_comPort->setCurrentText(settings.comPort);
}

void CDlgUsmSettings::SetMeterName(const QString& name)
{
    m_name->setText(name);
}

void CDlgUsmSettings::SetTcp(const QString& ipAddress, int port)
{
    m_tcp->setChecked(true);
    m_ipAddress->setText(ipAddress);
    if (port > 0)
        m_tcpPort->setValue(port);
}

void CDlgUsmSettings::SetSerial(const QString& comPort)
{
    m_serial->setChecked(true);
    m_comPort->setCurrentText(comPort);
}

bool CDlgUsmSettings::CheckInput(const QString& name, QString& address, int& port)
{
    unsigned problem = 0;
    QString subject = name;
    const CUSM* namesake = AppCore()->FindUsm(name);
    if (name.isEmpty())
        problem = IDS_USM_NAME_MISSING;
    else if (!CAppCore::IsValidMeterName(name))
        problem = IsNameTooLongForFiles(name) ? IDS_NAME_TOO_LONG : IDS_SITE_NAME_INVALID;
    else if (namesake && namesake != m_meter)
        problem = IDS_USM_EXISTS;
    else if (m_serial->isChecked() && m_comPort->currentText().trimmed().isEmpty())
        problem = IDS_COM_PORT_MISSING;
    else if (m_tcp->isChecked()) {
        // "address:port" typed into the address field is taken apart.
        SplitHostPort(QString(address), address, port);
        subject = address;
        if (address.isEmpty())
            problem = IDS_IP_ADDRESS_MISSING;
        else if (!IsValidIpAddress(address) && !IsValidHostName(address))
            problem = IDS_IP_ADDRESS_INVALID;
    }
    if (problem == 0)
        return true;
    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(problem), subject);
    return false;
}

void CDlgUsmSettings::accept()
{
    const QString name = m_name->text().trimmed();
    QString address = m_ipAddress->text().trimmed();
    int port = m_tcpPort->value();
    if (!CheckInput(name, address, port))
        return;
    // An existing meter keeps what this dialog does not show.
    sUsmSettings settings = m_meter ? m_meter->GetSettings() : sUsmSettings();
    settings.useTcp = m_tcp->isChecked();
    settings.ipAddress = address;
    settings.tcpPort = port;
    settings.comPort = m_comPort->currentText().trimmed();
    if (m_meter) {
        // The rename moves the meter's reference, inspection and parameter files with it.
        if (name != m_meter->GetName())
            AppCore()->RenameUsm(m_meter, name);
        AppCore()->UpdateUsm(m_meter, settings);
    } else {
        // The site may be full: the dialog stays open with the reason.
        QString refusal;
        m_meter = AppCore()->AddUsm(settings, name, 0, 0, true, &refusal);
        if (!m_meter) {
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", refusal);
            return;
        }
    }
    QDialog::accept();
}
