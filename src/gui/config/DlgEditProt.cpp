/*
 * Tells the user that the editor is unavailable and returns IDCANCEL.
 */
#include "gui/config/DlgEditProt.h"
#include "core/platform/MessageBox.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

int CDlgEditProt::DoModal()
{
    ShowNotAvailableYet(m_parent);
    return IDCANCEL;
}
