/*
 * Builds a column of radio buttons from a table of choices and reports the checked one by its
 * index. The constructor only creates and wires the controls; OnInitDialog sets the texts and
 * checks the first radio, and a derived constructor calls it once its own controls exist. OK runs
 * OnOK, which records the index, lets OnChosen collect more and then accepts; Cancel rejects
 * directly.
 */
#include "gui/tables/lists/DlgAddScope.h"

#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgAddScope::CDlgAddScope(int templateId, unsigned captionId, const std::vector<sChoice>& choices, QSize sizeDlu,
                           QWidget* parent)
    : CDlgBase(templateId, parent), m_captionId(captionId), m_choices(choices), m_layout(new QVBoxLayout(this))
{
    for (const sChoice& choice : m_choices) {
        m_radios.push_back(new QRadioButton(this));
        SetCtrlId(m_radios.back(), choice.id);
        m_layout->addWidget(m_radios.back());
    }
    m_layout->addStretch();
    auto* ok = new QPushButton(this);
    auto* cancel = new QPushButton(this);
    SetCtrlId(ok, IDOK);
    SetCtrlId(cancel, IDCANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    m_layout->addLayout(buttons);
    resize(GetDialogTemplateSize(this, sizeDlu));
    connect(ok, &QPushButton::clicked, this, &CDlgAddScope::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgAddScope::reject);
}

void CDlgAddScope::AddBelowChoices(QWidget* control)
{
    // The layout holds the radios, then these controls, then the stretch and the buttons. With
    // four radios the first control goes in at index 4 and the next at 5, so they keep their call
    // order.
    m_layout->insertWidget(static_cast<int>(m_radios.size()) + m_below++, control);
}

bool CDlgAddScope::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    setWindowTitle(LoadLangString(m_captionId));
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        m_radios[i]->setText(LoadLangString(m_choices[i].textId));
    if (!m_radios.empty())
        m_radios.front()->setChecked(true);
    static_cast<QPushButton*>(FindCtrl(this, IDOK))->setText(LoadLangString(IDS_LIST_EDIT));
    static_cast<QPushButton*>(FindCtrl(this, IDCANCEL))->setText(LoadLangString(IDS_CANCEL));
    SkinButtons();
    return true;
}

void CDlgAddScope::OnOK()
{
    // Radios with the same parent exclude each other in Qt, so at most one index matches; with
    // none checked m_scope keeps its value, initially 0.
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]->isChecked())
            m_scope = static_cast<int>(i);
    }
    // Runs after m_scope is set and before the dialog closes, so an override can use GetScope()
    // and read its controls.
    OnChosen();
    accept();
}
