/*
 * Shows one check box and one button that work in different ways. The box is a setting:
 * ShowSettings fills it from the record, and ValidateToRecord writes it back for the dialog to
 * apply. The button acts directly on the meter last passed to ShowSettings, after a question and a
 * check of the user level.
 */
#include "gui/config/usmsettings/DlgUsmSettingsAdvanced.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

CDlgUsmSettingsAdvanced::CDlgUsmSettingsAdvanced(QWidget* parent)
    : CUsmSettingsChildDialog(parent)
    , m_ignore(new CSparkCheckBox(QString(), this))
    , m_reset(new CSparkButton(LoadLangString(IDS_RESET_REF_DB), this))
{
    SetCtrlId(m_ignore, IDC_IGNORE_SERIAL);
    SetCtrlId(m_reset, IDC_RESET_REF_DB);
    auto* label = new QLabel(LoadLangString(IDS_IGNORE_SERIAL), this);
    SetCtrlId(label, IDC_IGNORE_LABEL);
    label->setBuddy(m_ignore);
    ToolTips().SetToolWindow(label, LoadLangString(IDS_IGNORE_SERIAL_TIP));
    ToolTips().SetToolWindow(m_ignore, LoadLangString(IDS_IGNORE_SERIAL_TIP));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_ignore, 0, 0, Qt::AlignTop);
    grid->addWidget(label, 0, 1);
    grid->addWidget(m_reset, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    connect(m_reset, &QPushButton::clicked, this, &CDlgUsmSettingsAdvanced::OnResetReferenceDb);
}

void CDlgUsmSettingsAdvanced::ShowSettings(const sUsmSettings& record, CUSM* meter)
{
    m_meter = meter;
    m_ignore->setChecked(record.ignoreSerialNumber);
    // A row not created yet has no meter and so nothing to reset.
    m_reset->setEnabled(meter && AppCore() && AppCore()->GetUserLevel() >= ActLevel(EAct::ReferenceReset));
}

// Compares the box with the record, which still holds the value shown, and writes only a
// difference.
int CDlgUsmSettingsAdvanced::ValidateToRecord(sUsmSettings& record, bool)
{
    if (m_ignore->isChecked() == record.ignoreSerialNumber)
        return PAGE_UNCHANGED;
    record.ignoreSerialNumber = m_ignore->isChecked();
    return PAGE_CHANGED;
}

void CDlgUsmSettingsAdvanced::OnResetReferenceDb()
{
    if (!m_meter || !AppCore())
        return;
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    // The stored pointer is looked up among the site's meters by address before it is used, since
    // the meter may have been removed after the page was filled.
    if (std::find(meters.begin(), meters.end(), m_meter) == meters.end())
        return;
    if (ShowMessageBoxFor(GetParentDialog(this), MB_YESNO | MB_ICONQUESTION, u"%s", LoadLangString(IDS_ARE_YOU_SURE))
        != IDYES)
        return;
    // The right is obtained only after the user's yes, and Clear takes the pass over.
    if (std::optional<CActPass<EAct::ReferenceReset>> pass = MayActOrTell<EAct::ReferenceReset>(GetParentDialog(this)))
        m_meter->GetRefValues()->Clear(std::move(*pass));
}
