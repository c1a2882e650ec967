/*
 * Adds two catalogue-version combos to the scope question and keeps the versions picked there for
 * the caller. The base constructor makes the radios and buttons, this constructor slips the combos
 * in between, and only then calls OnInitDialog to set the texts. On OK the base records the
 * checked index and calls OnChosen, so the version getters return null until then.
 */
#include "gui/tables/lists/DlgAddCustomList.h"

#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr QSize DIALOG_SIZE_DLU(245, 266);

} // namespace

// The order of the choices matters: the index of the checked one becomes the new list's scope
// unchanged, so checking IDC_CHOSEN, the third entry, gives 2.
CDlgAddCustomList::CDlgAddCustomList(QWidget* parent)
    : CDlgAddScope(IDD, IDS_ADD_LIST_CAPTION,
                   {{IDC_SELECTED, IDS_ADD_LIST_SELECTED},
                    {IDC_ALL, IDS_ADD_LIST_ALL},
                    {IDC_CHOSEN, IDS_ADD_LIST_CHOSEN},
                    {IDC_UPGRADE, IDS_ADD_LIST_UPGRADE}},
                   DIALOG_SIZE_DLU, parent)
    , m_combo1(new CMatrixCombo(this))
    , m_combo2(new CMatrixCombo(this))
{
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
    AddBelowChoices(group);
    // Comes last because OnInitDialog looks up the two labels by the ids set above.
    OnInitDialog();
}

bool CDlgAddCustomList::OnInitDialog()
{
    CDlgAddScope::OnInitDialog();
    static_cast<QLabel*>(FindCtrl(this, IDC_VERSION1_LABEL))->setText(LoadLangString(IDS_ADD_LIST_VERSION1));
    static_cast<QLabel*>(FindCtrl(this, IDC_VERSION2_LABEL))->setText(LoadLangString(IDS_ADD_LIST_VERSION2));
    // The catalogue lists its newest version first.
    if (const CMatrixCatalogue* catalogue = MeterCatalogue(); catalogue && !catalogue->versions.empty())
        m_combo1->SelectVersion(catalogue->versions.front());
    m_combo1->setFocus();
    return true;
}

// Reads both combos whichever choice is checked; the caller uses the versions only for an upgrade
// list.
void CDlgAddCustomList::OnChosen()
{
    m_version1 = m_combo1->GetSelectedVersion();
    m_version2 = m_combo2->GetSelectedVersion();
}
