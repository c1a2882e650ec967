#pragma once
// The value-list editor's list of values: rows on white, the selected ones grey, each cell's
// text dark, 3 pixels into its cell, on one line. A row carries its list entry.
#include "gui/ui/grid/ListCtrlDragOrder.h"

class CListEntry;

class CListFinal : public CListCtrlDragOrder
{
    Q_OBJECT
public:
    static constexpr int kTextIndent = 3;

    explicit CListFinal(QWidget* parent = nullptr);

    // Appends a row for the entry (owned by the caller).
    void AppendEntry(CListEntry* entry);
    CListEntry* EntryAt(int row) const;
    std::vector<int> GetSelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
};
