#pragma once
// A dialog page inside a tab control: looks like CDlgBase; its OK and Cancel are passed
// on to the dialog that holds it.
#include "gui/ui/dialogs/DlgBase.h"

class CDlgChild : public CDlgBase
{
    Q_OBJECT
public:
    explicit CDlgChild(QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    QDialog* HoldingDialog() const;
};
