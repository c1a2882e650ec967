#include "gui/inspection/DlgInspectionWizardPresetName.h"

#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionWizardTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/inspection/WizardPage.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkStatic.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int NAME_WIDTH = 240;

} // namespace

CDlgInspectionWizardPresetName::CDlgInspectionWizardPresetName(QWidget* parent, const QString& initialName)
    : CDlgBase(IDD, parent), m_name(initialName), m_edit(WithCtrlId(new CSparkColorEdit(this), IDC_NAME))
{
    m_edit->setMinimumWidth(NAME_WIDTH);
    auto* row = new QHBoxLayout;
    row->addWidget(WizardLabel(this, IDC_LABEL));
    row->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(WizardOkCancel(this, [this] { OnOK(); }));
    OnInitDialog();
}

bool CDlgInspectionWizardPresetName::OnInitDialog()
{
    const bool isNew = m_name.isEmpty();
    setWindowTitle(LoadLangString(IDS_WIZ_AGA10_VALUES) + QStringLiteral(": ")
                   + LoadLangString(isNew ? IDS_WIZ_NEW_PRESET : IDS_WIZ_RENAME_PRESET));
    SetCtrlText(this, IDC_LABEL, LoadLangString(isNew ? IDS_COLUMN_NAME : IDS_NEW_NAME) + QLatin1Char(':'));
    m_edit->SetText(m_name);
    m_edit->setFocus();
    SkinButtons();
    CDlgBase::OnInitDialog();
    return true;
}

void CDlgInspectionWizardPresetName::OnOK()
{
    const QString name = m_edit->text();
    if (name.isEmpty())
        return;
    m_name = name;
    accept();
}
