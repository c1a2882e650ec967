/*
 * Shows list entries as two-column rows and paints the cells with its own delegate. AppendEntry
 * stores the entry's address in the item data of the row's first column, and EntryAt turns it back
 * into a pointer. The list does not own the entries, so each must outlive its row. Selections go
 * in and out as top-level row indexes.
 */
#include "gui/tables/lists/ListFinal.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/tables/lists/ValueList.h"
#include "gui/ui/style/Palette.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr int kColumnUsm = 0;
constexpr int kColumnText = 1;

class CListFinalDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Pen and font are set on a painter the view shares between cells, so they must be put
        // back by the restore below.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, ToQColor(selected ? CLR_PANEL_FRAME : CLR_WHITE));
        painter->setPen(ToQColor(CLR_TEXT));
        painter->setFont(option.font);
        // The first column's text sits one pixel further left.
        const int indent = index.column() == kColumnUsm ? CListFinal::kTextIndent - 1 : CListFinal::kTextIndent;
        // The text is shortened to the width left after the indent: a cell 100 pixels wide leaves
        // 97 in the second column and 98 in the first.
        const QRect text = option.rect.adjusted(indent, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

CListFinal::CListFinal(QWidget* parent) : CListCtrlDragOrder(parent)
{
    setItemDelegate(new CListFinalDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnCount(2);
}

void CListFinal::AppendEntry(CListEntry* entry)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(kColumnUsm, entry->GetUsmText());
    item->setText(kColumnText, entry->definition->GetText());
    // EntryAt must read the same column and role, and the same integer type, or it gets no entry.
    item->setData(kColumnUsm, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
}

CListEntry* CListFinal::EntryAt(int row) const
{
    // A row out of range has no item and gives null.
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? reinterpret_cast<CListEntry*>(item->data(kColumnUsm, kEntryRole).value<quintptr>()) : nullptr;
}

std::vector<int> CListFinal::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}

void CListFinal::SelectRows(const std::vector<int>& rows)
{
    // The old selection goes first, so the given rows replace it; indexes without an item are
    // skipped.
    clearSelection();
    for (int row : rows) {
        if (QTreeWidgetItem* item = topLevelItem(row))
            item->setSelected(true);
    }
}
