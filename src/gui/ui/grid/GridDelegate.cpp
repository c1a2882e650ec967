/*
 * Links Qt's item-view painting and editing to the grid by turning body indexes into grid
 * coordinates. The choice between list and line edit is made once, in createEditor; loading and
 * storing read it back from the widget's type, so a new kind of editor needs a branch in each of
 * them.
 */
#include "gui/ui/grid/GridDelegate.h"

#include "gui/ui/grid/GridCtrl.h"

#include <QComboBox>
#include <QLineEdit>

CGridDelegate::CGridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void CGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_grid->PaintCell(*painter, option.rect, m_grid->Model()->GridRow(index), m_grid->Model()->GridColumn(index),
                      option.state & QStyle::State_Selected);
}

QWidget* CGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const sGridCell* cell = m_grid->Model()->Cell(m_grid->Model()->GridRow(index), m_grid->Model()->GridColumn(index));
    QWidget* editor = nullptr;
    if (cell && !cell->comboOptions.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(cell->comboOptions);
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The grid keeps this in a QPointer, which clears itself when the view deletes the editor.
    m_grid->EditorOpened(editor);
    return editor;
}

void CGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for a text outside the list, which leaves the combo with nothing
        // selected.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
