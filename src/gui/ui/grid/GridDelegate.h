#pragma once
// Draws and edits the body cells of a grid: the grid draws each cell, combo cells edit
// with a drop-down list, others with a line edit.
#include <QStyledItemDelegate>

class CGridCtrl;

class CGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CGridDelegate(CGridCtrl* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CGridCtrl* m_grid;
};
