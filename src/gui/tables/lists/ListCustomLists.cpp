#include "gui/tables/lists/ListCustomLists.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/tables/lists/DlgAddCustomList.h"
#include "gui/tables/lists/DlgEditList.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int TITLE_STYLE = 1;
constexpr int PANE_MARGIN = 10;

struct sPaneWidths
{
    int icons = 0;
    int widestTitle = 0;
};

sPaneWidths& PaneWidths()
{
    static sPaneWidths widths;
    return widths;
}

int IconCount(const sValueList& list)
{
    return (IsPredefinedList(&list) ? 1 : 0) + (list.HasSeveralUsms() ? 1 : 0);
}

} // namespace

void ComputeValueListWidths()
{
    sPaneWidths widths;
    for (const auto& list : GetValueLists()) {
        widths.icons = std::max(widths.icons, IconCount(*list));
        widths.widestTitle = std::max(widths.widestTitle, MeasureText(list->GetTitle(), TITLE_STYLE).width());
    }
    PaneWidths() = widths;
}

int GetValueListPaneWidth()
{
    const sPaneWidths& widths = PaneWidths();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           widths.icons * CListCustomLists::kIconWidth + widths.widestTitle + PANE_MARGIN;
}

CListCustomLists::CListCustomLists(QWidget* parent) : CValueListHoverList(parent)
{
    AcquireValueLists();
    ComputeValueListWidths();
}

CListCustomLists::~CListCustomLists()
{
    ReleaseValueLists();
}

bool CListCustomLists::IsHeaderItem(int index) const
{
    return GetItemData(index) == nullptr;
}

void CListCustomLists::Rebuild(bool keep)
{
    // Only lists of the store can be current (a list window outside a frame hears no broadcast).
    const auto& lists = GetValueLists();
    if (std::none_of(lists.begin(), lists.end(), [this](const auto& list) { return list.get() == m_current; }))
        m_current = nullptr;
    const QString title = m_current ? m_current->title : QString();
    DeleteAllItems();
    SetCurSel(-1, false);
    CUSM* meter = GetListUsm();
    std::vector<sValueList*> siteSpecific;
    bool universalHeader = false;
    for (const auto& item : lists) {
        sValueList* list = item.get();
        if (!keep && list->scope == SCOPE_VARIABLE_UNITS)
            list->FillVariableUnits(meter);
        if (!meter || !list->IsShownForUsm(meter, m_filter) || !meter->IsPathTextValid(list->GetTitle()))
            continue;
        if (list->scope == SCOPE_CHOSEN) {
            siteSpecific.push_back(list);
            continue;
        }
        if (!universalHeader) {
            InsertItem(GetItemCount(), LoadLangString(IDS_LISTS_UNIVERSAL));
            universalHeader = true;
        }
        SetItemData(InsertItem(GetItemCount(), list->GetTitle()), list);
    }
    if (!siteSpecific.empty()) {
        InsertItem(GetItemCount(), QString());
        InsertItem(GetItemCount(), LoadLangString(IDS_LISTS_SITE_SPECIFIC));
        for (sValueList* list : siteSpecific)
            SetItemData(InsertItem(GetItemCount(), list->GetTitle()), list);
    }
    SetContentWidth(GetMaxItemWidth() + PaneWidths().icons * kIconWidth);
    UpdateScrollBars();

    if (m_current) {
        for (const auto& item : lists) {
            if (item->title == title) {
                m_current = item.get();
                break;
            }
        }
    }
    if (m_current) {
        SelectRowOf(m_current);
        return;
    }
    if (keep)
        return;
    int row = -1;
    if (const sValueList* remembered = FindRememberedValueList(false))
        row = FindRow(remembered);
    for (int i = 0; row < 0 && i < GetItemCount(); ++i) {
        if (!IsHeaderItem(i))
            row = i;
    }
    SetCurSel(row, false);
    if (row >= 0)
        EnsureVisible(row);
}

void CListCustomLists::DrawItem(QPainter& painter, int index, const QRect& rect)
{
    CSparkHoverList::DrawItem(painter, index, rect);
    const auto* list = static_cast<const sValueList*>(GetItemData(index));
    if (!list)
        return;
    // Both icons stand at the same place: a predefined list over several meters shows the
    // predefined icon over the meters icon.
    const int x = rect.left() + GetMaxItemWidth() + kIconGap;
    for (int png : {IDP_SEVERAL_METERS, IDP_PREDEFINED}) {
        const bool shown = png == IDP_SEVERAL_METERS ? list->HasSeveralUsms() : IsPredefinedList(list);
        if (shown)
            DrawPng(painter, x, rect.top() + (rect.height() - GetPngSize(png).height()) / 2, png);
    }
}

void CListCustomLists::contextMenuEvent(QContextMenuEvent* e)
{
    const int row = HitTest(e->pos());
    const auto* list = static_cast<const sValueList*>(GetItemData(row));
    if (!list || IsPredefinedList(list))
        return;
    QMenu menu(this);
    QAction* edit = menu.addAction(LoadLangString(IDS_LIST_EDIT));
    QAction* remove = menu.addAction(LoadLangString(IDS_LIST_DELETE));
    const QAction* chosen = menu.exec(e->globalPos());
    if (chosen)
        OnContextCommand(row, chosen == edit ? ID_EDIT : (chosen == remove ? ID_DELETE : 0));
}

void CListCustomLists::OnContextCommand(int row, int command)
{
    auto* list = static_cast<sValueList*>(GetItemData(row));
    if (!list || IsPredefinedList(list))
        return;
    if (command == ID_EDIT)
        AddOrEditList(list);
    else if (command == ID_DELETE)
        AskDelete(list);
}

void CListCustomLists::AskDelete(sValueList* list)
{
    if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_DELETE_LIST_QUESTION),
                          list->GetTitle()) == IDYES)
        ReplaceValueList(list, nullptr);
}

void CListCustomLists::DeleteSelectedList()
{
    if (auto* list = static_cast<sValueList*>(GetItemData(GetCurSel())))
        AskDelete(list);
}

QString CListCustomLists::NewListTitle()
{
    const QString format = LoadLangString(IDS_USER_LIST_TITLE);
    for (int n = 1;; ++n) {
        const QString title = Sprintf(format, n);
        const auto& lists = GetValueLists();
        if (std::none_of(lists.begin(), lists.end(), [&](const auto& list) { return list->title == title; }))
            return title;
    }
}

void CListCustomLists::AddOrEditList(sValueList* list)
{
    // A list of variable units is refilled from the meter; there is nothing to edit in it.
    if (list && (list->scope == SCOPE_VARIABLE_UNITS || IsPredefinedList(list)))
        return;
    std::unique_ptr<sValueList> added;
    if (!list) {
        CDlgAddCustomList dialog(parentWidget());
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        added = std::make_unique<sValueList>();
        added->scope = dialog.GetScope();
        added->kind = added->scope == SCOPE_CHOSEN ? LIST_SITE : LIST_USER;
        added->title = NewListTitle();
        if (added->scope == SCOPE_NEW_PARAMETERS)
            added->AddNewParameters(dialog.GetVersion1(), dialog.GetVersion2());
        list = added.get();
    }
    const bool chosenMeters = list->scope == SCOPE_CHOSEN;
    CDlgEditList editor(this, chosenMeters ? CDlgEditList::IDD_CHOSEN_METERS : CDlgEditList::IDD_VERSION,
                        chosenMeters, list);
    if (RunModal(editor) != QDialog::Accepted)
        return;
    std::unique_ptr<sValueList> result = editor.TakeResult();
    if (!added) {
        ReplaceValueList(list, std::move(result));
        return;
    }
    if (!result)
        return;
    sValueList* shown = result.get();
    ReplaceValueList(nullptr, std::move(result));
    const int row = FindRow(shown);
    if (row >= 0) {
        SetCurSel(row, true);
        EnsureVisible(row);
    }
}

void CListCustomLists::OnListReplaced(const sValueList* old, sValueList* replacement)
{
    if (old && old == m_current)
        m_current = replacement;
}

void CListCustomLists::ReadSettings(const xmlNode* element)
{
    QString title;
    if (!XmlGetChildText(element, SELECTED_LIST, title) || title.isEmpty())
        return;
    for (const auto& list : GetValueLists()) {
        if (list->title != title)
            continue;
        const int row = FindRow(list.get());
        if (row < 0)
            return;
        m_current = list.get();
        SetCurSel(row, true);
        EnsureVisible(row);
        return;
    }
}

void CListCustomLists::WriteSettings(xmlNode* element) const
{
    // Without a current list there is nothing to select again.
    if (m_current)
        XmlAddChildText(element, SELECTED_LIST, m_current->title);
}

void CListCustomLists::OnLanguageChanged()
{
    ComputeValueListWidths();
    if (GetItemCount() > 0)
        Rebuild(false);
}

bool CListCustomLists::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_VALUE_LIST_REPLACED: {
        const auto* message = static_cast<CAppEvent*>(e);
        OnListReplaced(reinterpret_cast<const sValueList*>(message->wParam()),
                       reinterpret_cast<sValueList*>(message->lParam()));
        return true;
    }
    case WM_APP_VALUE_LISTS_CHANGED:
        // The screen rebuilds the pane; the widths follow every saved change.
        ComputeValueListWidths();
        return true;
    default:
        return CValueListHoverList::event(e);
    }
}
