#include "gui/config/usmsettings/DlgRenameUsm.h"

#include "core/app/AppCore.h"
#include "core/config/usmsettings/MeterNames.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int NAME_CHARS = 36;

} // namespace

CDlgRenameUsm::CDlgRenameUsm(QWidget* parent, CUSM* meter, const QString& oldName)
    : CDlgBase(IDD, parent), m_meter(meter), m_oldName(oldName), m_name(new CSparkColorEdit(this))
{
    setWindowTitle(LoadLangString(IDS_USM_RENAME) + u' ' + oldName);
    SetCtrlId(m_name, IDC_NAME);
    m_name->setText(oldName);
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QLatin1Char('0')) * NAME_CHARS);
    auto* label = new QLabel(LoadLangString(IDS_NEW_NAME), this);
    SetCtrlId(label, IDC_LABEL);
    auto* ok = new CSparkButton(LoadLangString(IDS_OK), this);
    auto* cancel = new CSparkButton(LoadLangString(IDS_CANCEL), this);
    SetCtrlId(ok, IDOK);
    SetCtrlId(cancel, IDCANCEL);
    ok->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_name, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0);
    connect(ok, &QPushButton::clicked, this, &CDlgRenameUsm::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgRenameUsm::reject);
    OnInitDialog();
}

void CDlgRenameUsm::accept()
{
    const std::vector<CUSM*> none;
    const sRenameResult result =
        CheckMeterRename(m_name->text(), m_oldName, AppCore() ? AppCore()->GetMeters() : none, m_meter);
    switch (result.check) {
    case ERenameCheck::Unchanged:
        reject();
        return;
    case ERenameCheck::Accepted:
        m_newName = result.name;
        CDlgBase::accept();
        return;
    default:
        // The entry stays for correction.
        ShowMessageBoxFor(this, MB_OK | MB_ICONEXCLAMATION, u"%s", result.message);
        m_name->setFocus();
        return;
    }
}
