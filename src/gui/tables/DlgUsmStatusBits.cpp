/*
 * Create tells the user that the viewer is unavailable and returns false.
 */
#include "gui/tables/DlgUsmStatusBits.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

CDlgUsmStatusBits::CDlgUsmStatusBits(QWidget* parent, CUSM*, const xmlNode*) : QDialog(parent) {}

bool CDlgUsmStatusBits::Create()
{
    ShowNotAvailableYet(nullptr);
    return false;
}
