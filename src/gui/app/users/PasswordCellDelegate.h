#pragma once
// Edits a password cell of a grid with hidden characters, starting empty: the cell itself
// only ever shows a mask.
#include "gui/ui/grid/GridDelegate.h"

class CPasswordCellDelegate : public CGridDelegate
{
    Q_OBJECT
public:
    explicit CPasswordCellDelegate(CGridCtrl* grid) : CGridDelegate(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};
