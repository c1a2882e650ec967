/*
 * Shows the not-available notice over the parent and returns as if cancelled.
 */
#include "config/DlgParWriter.h"
#include "platform/MessageBox.h"
#include "ui/dialogs/NotAvailableYet.h"

int CDlgParWriter::DoModal()
{
    ShowNotAvailableYet(m_parent);
    return IDCANCEL;
}
