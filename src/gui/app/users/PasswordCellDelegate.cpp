#include "gui/app/users/PasswordCellDelegate.h"

#include <QLineEdit>

QWidget* CPasswordCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void CPasswordCellDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // A password is never read back into the editor.
}
