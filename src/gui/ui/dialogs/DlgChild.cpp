#include "gui/ui/dialogs/DlgChild.h"

#include <QMetaObject>

CDlgChild::CDlgChild(QWidget* parent) : CDlgBase(0, parent)
{
    // A page is a plain child widget, not a window of its own.
    setWindowFlags(Qt::Widget);
}

QDialog* CDlgChild::HoldingDialog() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isWindow())
            return dialog;
    return nullptr;
}

void CDlgChild::accept()
{
    if (QDialog* d = HoldingDialog())
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
}

void CDlgChild::reject()
{
    if (QDialog* d = HoldingDialog())
        QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
}
