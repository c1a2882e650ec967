/*
 * Polls one status word by timer and shows its bits as coloured cells with counters. Show clears
 * the grid, registers the values to read, lays out the cells and starts the timer; Refresh then
 * reads through the same m_registrations. Row 0 is the heading and bit n stands in row n + 1.
 * Column 0 has the bit's number, columns 1 to m_columns the values and the last one the name.
 * m_shown guards the code that needs a meter and an entry.
 */
#include "gui/tables/statusbits/GridUsmStatusBits.h"
#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/tables/statusbits/StatusBitLayout.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "gui/ui/draw/DrawText.h"

#include <QTimerEvent>

namespace {

constexpr int BIT_ROWS = kStatusBits;
constexpr int COLUMN_BIT = 0;
constexpr unsigned CENTRED = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

CGridUsmStatusBits::CGridUsmStatusBits(QWidget* parent) : CSparkGrid(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
}

// The column counts value columns from 0, so it is one less than the grid's own column. Anything
// out of range gives 0.
int CGridUsmStatusBits::GetCounter(int bit, int column) const
{
    if (bit < 0 || bit >= kStatusBits || column < 0 || column >= m_columns)
        return 0;
    return m_counters[static_cast<std::size_t>(bit)][static_cast<std::size_t>(column)];
}

void CGridUsmStatusBits::Clear()
{
    // Reading stops before the meter is dropped. The counters stay as they are until Show zeroes
    // them; with m_columns at 0, GetCounter gives 0 meanwhile.
    m_timer.stop();
    m_registrations.UnregisterAll();
    m_meter = nullptr;
    m_entry = {};
    m_shown = false;
    m_columns = 0;
    SetRowCount(GetFixedRowCount());
    SetColumnCount(0);
}

void CGridUsmStatusBits::Show(CUSM* meter, const sBitNameEntry* entry)
{
    // Keeps the running counters when the same word is picked again. The sets are compared, not
    // the entries, whose addresses change when the caller rebuilds its list.
    if (m_shown && meter == m_meter && entry && entry->set == m_entry.set)
        return;
    Clear();
    if (!meter || !entry || !entry->set)
        return;
    m_meter = meter;
    m_entry = *entry;
    m_shown = true;
    m_counters = {};
    SetFixedRowCount(1);
    SetRowCount(1 + BIT_ROWS);

    CMbRegisterSet set(m_registrations, meter->GetMaster());
    if (IsPerPath()) {
        // The columns follow the whole site's meters; a path not active on this meter keeps its
        // column but registers nothing.
        m_columns = SitePathColumns(AppCore()->GetMeters());
        for (int i = 0; i < m_columns; ++i) {
            if (const Cusewert* def = m_entry.definitions[i]; def && meter->IsPathActive(i))
                def->Register(meter, &set);
        }
    } else {
        m_columns = 1;
        if (const Cusewert* def = m_entry.definitions[0])
            def->Register(meter, &set);
    }
    // Two more for the number and the name: 3 paths make 5 columns, with the name in column 4.
    SetColumnCount(m_columns + 2);
    for (int row = 1; row <= BIT_ROWS; ++row) {
        for (int c = 0; c < m_columns + 2; ++c) {
            SetItemState(row, c, GVIS_READONLY);
            if (c <= m_columns)
                SetItemFormat(row, c, CENTRED);
        }
    }
    SetTexts();
    AutoSizeColumns();
    ApplyWidths();
    m_timer.start(REFRESH_MS, this);
}

void CGridUsmStatusBits::SetTexts()
{
    if (!m_shown)
        return;
    for (int bit = 0; bit < BIT_ROWS; ++bit) {
        SetItemText(bit + 1, COLUMN_BIT, Sprintf(u"%d", bit));
        SetItemText(bit + 1, m_columns + 1, m_entry.set->GetBitName(bit));
    }
    if (IsPerPath()) {
        SetItemText(0, 1, Sprintf(u"%s 1..%d", LoadLangString(IDS_PATH), m_columns));
        MergeCells(0, 1, 0, m_columns);
    }
    SetItemText(0, m_columns + 1, LoadLangString(IDS_TIP_DESCRIPTION));
}

void CGridUsmStatusBits::ApplyWidths()
{
    if (!m_shown)
        return;
    // Number and value cells are as wide as a row is high, and the name takes the rest. With rows
    // of 20, 3 paths and a viewport of 300, that leaves 300 - 4 * 20 = 220.
    const int square = GetRowHeight(1);
    int used = 0;
    for (int c = 0; c <= m_columns; ++c) {
        SetColumnWidth(c, square);
        used += square;
    }
    SetColumnWidth(m_columns + 1, std::max(0, viewport()->width() - used));
}

// Repeats the test by which Show registers a column.
bool CGridUsmStatusBits::IsColumnRead(int column) const
{
    const Cusewert* def = m_entry.definitions[column];
    return def && (!IsPerPath() || m_meter->IsPathActive(column));
}

void CGridUsmStatusBits::Refresh()
{
    if (!m_shown)
        return;
    const CMbRegisterSet set(m_registrations, m_meter->GetMaster());
    for (int c = 0; c < m_columns; ++c) {
        int value = 0;
        // A column that is not read or fails to read keeps its last colours and counts.
        if (!IsColumnRead(c) || !m_entry.definitions[c]->ReadInt(m_meter, &set, &value))
            continue;
        for (int bit = 0; bit < kStatusBits; ++bit) {
            // Bits without a name stay blank and are not counted.
            if (m_entry.set->GetBitName(bit).isEmpty())
                continue;
            // A value of 5 (binary 101) sets bits 0 and 2.
            const bool on = (value >> bit) & 1;
            int& counter = m_counters[static_cast<std::size_t>(bit)][static_cast<std::size_t>(c)];
            if (on)
                ++counter;
            SetItemBkColour(bit + 1, c + 1, StatusBitCellColour(on, m_entry.set->red[bit]));
            SetItemText(bit + 1, c + 1, Sprintf(u"%d", counter));
        }
    }
    viewport()->update();
}

bool CGridUsmStatusBits::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        viewport()->update();
        return true;
    }
    return CSparkGrid::event(e);
}

void CGridUsmStatusBits::resizeEvent(QResizeEvent* e)
{
    CSparkGrid::resizeEvent(e);
    ApplyWidths();
}

void CGridUsmStatusBits::timerEvent(QTimerEvent* e)
{
    // Other timers belong to the base class and must reach it.
    if (e->timerId() == m_timer.timerId())
        Refresh();
    else
        CSparkGrid::timerEvent(e);
}
