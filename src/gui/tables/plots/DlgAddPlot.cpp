#include "gui/tables/plots/DlgAddPlot.h"

#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr QSize DIALOG_SIZE_DLU(245, 140);
constexpr int RADIO_IDS[CDlgAddPlot::SCOPES] = {CDlgAddPlot::IDC_SELECTED, CDlgAddPlot::IDC_ALL,
                                                CDlgAddPlot::IDC_CHOSEN};
constexpr unsigned RADIO_TEXTS[CDlgAddPlot::SCOPES] = {IDS_ADD_LIST_SELECTED, IDS_ADD_LIST_ALL, IDS_ADD_LIST_CHOSEN};

} // namespace

CDlgAddPlot::CDlgAddPlot(QWidget* parent) : CDlgBase(IDD, parent)
{
    auto* layout = new QVBoxLayout(this);
    for (int scope = 0; scope < SCOPES; ++scope) {
        m_radios[scope] = new QRadioButton(this);
        SetCtrlId(m_radios[scope], RADIO_IDS[scope]);
        layout->addWidget(m_radios[scope]);
    }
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
    connect(ok, &QPushButton::clicked, this, &CDlgAddPlot::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgAddPlot::reject);
    OnInitDialog();
}

bool CDlgAddPlot::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(IDS_ADD_PLOT_CAPTION));
    for (int scope = 0; scope < SCOPES; ++scope)
        m_radios[scope]->setText(LoadLangString(RADIO_TEXTS[scope]));
    m_radios[0]->setChecked(true);
    static_cast<QPushButton*>(FindCtrl(this, IDOK))->setText(LoadLangString(IDS_LIST_EDIT));
    static_cast<QPushButton*>(FindCtrl(this, IDCANCEL))->setText(LoadLangString(IDS_CANCEL));
    SkinButtons();
    return true;
}

void CDlgAddPlot::OnOK()
{
    for (int scope = 0; scope < SCOPES; ++scope) {
        if (m_radios[scope]->isChecked())
            m_scope = scope;
    }
    accept();
}
