/*
 * Edits a working copy of a value list and builds a new list from it on OK. OnInitDialog copies
 * the entries into m_entries, the rows of m_resultList refer to those copies, and adding, moving
 * and removing change only the rows. OnOK reads the rows from top to bottom into m_result, which
 * the store step fetches with TakeResult before the dialog closes. The source list is read
 * throughout, so it must outlive the dialog.
 */
#include "gui/tables/lists/DlgEditList.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/tables/lists/ValueList.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/tables/lists/ListFinal.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QHeaderView>
#include <algorithm>

namespace {

constexpr QSize DIALOG_SIZE_DLU(480, 300);
// Indexed by the list's scope, so the order must follow the scope numbers 0 to 3; any other scope
// gets an empty text in the caption.
constexpr unsigned SCOPE_TEXTS[] = {IDS_SCOPE_SELECTED, IDS_SCOPE_ALL, IDS_SCOPE_CHOSEN, IDS_SCOPE_NEW_PARAMETERS};

} // namespace

CDlgEditList::CDlgEditList(QWidget* parent, int templateId, bool chosenMeters, const sValueList* list)
    : CDlgValueEditor(parent, templateId, chosenMeters, false), m_list(list), m_resultList(new CListFinal(this))
{
    SetCtrlId(m_resultList, IDC_RESULT);
    MakeLayout(IDC_LIST_LABEL, m_resultList, nullptr, 1, 1);
    connect(m_resultList, &QTreeWidget::itemSelectionChanged, this, &CDlgEditList::UpdateButtons);
    // Rows dragged to another place or deleted with the Delete key change the list too.
    connect(m_resultList, &CListCtrlDragOrder::rowMoved, this, [this] { m_modified = true; });
    connect(m_resultList, &CListCtrlDragOrder::rowDeleted, this, [this] { m_modified = true; });
    resize(GetDialogTemplateSize(this, DIALOG_SIZE_DLU));
    // Needs the labels and buttons from MakeLayout and the result list, so it comes after both.
    OnInitDialog();
}

CDlgEditList::~CDlgEditList() = default;

bool CDlgEditList::OnInitDialog()
{
    CDlgBase::OnInitDialog();
    m_resultList->setFrameShape(QFrame::NoFrame);
    const int scope = m_list->scope;
    InitPicker(IDS_EDIT_LIST_CAPTION, m_list->title,
               scope >= 0 && scope < 4 ? LoadLangString(SCOPE_TEXTS[scope]) : QString(), m_list->title,
               IDS_EDIT_LIST_NAME, IDC_LIST_LABEL, IDS_EDIT_LIST_VALUES);
    m_resultList->setHeaderLabels({LoadLangString(IDS_USM), LoadLangString(IDS_TIP_TEXT)});
    m_resultList->header()->setVisible(m_usms != nullptr);
    m_resultList->header()->setStretchLastSection(true);
    // Column 0 names the meter, which differs between rows only in a list of chosen meters; for
    // the other lists it gets no width and the header is hidden.
    m_resultList->setColumnWidth(0, m_usms ? kUsmColumnWidth : 0);
    // Each copy is allocated on its own, so the pointers given to the rows stay valid when
    // m_entries grows.
    for (const CListEntry& entry : m_list->entries) {
        m_entries.push_back(std::make_unique<CListEntry>(entry));
        m_resultList->AppendEntry(m_entries.back().get());
    }
    UpdateButtons();
    return true;
}

bool CDlgEditList::HasSelectedRows() const
{
    return !m_resultList->GetSelectedRows().empty();
}

// Turns the value selected in the tree into an entry for the list's scope and appends it as the
// last row. Only a list of chosen meters ties the entry to a particular meter; scopes without a
// case here take no added values.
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
    // A value may occur once per meter: the same definition is refused for the same meter but
    // accepted for another one.
    for (int row = 0; row < m_resultList->topLevelItemCount(); ++row) {
        const CListEntry* other = m_resultList->EntryAt(row);
        if (other->definition == def && other->SameMeter(entry))
            return;
    }
    m_entries.push_back(std::make_unique<CListEntry>(entry));
    m_resultList->AppendEntry(m_entries.back().get());
}

// Lays the rows out anew from old row numbers: order gives the new sequence, and an old row left
// out of it disappears. Selected also holds old numbers and is translated to new ones. With order
// {0, 2, 1, 3} and selected {2}, old row 2 is found at i = 1, so row 1 ends up selected.
void CDlgEditList::Rebuild(const std::vector<int>& order, const std::vector<int>& selected)
{
    // The entries are collected before clear(), since the row numbers in order mean nothing once
    // the rows are gone.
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
    // With rows 0 to 3 and rows 1 and 2 selected, kept is {0, 3}. The removed entries stay in
    // m_entries until the dialog is destroyed; only the rows decide what is saved.
    Rebuild(kept, {});
}

void CDlgEditList::OnOK()
{
    if (!TakeModifiedName(m_list->title)) {
        reject();
        return;
    }
    // A null result is how an emptied list is reported, so anything from an earlier attempt has to
    // go first.
    m_result.reset();
    if (m_resultList->topLevelItemCount() > 0) {
        m_result = std::make_unique<sValueList>();
        m_result->kind = m_list->kind;
        m_result->scope = m_list->scope;
        m_result->title = m_name->text();
        // Entries are copied rather than moved, so the rows stay intact if the store step fails
        // and the user presses OK again.
        for (int row = 0; row < m_resultList->topLevelItemCount(); ++row)
            m_result->entries.push_back(*m_resultList->EntryAt(row));
    }
    AcceptStored();
}

// Reached from Cancel and from an OK without changes; clearing the result leaves TakeResult
// nothing to hand over.
void CDlgEditList::reject()
{
    m_result.reset();
    CDlgBase::reject();
}
