/*
 * Handles the filter, the current list and the row lookup for hover lists whose item data points
 * to value lists. Changing the filter rebuilds the rows but keeps the lists, so the pointers stay
 * comparable.
 */
#include "gui/tables/lists/ValueListHoverList.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"

void CValueListHoverList::SetFilter(const QString& text)
{
    m_filter = text;
    Rebuild(true);
}

sValueList* CValueListHoverList::GetSelectedList()
{
    m_current = static_cast<sValueList*>(GetItemData(GetCurSel()));
    return m_current;
}

CUSM* CValueListHoverList::GetListUsm() const
{
    // The first meter of the site is used; without a core or meters the result is null.
    if (!AppCore() || AppCore()->GetMeters().empty())
        return nullptr;
    return AppCore()->GetMeters().front();
}

int CValueListHoverList::FindRow(const sValueList* list) const
{
    // A null list ends the loop at once, so it cannot match a row without data.
    for (int i = 0; list && i < GetItemCount(); ++i) {
        if (GetItemData(i) == list)
            return i;
    }
    return -1;
}

void CValueListHoverList::SelectRowOf(const sValueList* list)
{
    const int row = FindRow(list);
    SetCurSel(row, false);
    if (row >= 0)
        EnsureVisible(row);
}

bool CValueListHoverList::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        OnLanguageChanged();
        return true;
    }
    return CSparkHoverList::event(e);
}
