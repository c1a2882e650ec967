#include "gui/config/usmsettings/DlgUsmSettingsModbus.h"

#include "core/app/AppCore.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/SerialDevice.h"
#include "core/meter/modbus/TcpAddress.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Colour.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimerEvent>
#include <algorithm>

namespace {

const QStringList BAUD_RATES = {QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                                QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600")};
const QStringList FRAME_FORMATS = {QStringLiteral("8N1"), QStringLiteral("8O1"), QStringLiteral("8E1")};
constexpr int BAUD_VISIBLE_ITEMS = 6;
constexpr int FORMAT_VISIBLE_ITEMS = 3;
constexpr int MIN_SENSIBLE_BAUD = 9600;
constexpr int EDIT_CHARS = 24;

CSparkColorEdit* NewEdit(QWidget* parent, int id)
{
    auto* edit = new CSparkColorEdit(parent);
    SetCtrlId(edit, id);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * EDIT_CHARS);
    return edit;
}

CSparkColorCombo* NewCombo(QWidget* parent, int id, bool editable)
{
    auto* combo = new CSparkColorCombo(parent);
    SetCtrlId(combo, id);
    combo->setEditable(editable);
    return combo;
}

QLabel* NewLabel(QWidget* parent, int id, unsigned textId)
{
    auto* label = new QLabel(LoadLangString(textId), parent);
    SetCtrlId(label, id);
    return label;
}

// The link state's field: white text on red, dark text otherwise.
void SetBackground(QLabel* label, COLORREF colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    pal.setColor(QPalette::WindowText, ToQColor(colour == CLR_ALARM ? CLR_WHITE : CLR_TEXT));
    label->setPalette(pal);
}

} // namespace

CDlgUsmSettingsModbus::CDlgUsmSettingsModbus(QWidget* parent, const std::vector<sSerialPortItem>* ports)
    : CUsmSettingsChildDialog(parent)
    , m_address(NewEdit(this, IDC_ADDRESS))
    , m_ipBox(new CSparkCheckBox(QString(), this))
    , m_ip(NewEdit(this, IDC_IP_ADDRESS))
    , m_port(NewEdit(this, IDC_IP_PORT))
    , m_baud(NewCombo(this, IDC_BAUD, false))
    , m_format(NewCombo(this, IDC_FORMAT, false))
    , m_comPort(NewCombo(this, IDC_COM_PORT, true))
    , m_timeout(NewEdit(this, IDC_TIMEOUT))
    , m_hint(new QLabel(this))
    , m_link(new QLabel(this))
{
    SetCtrlId(m_ipBox, IDC_IP_BOX);
    SetCtrlId(m_hint, IDC_HINT);
    SetCtrlId(m_link, IDC_LINK_STATE);
    auto* grid = new QGridLayout(this);
    const struct
    {
        int labelId;
        unsigned textId;
        QWidget* control;
    } rows[] = {{1359, IDS_COLUMN_MODBUS_ADDRESS, m_address}, {1370, IDS_LABEL_IP, m_ipBox},
                {1361, IDS_LABEL_IP_ADDRESS, m_ip},           {1363, IDS_LABEL_IP_PORT, m_port},
                {1358, IDS_LABEL_BAUD, m_baud},               {1356, IDS_LABEL_FRAME_FORMAT, m_format},
                {1365, IDS_LABEL_COM_PORT, m_comPort},        {1367, IDS_TIMEOUT, m_timeout}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(NewLabel(this, r.labelId, r.textId), row, 0);
        grid->addWidget(r.control, row, 1);
        ++row;
    }
    grid->addWidget(new QLabel(LoadLangString(IDS_UNIT_MS), this), row - 1, 2);
    m_hint->setWordWrap(true);
    grid->addWidget(m_hint, row++, 0, 1, 4);
    m_link->setAutoFillBackground(true);
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setMinimumHeight(m_link->fontMetrics().height() + 6);
    SetBackground(m_link, CLR_BACK);
    grid->addWidget(m_link, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);

    FillComPorts(ports);
    m_baud->addItems(BAUD_RATES);
    SetComboDropHeight(m_baud, BAUD_VISIBLE_ITEMS);
    m_format->addItems(FRAME_FORMATS);
    SetComboDropHeight(m_format, FORMAT_VISIBLE_ITEMS);
    // The meter of a command line keeps the connection it was given there.
    const bool commandLine = AppCore() && AppCore()->IsCommandLineMeter();
    for (QWidget* control : {static_cast<QWidget*>(m_comPort), static_cast<QWidget*>(m_ipBox),
                             static_cast<QWidget*>(m_ip)})
        control->setEnabled(!commandLine);

    connect(m_ipBox, &QCheckBox::clicked, this, &CDlgUsmSettingsModbus::UpdateHint);
    connect(m_ip, &QLineEdit::textChanged, this, &CDlgUsmSettingsModbus::UpdateHint);
    connect(m_comPort, &QComboBox::currentTextChanged, this, &CDlgUsmSettingsModbus::UpdateHint);
    connect(m_baud, &QComboBox::currentIndexChanged, this, &CDlgUsmSettingsModbus::UpdateHint);
    m_timerId = startTimer(LINK_TIMER_MS);
}

bool CDlgUsmSettingsModbus::OnInitDialog()
{
    CUsmSettingsChildDialog::OnInitDialog();
    // After the base has given the labels their dark text: the hint is red.
    QPalette red = m_hint->palette();
    red.setColor(QPalette::WindowText, ToQColor(CLR_ALARM));
    m_hint->setPalette(red);
    return true;
}

void CDlgUsmSettingsModbus::FillComPorts(const std::vector<sSerialPortItem>* ports)
{
    m_ports = ports ? *ports : MergeSerialPorts(EnumSerialPortsSystem(), EnumSerialPortsById());
    SetComboDropHeight(m_comPort, std::max(1, static_cast<int>(m_ports.size())));
    for (const sSerialPortItem& port : m_ports)
        m_comPort->addItem(port.text);
    m_comPort->setCurrentIndex(-1);
}

void CDlgUsmSettingsModbus::ShowSettings(const sUsmSettings& record, CUSM* meter)
{
    m_meter = meter;
    RecordToControls(record);
    ShowLinkState();
}

void CDlgUsmSettingsModbus::RecordToControls(const sUsmSettings& record)
{
    m_address->SetInt(record.unit);
    m_ipBox->setChecked(record.useTcp);
    m_ip->setText(record.ipAddress);
    m_port->SetInt(record.tcpPort);
    SelectComPort(record.comPort);
    const QString baud = Sprintf(u"%d", record.baudRate);
    const auto isBaud = [&baud](const QString& item) { return item.startsWith(baud); };
    const auto baudItem = std::find_if(BAUD_RATES.begin(), BAUD_RATES.end(), isBaud);
    m_baud->setCurrentIndex(baudItem == BAUD_RATES.end() ? 0 : static_cast<int>(baudItem - BAUD_RATES.begin()));
    const auto isFormat = [&record](const QString& item) { return item.startsWith(record.frameFormat); };
    const auto formatItem = std::find_if(FRAME_FORMATS.begin(), FRAME_FORMATS.end(), isFormat);
    m_format->setCurrentIndex(record.frameFormat.isEmpty() || formatItem == FRAME_FORMATS.end()
                                  ? 0
                                  : static_cast<int>(formatItem - FRAME_FORMATS.begin()));
    m_timeout->SetInt(record.charTimeout);
    UpdateHint();
}

void CDlgUsmSettingsModbus::SelectComPort(const QString& port)
{
    const auto listed = std::find_if(m_ports.begin(), m_ports.end(),
                                     [&port](const sSerialPortItem& item) { return item.name == port; });
    if (listed != m_ports.end()) {
        m_comPort->setCurrentIndex(static_cast<int>(listed - m_ports.begin()));
        return;
    }
    // A port the system does not list (a pseudo-terminal, a typed path) stays as typed.
    m_comPort->setCurrentIndex(-1);
    m_comPort->setEditText(port);
}

QString CDlgUsmSettingsModbus::SelectedComPort() const
{
    const QString text = m_comPort->currentText();
    for (const sSerialPortItem& port : m_ports) {
        if (port.text == text)
            return port.name;
    }
    return text.trimmed();
}

sConnectionEntries CDlgUsmSettingsModbus::Entries() const
{
    sConnectionEntries entries;
    entries.address = m_address->text();
    entries.tcp = m_ipBox->isChecked();
    entries.ipAddress = m_ip->text();
    entries.ipPort = m_port->text();
    entries.comPort = SelectedComPort();
    entries.baud = m_baud->currentIndex() >= 0 ? m_baud->currentText() : QString();
    entries.frameFormat = m_format->currentIndex() >= 0 ? m_format->currentText() : QString();
    entries.timeout = m_timeout->text();
    return entries;
}

QWidget* CDlgUsmSettingsModbus::FieldWidget(EConnectionField field) const
{
    switch (field) {
    case EConnectionField::Address: return m_address;
    case EConnectionField::IpAddress: return m_ip;
    case EConnectionField::IpPort: return m_port;
    case EConnectionField::ComPort: return m_comPort;
    case EConnectionField::Timeout: return m_timeout;
    case EConnectionField::None: break;
    }
    return nullptr;
}

int CDlgUsmSettingsModbus::ValidateToRecord(sUsmSettings& record, bool ask)
{
    const sUsmSettings copy = record;
    const std::vector<sOtherConnection> others =
        AppCore() ? OtherConnections(AppCore()->GetMeters(), m_meter) : std::vector<sOtherConnection>();
    const sConnectionProblem problem = ReadConnectionEntries(Entries(), others, record);
    if (problem) {
        record = copy;
        if (QWidget* field = FieldWidget(problem.field))
            field->setFocus();
        if (!AskDiscardChanges(this, problem.message))
            return PAGE_STAY;
        RecordToControls(record);
        return PAGE_UNCHANGED;
    }
    if (!copy.Differs(record))
        return PAGE_UNCHANGED;
    if (ask && !AskSaveChanges(this)) {
        record = copy;
        RecordToControls(record);
        return PAGE_UNCHANGED;
    }
    return PAGE_CHANGED;
}

void CDlgUsmSettingsModbus::UpdateHint()
{
    QString hint;
    if (m_ipBox->isChecked()) {
        if (!IsValidTcpHost(m_ip->text().trimmed()))
            hint = LoadLangString(IDS_HINT_CHOOSE_IP);
    } else if (const QString port = SelectedComPort(); port.isEmpty()) {
        hint = LoadLangString(IDS_HINT_CHOOSE_COM);
    } else if (!SerialDeviceExists(port)) {
        hint = LoadLangString(IDS_HINT_CHOOSE_COM) + QStringLiteral(" (")
               + Sprintf(LoadLangString(IDS_PORT_NOT_AVAILABLE), port) + u')';
    } else if ((m_baud->currentIndex() >= 0 ? m_baud->currentText().toInt() : DEFAULT_PAGE_BAUD) < MIN_SENSIBLE_BAUD) {
        hint = LoadLangString(IDS_HINT_BAUD);
    }
    m_hint->setText(hint);
}

QString CDlgUsmSettingsModbus::GetHint() const { return m_hint->text(); }

QString CDlgUsmSettingsModbus::GetLinkText() const { return m_link->text(); }

void CDlgUsmSettingsModbus::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timerId) {
        CUsmSettingsChildDialog::timerEvent(e);
        return;
    }
    ShowLinkState();
}

void CDlgUsmSettingsModbus::ShowLinkState()
{
    // The meter may have left the site since it was shown.
    const std::vector<CUSM*> none;
    const std::vector<CUSM*>& meters = AppCore() ? AppCore()->GetMeters() : none;
    if (!m_meter || std::find(meters.begin(), meters.end(), m_meter) == meters.end()) {
        m_lastState = -1;
        m_link->clear();
        SetBackground(m_link, CLR_BACK);
        return;
    }
    m_lastState = m_meter->GetMaster()->IsCommError() ? 0 : 1;
    const QString text = Sprintf(u"%s %s", LoadLangString(IDS_PAGE_MODBUS),
                                 LoadLangString(m_lastState == 1 ? IDS_LINK_OK : IDS_PLOTS_ERROR));
    if (m_link->text() != text)
        m_link->setText(text);
    SetBackground(m_link, m_lastState == 1 ? CLR_OK : CLR_ALARM);
}
