/*
 * Fills a list with the log kinds that apply to a meter and translates between rows and kinds.
 * Because some kinds are left out, a row number is not a kind: each row carries its kind as item
 * data, and lookups go through KindOfRow and RowOfKind. A change of language or user level runs
 * Fill again for the remembered meter.
 */
#include "gui/tables/lists/ListLogs.h"

#include "core/app/AppCore.h"
#include "core/app/users/UserLevels.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"

namespace {

bool IsListed(int kind, const CUSM* meter)
{
    // The kinds numbered below the substitutes need no meter, so this test relies on the order of
    // the kind constants.
    if (kind < LOG_KIND_SUBSTITUTES)
        return true;
    if (!meter)
        return false;
    if (kind == LOG_KIND_SUBSTITUTES)
        return AppCore() && AppCore()->GetUserLevel() == USER_LEVEL_EXPERT && meter->GetVersionNumber() >= 0;
    // Archives live at another unit address on the same TCP endpoint.
    return meter->GetMaster() && meter->GetMaster()->IsTcpReady();
}

} // namespace

CListLogs::CListLogs(QWidget* parent) : CSparkHoverList(parent)
{
    Fill(nullptr);
}

void CListLogs::Fill(CUSM* meter)
{
    // Must be read before the rows are deleted, as the kind is stored in the row.
    const int selected = GetCurSelKind();
    m_meter = meter;
    DeleteAllItems();
    for (int kind = 0; kind < LOG_KIND_COUNT; ++kind) {
        if (IsListed(kind, meter)) {
            // The kind rides along, so the selection survives a change of language.
            const int row = InsertItem(GetItemCount(), GetLogKindName(kind));
            // Stored plus one, so that kind 0 becomes 1 and differs from a row with null data.
            SetItemData(row, reinterpret_cast<void*>(static_cast<std::intptr_t>(kind + 1)));
        }
    }
    const int row = RowOfKind(selected);
    SetCurSel(row >= 0 ? row : 0, false);
    UpdateScrollBars();
}

int CListLogs::KindOfRow(int row) const
{
    // Undoes the shift made in Fill: data 3 is kind 2, and null data is LOG_KIND_NONE.
    const auto data = reinterpret_cast<std::intptr_t>(GetItemData(row));
    return data > 0 ? static_cast<int>(data - 1) : LOG_KIND_NONE;
}

int CListLogs::RowOfKind(int kind) const
{
    for (int row = 0; row < GetItemCount(); ++row)
        if (KindOfRow(row) == kind)
            return row;
    return -1;
}

int CListLogs::GetCurSelKind() const
{
    return KindOfRow(GetCurSel());
}

void CListLogs::SelectKind(int kind)
{
    const int row = RowOfKind(kind);
    if (row < 0)
        return;
    SetCurSel(row, true);
    EnsureVisible(row);
}

bool CListLogs::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
    case WM_APP_USER_LEVEL_CHANGED:
        Fill(m_meter);
        return true;
    default:
        return CSparkHoverList::event(e);
    }
}
