/*
 * Lists a meter's value groups and keeps the selection across rebuilds, filter changes and saved
 * settings. Rebuild makes the groups anew only when keep is false, then inserts a row for each
 * group that passes the filter and the meter's checks. Rows and m_current point at groups held in
 * m_groups, so they cannot outlast a new set. What carries a selection over is the letters of a
 * group's first value, which FindGroup looks up.
 */
#include "gui/tables/lists/ListUsmValues.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/lists/UsmValueGroups.h"
#include "core/util/Xml.h"

CListUsmValues::CListUsmValues(QWidget* parent) : CValueListHoverList(parent) {}

QString CListUsmValues::GroupLetters(const sValueList* group, const CUSM* meter)
{
    if (!group || group->entries.empty())
        return {};
    return group->entries.front().definition->GetCoordPrefix(meter);
}

sValueList* CListUsmValues::FindGroup(const QString& letters, const CUSM* meter) const
{
    for (const auto& group : m_groups) {
        // Empty letters match nothing; otherwise they would find the first group without entries.
        if (!letters.isEmpty() && GroupLetters(group.get(), meter) == letters)
            return group.get();
    }
    return nullptr;
}

void CListUsmValues::Rebuild(bool keep)
{
    const CUSM* meter = GetListUsm();
    QString letters;
    // The letters are taken while m_current still points at a living group. If its first value
    // does not exist for the meter, they stay empty.
    if (m_current && !m_current->entries.empty() && Cusewert::ExistsFor(m_current->entries.front().definition, meter))
        letters = GroupLetters(m_current, meter);
    DeleteAllItems();
    if (!keep) {
        // Cleared because the assignment below replaces the groups it points into.
        m_current = nullptr;
        m_groups = BuildUsmValueGroups(meter);
    }
    for (const auto& group : m_groups) {
        if (!meter || !group->IsShownForUsm(meter, m_filter) || !meter->IsPathTextValid(group->GetTitle()))
            continue;
        const int row = InsertItem(GetItemCount(), group->GetTitle());
        SetItemData(row, group.get());
    }
    UpdateScrollBars();
    if (!letters.isEmpty())
        m_current = FindGroup(letters, meter);
    // When the filter hides the current group, it stays current but no row is selected. Without a
    // current group, only a full rebuild falls back to the first row.
    if (m_current)
        SelectRowOf(m_current);
    else if (!keep)
        SetCurSel(GetItemCount() > 0 ? 0 : -1, false);
}

void CListUsmValues::ReadSettings(const xmlNode* element)
{
    QString letters;
    if (!XmlGetChildText(element, SELECTED_LIST, letters) || letters.isEmpty())
        return;
    sValueList* group = FindGroup(letters, GetListUsm());
    if (!group)
        return;
    m_current = group;
    // The saved group may have no row under the present filter; it still becomes the current one.
    const int row = FindRow(group);
    SetCurSel(row, true);
    if (row >= 0)
        EnsureVisible(row);
}

void CListUsmValues::WriteSettings(xmlNode* element) const
{
    if (m_current)
        XmlAddChildText(element, SELECTED_LIST, GroupLetters(m_current, GetListUsm()));
}

void CListUsmValues::OnLanguageChanged()
{
    const CUSM* meter = GetListUsm();
    for (int row = 0; row < GetItemCount(); ++row) {
        auto* group = static_cast<sValueList*>(GetItemData(row));
        if (!group || group->entries.empty())
            continue;
        group->title = group->entries.front().definition->GetMenuName(meter);
        SetItemText(row, group->GetTitle());
    }
}
