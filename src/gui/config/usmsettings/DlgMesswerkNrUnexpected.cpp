#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"

#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgMesswerkNrUnexpected::CDlgMesswerkNrUnexpected(QWidget* parent, CUSM* meter, std::uint32_t read)
    : CDlgBase(IDD, parent)
    , m_message(new QLabel(this))
    , m_accept(new QRadioButton(LoadLangString(IDS_SERIAL_ACCEPT), this))
    , m_refuse(new QRadioButton(LoadLangString(IDS_SERIAL_REFUSE), this))
    , m_ok(new CSparkButton(LoadLangString(IDS_OK), this))
{
    // No close box: the dialog ends only through OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Sprintf(u"%s: %s", meter->GetName(), LoadLangString(IDS_SERIAL_CHANGED)));
    SetCtrlId(m_message, IDC_MESSAGE);
    SetCtrlId(m_accept, IDC_ACCEPT);
    SetCtrlId(m_refuse, IDC_REFUSE);
    SetCtrlId(m_ok, IDOK);
    const sMbSettings link = meter->GetMaster()->Settings();
    const QString what = link.tcp ? Sprintf(LoadLangString(IDS_SERIAL_CHANGED_TCP), link.ipAddress)
                                  : Sprintf(LoadLangString(IDS_SERIAL_CHANGED_PORT), link.comPort);
    m_message->setText(what);
    // The two numbers one below the other in a column of their own.
    auto* numbers = new QGridLayout;
    m_text = what;
    const struct
    {
        unsigned label;
        std::uint32_t number;
    } rows[] = {{IDS_SERIAL_EXPECTED, meter->GetSerialNumber()}, {IDS_SERIAL_READ, read}};
    for (const auto& r : rows) {
        const QString label = LoadLangString(r.label) + u':';
        const QString number = Sprintf(u"%u", r.number);
        m_text += Sprintf(u"\n%s\t\t %s", label, number);
        const int row = numbers->rowCount();
        numbers->addWidget(new QLabel(label, this), row, 0);
        numbers->addWidget(new QLabel(number, this), row, 1);
    }
    numbers->setColumnStretch(2, 1);
    auto* hint = new QLabel(LoadLangString(IDS_SERIAL_IGNORE_HINT), this);
    SetCtrlId(hint, IDC_HINT);
    hint->setWordWrap(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_accept);
    group->addButton(m_refuse);
    m_ok->setEnabled(false);
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(numbers);
    layout->addSpacing(8);
    layout->addWidget(m_accept);
    layout->addWidget(m_refuse);
    layout->addSpacing(8);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    for (QRadioButton* choice : {m_accept, m_refuse})
        connect(choice, &QRadioButton::clicked, m_ok, [this] { m_ok->setEnabled(true); });
    connect(m_ok, &QPushButton::clicked, this, &CDlgMesswerkNrUnexpected::accept);
    OnInitDialog();
}

void CDlgMesswerkNrUnexpected::accept()
{
    if (m_accept->isChecked())
        m_choice = CHOICE_EXCHANGED;
    else if (m_refuse->isChecked())
        m_choice = CHOICE_REFUSED;
    else
        return;
    CDlgBase::accept();
}

void CDlgMesswerkNrUnexpected::keyPressEvent(QKeyEvent* e)
{
    // Escape gives no answer.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    CDlgBase::keyPressEvent(e);
}

void CDlgMesswerkNrUnexpected::closeEvent(QCloseEvent* e)
{
    // Only the window system's close is refused; the program may still close it.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    CDlgBase::closeEvent(e);
}

int AskUnexpectedSerialNumber(CUSM* meter, std::uint32_t read)
{
    CDlgMesswerkNrUnexpected dialog(FindMainProcessWindow(), meter, read);
    RunModal(dialog);
    return dialog.GetChoice() == CDlgMesswerkNrUnexpected::CHOICE_EXCHANGED ? SERIAL_ANSWER_REPLACED
                                                                            : SERIAL_ANSWER_REFUSED;
}
