#include "gui/config/DlgUsmSettings.h"
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "core/util/StringIds.h"
#include "gui/app/QuorvalentApp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDlgUsmSettings::CDlgUsmSettings(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_tcp(new QRadioButton(LoadLangString(IDS_TCPIP), this))
    , m_serial(new QRadioButton(LoadLangString(IDS_COM_PORT), this))
    , m_ipAddress(new QLineEdit(this))
    , m_comPort(new QLineEdit(this))
{
    setWindowTitle(LoadLangString(IDS_USM));
    auto* layout = new QFormLayout(this);
    layout->addRow(LoadLangString(IDS_USM_NAME), m_name);
    layout->addRow(m_tcp, m_ipAddress);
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
    m_comPort->setText(settings.comPort);
}

void CDlgUsmSettings::SetMeterName(const QString& name)
{
    m_name->setText(name);
}

void CDlgUsmSettings::SetTcp(const QString& ipAddress)
{
    m_tcp->setChecked(true);
    m_ipAddress->setText(ipAddress);
}

void CDlgUsmSettings::SetSerial(const QString& comPort)
{
    m_serial->setChecked(true);
    m_comPort->setText(comPort);
}

void CDlgUsmSettings::accept()
{
    sUsmSettings settings;
    settings.useTcp = m_tcp->isChecked();
    settings.ipAddress = m_ipAddress->text().trimmed();
    settings.comPort = m_comPort->text().trimmed();
    const QString name = m_name->text().trimmed();
    if (!CQuorvalentApp::IsValidMeterName(name) || !settings.IsConnectionComplete())
        return;
    if (m_meter) {
        m_meter->SetName(name);
        theApp.UpdateUsm(m_meter, settings);
    } else {
        m_meter = theApp.AddUsm(settings, name, 0, 0, true);
    }
    QDialog::accept();
}
