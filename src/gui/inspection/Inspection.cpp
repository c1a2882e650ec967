#include "gui/inspection/Inspection.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

void RunInspection(QWidget* parent, CUSM*)
{
    ShowNotAvailableYet(parent);
}
