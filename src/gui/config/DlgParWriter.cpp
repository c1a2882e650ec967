#include "gui/config/DlgParWriter.h"
#include "core/platform/MessageBox.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

int CDlgParWriter::DoModal()
{
    ShowNotAvailableYet(m_parent);
    return IDCANCEL;
}
