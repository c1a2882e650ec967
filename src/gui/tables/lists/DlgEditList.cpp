#include "gui/tables/lists/DlgEditList.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/ValueList.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/tables/lists/ListFinal.h"
#include "gui/tables/lists/ValueEditorLayout.h"
#include "gui/ui/controls/MatrixCombo.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr QSize DIALOG_SIZE_DLU(480, 300);
constexpr unsigned SCOPE_TEXTS[] = {IDS_SCOPE_SELECTED, IDS_SCOPE_ALL, IDS_SCOPE_CHOSEN, IDS_SCOPE_NEW_PARAMETERS};


} // namespace

CDlgEditList::CDlgEditList(QWidget* parent, int templateId, bool chosenMeters, const sValueList* list)
    : CDlgBase(templateId, parent)
    , m_list(list)
    , m_chosenMeters(chosenMeters)
    , m_name(new CSparkColorEdit(this))
    , m_search(new CSparkColorEditWithPng(this))
    , m_tree(new CTreeValues(this))
    , m_resultList(new CListFinal(this))
{
    if (templateId == IDD_CHOSEN_METERS)
        m_usms = new CSparkHoverList(this);
    else
        m_version = new CMatrixCombo(this);
    MakeLayout();
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    OnInitDialog();
}

CDlgEditList::~CDlgEditList() = default;

void CDlgEditList::MakeLayout()
{
    SetCtrlId(m_resultList, IDC_RESULT);
    QVBoxLayout* left = MakeValuePickerColumn(this, {m_name, m_usms, m_version, m_search, m_tree});

    auto* add = new CSparkButton(this);
    SetCtrlId(add, IDC_ADD);
    CSparkButton* remove = nullptr;
    QVBoxLayout* rowButtons = MakeRowButtons(this, [this](ERowMove move) { MoveSelected(move); }, &remove);
    auto* right = new QGridLayout;
    right->addWidget(ValueEditorLabel(this, IDC_LIST_LABEL), 0, 0);
    right->addWidget(m_resultList, 1, 0);
    right->addLayout(rowButtons, 1, 1);
    right->setRowStretch(1, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(add, 0, Qt::AlignVCenter);
    columns->addLayout(right, 1);
    CSparkButton* ok = nullptr;
    CSparkButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeOkCancelRow(this, &ok, &cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &CDlgEditList::AddSelectedValue);
    connect(remove, &QPushButton::clicked, this, &CDlgEditList::RemoveSelected);
    connect(ok, &QPushButton::clicked, this, &CDlgEditList::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgEditList::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CDlgEditList::AddSelectedValue);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDlgEditList::UpdateButtons);
    connect(m_resultList, &QTreeWidget::itemSelectionChanged, this, &CDlgEditList::UpdateButtons);
    // Rows dragged to another place or deleted with the Delete key change the list too.
    connect(m_resultList, &CListCtrlDragOrder::rowMoved, this, [this] { m_modified = true; });
    connect(m_resultList, &CListCtrlDragOrder::rowDeleted, this, [this] { m_modified = true; });
    connect(m_search, &QLineEdit::textChanged, this, &CDlgEditList::FillTree);
    if (m_version)
        connect(m_version, &QComboBox::currentIndexChanged, this, &CDlgEditList::FillTree);
}

CSparkButton* CDlgEditList::Button(int id) const
{
    return static_cast<CSparkButton*>(FindCtrl(const_cast<CDlgEditList*>(this), id));
}

bool CDlgEditList::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    m_tree->setFrameShape(QFrame::NoFrame);
    m_resultList->setFrameShape(QFrame::NoFrame);
    const int scope = m_list->scope;
    setWindowTitle(Sprintf(u"%s - %s (%s)", LoadLangString(IDS_EDIT_LIST_CAPTION), m_list->title,
                           scope >= 0 && scope < 4 ? LoadLangString(SCOPE_TEXTS[scope]) : QString()));
    m_name->SetText(m_list->title);
    if (m_usms) {
        for (CUSM* meter : AppCore()->GetMeters()) {
            const int row = m_usms->InsertItem(m_usms->GetItemCount(), meter->GetName());
            m_usms->SetItemData(row, meter);
        }
        m_usms->SetCurSel(0, true);
    } else {
        FillTree();
    }
    m_resultList->setHeaderLabels({LoadLangString(IDS_USM), LoadLangString(IDS_TIP_TEXT)});
    m_resultList->header()->setVisible(m_usms != nullptr);
    m_resultList->header()->setStretchLastSection(true);
    m_resultList->setColumnWidth(0, m_usms ? kUsmColumnWidth : 0);
    for (const CListEntry& entry : m_list->entries) {
        m_entries.push_back(std::make_unique<CListEntry>(entry));
        m_resultList->AppendEntry(m_entries.back().get());
    }
    m_search->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    m_search->SetCueText(LoadLangString(IDS_SEARCH_VALUE));
    CSparkButton* add = Button(IDC_ADD);
    add->SetPng(IDP_ADD_RIGHT, false);
    add->setText(LoadLangString(IDS_EDIT_LIST_ADD));
    SetRowButtonTips(this, ToolTips());
    const std::pair<int, unsigned> labels[] = {{IDC_NAME_LABEL, IDS_EDIT_LIST_NAME},
                                               {IDC_USM_LABEL, IDS_EDIT_LIST_CHOOSE_USM},
                                               {IDC_VALUE_LABEL, IDS_EDIT_LIST_CHOOSE_VALUE},
                                               {IDC_LIST_LABEL, IDS_EDIT_LIST_VALUES},
                                               {IDC_VERSION_LABEL, IDS_EDIT_LIST_VERSION}};
    for (const auto& [id, text] : labels) {
        if (auto* label = qobject_cast<QLabel*>(FindCtrl(this, id)))
            label->setText(LoadLangString(text));
    }
    Button(IDOK)->setText(LoadLangString(IDS_EDIT_LIST_SAVE));
    Button(IDCANCEL)->setText(LoadLangString(IDS_LISTS_CANCEL));
    UpdateButtons();
    return true;
}

CUSM* CDlgEditList::ChosenUsm() const
{
    if (m_usms && m_usms->GetCurSel() >= 0)
        return static_cast<CUSM*>(m_usms->GetItemData(m_usms->GetCurSel()));
    const auto& meters = AppCore()->GetMeters();
    return meters.empty() ? nullptr : meters.front();
}

void CDlgEditList::FillTree()
{
    if (m_version) {
        m_tree->Fill(m_version->GetSelectedVersion(), m_search->text(), false);
    } else {
        const CUSM* meter = ChosenUsm();
        m_tree->Fill(meter ? meter->GetUsmWerte() : nullptr, m_search->text(), false);
    }
    UpdateButtons();
}

void CDlgEditList::UpdateButtons()
{
    Button(IDC_ADD)->setEnabled(m_tree->GetSelectedDefinition() != nullptr);
    const bool selected = !m_resultList->GetSelectedRows().empty();
    for (int id : {IDC_TOP, IDC_UP, IDC_DOWN, IDC_END, IDC_REMOVE})
        Button(id)->setEnabled(selected);
}

void CDlgEditList::AddSelectedValue()
{
    m_modified = true;
    int which = 0;
    CUSM* meter = nullptr;
    switch (m_list->scope) {
    case SCOPE_SELECTED:
        which = SELECTED_USM;
        break;
    case SCOPE_ALL:
        which = ALL_USM;
        break;
    case SCOPE_CHOSEN:
        which = FIXED_USM;
        meter = ChosenUsm();
        if (!meter)
            return;
        break;
    default:
        return;
    }
    const auto* def = static_cast<const Cusewert*>(m_tree->GetSelectedDefinition());
    if (!def)
        return;
    const CListEntry entry(which, def, meter);
    for (int row = 0; row < m_resultList->topLevelItemCount(); ++row) {
        const CListEntry* other = m_resultList->EntryAt(row);
        if (other->definition == def && other->SameMeter(entry))
            return;
    }
    m_entries.push_back(std::make_unique<CListEntry>(entry));
    m_resultList->AppendEntry(m_entries.back().get());
}

void CDlgEditList::Rebuild(const std::vector<int>& order, const std::vector<int>& selected)
{
    std::vector<CListEntry*> entries;
    for (int row : order)
        entries.push_back(m_resultList->EntryAt(row));
    m_resultList->clear();
    for (CListEntry* entry : entries)
        m_resultList->AppendEntry(entry);
    std::vector<int> newRows;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (std::find(selected.begin(), selected.end(), order[i]) != selected.end())
            newRows.push_back(static_cast<int>(i));
    }
    m_resultList->SelectRows(newRows);
    UpdateButtons();
}

void CDlgEditList::MoveSelected(ERowMove move)
{
    m_modified = true;
    const std::vector<int> selected = m_resultList->GetSelectedRows();
    Rebuild(MoveRows(m_resultList->topLevelItemCount(), selected, move), selected);
}

void CDlgEditList::RemoveSelected()
{
    m_modified = true;
    const std::vector<int> selected = m_resultList->GetSelectedRows();
    std::vector<int> kept;
    for (int row = 0; row < m_resultList->topLevelItemCount(); ++row) {
        if (std::find(selected.begin(), selected.end(), row) == selected.end())
            kept.push_back(row);
    }
    Rebuild(kept, {});
}

void CDlgEditList::OnOK()
{
    const QString name = m_name->text();
    if (name != m_list->title)
        m_modified = true;
    if (!m_modified) {
        reject();
        return;
    }
    m_result.reset();
    if (m_resultList->topLevelItemCount() > 0) {
        m_result = std::make_unique<sValueList>();
        m_result->kind = m_list->kind;
        m_result->scope = m_list->scope;
        m_result->title = name;
        for (int row = 0; row < m_resultList->topLevelItemCount(); ++row)
            m_result->entries.push_back(*m_resultList->EntryAt(row));
    }
    accept();
}

void CDlgEditList::reject()
{
    m_result.reset();
    CDlgBase::reject();
}

bool CDlgEditList::event(QEvent* e)
{
    // A meter chosen at the left shows its catalogue version's values.
    if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::event(e);
}

void CDlgEditList::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    // Shown, the controls live in the dialog's content, which then hears the meter chooser.
    if (Content() != this)
        Content()->installEventFilter(this);
}

bool CDlgEditList::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Content() && CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        FillTree();
        return true;
    }
    return CDlgBase::eventFilter(watched, e);
}
