#include "gui/tables/lists/DlgAddCustomList.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr QSize DIALOG_SIZE_DLU(245, 266);
constexpr int RADIO_IDS[4] = {CDlgAddCustomList::IDC_SELECTED, CDlgAddCustomList::IDC_ALL,
                              CDlgAddCustomList::IDC_CHOSEN, CDlgAddCustomList::IDC_UPGRADE};
constexpr unsigned RADIO_TEXTS[4] = {IDS_ADD_LIST_SELECTED, IDS_ADD_LIST_ALL, IDS_ADD_LIST_CHOSEN,
                                     IDS_ADD_LIST_UPGRADE};

} // namespace

CDlgAddCustomList::CDlgAddCustomList(QWidget* parent)
    : CDlgBase(IDD, parent), m_combo1(new CMatrixCombo(this)), m_combo2(new CMatrixCombo(this))
{
    auto* layout = new QVBoxLayout(this);
    for (int scope = 0; scope < 4; ++scope) {
        m_radios[scope] = new QRadioButton(this);
        SetCtrlId(m_radios[scope], RADIO_IDS[scope]);
        layout->addWidget(m_radios[scope]);
    }
    SetCtrlId(m_combo1, IDC_VERSION1);
    SetCtrlId(m_combo2, IDC_VERSION2);
    auto* group = new QGroupBox(this);
    auto* versions = new QGridLayout(group);
    auto* label1 = new QLabel(group);
    auto* label2 = new QLabel(group);
    SetCtrlId(label1, IDC_VERSION1_LABEL);
    SetCtrlId(label2, IDC_VERSION2_LABEL);
    versions->addWidget(label1, 0, 0);
    versions->addWidget(m_combo1, 0, 1);
    versions->addWidget(label2, 1, 0);
    versions->addWidget(m_combo2, 1, 1);
    layout->addWidget(group);
    layout->addStretch();
    auto* ok = new QPushButton(this);
    auto* cancel = new QPushButton(this);
    SetCtrlId(ok, IDOK);
    SetCtrlId(cancel, IDCANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    connect(ok, &QPushButton::clicked, this, &CDlgAddCustomList::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgAddCustomList::reject);
    OnInitDialog();
}

bool CDlgAddCustomList::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_ADD_LIST_CAPTION));
    for (int scope = 0; scope < 4; ++scope)
        m_radios[scope]->setText(LoadLangString(RADIO_TEXTS[scope]));
    static_cast<QLabel*>(FindCtrl(this, IDC_VERSION1_LABEL))->setText(LoadLangString(IDS_ADD_LIST_VERSION1));
    static_cast<QLabel*>(FindCtrl(this, IDC_VERSION2_LABEL))->setText(LoadLangString(IDS_ADD_LIST_VERSION2));
    static_cast<QPushButton*>(FindCtrl(this, IDOK))->setText(LoadLangString(IDS_LIST_EDIT));
    static_cast<QPushButton*>(FindCtrl(this, IDCANCEL))->setText(LoadLangString(IDS_CANCEL));
    SkinButtons();
    m_radios[0]->setChecked(true);
    // The catalogue lists its newest version first.
    if (const CMatrixCatalogue* catalogue = MeterCatalogue(); catalogue && !catalogue->versions.empty())
        m_combo1->SelectVersion(catalogue->versions.front());
    m_combo1->setFocus();
    return true;
}

void CDlgAddCustomList::OnOK()
{
    for (int scope = 0; scope < 4; ++scope) {
        if (m_radios[scope]->isChecked())
            m_scope = scope;
    }
    m_version1 = m_combo1->GetSelectedVersion();
    m_version2 = m_combo2->GetSelectedVersion();
    accept();
}
