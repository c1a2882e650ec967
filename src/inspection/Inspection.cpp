/*
 * Answers an inspection request with the not-available notice; the meter is not used.
 */
#include "inspection/Inspection.h"
#include "ui/dialogs/NotAvailableYet.h"

void RunInspection(QWidget* parent, CUSM*)
{
    ShowNotAvailableYet(parent);
}
