#include "gui/config/DlgVectorParam.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

CDlgVectorParam::CDlgVectorParam(QWidget* parent, CUSM*) : QDialog(parent) {}

bool CDlgVectorParam::Create()
{
    ShowNotAvailableYet(nullptr);
    return false;
}
