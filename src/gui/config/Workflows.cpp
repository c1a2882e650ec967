#include "gui/config/Workflows.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

QStringList FindWorkflowFiles()
{
    return {};
}

void OpenWorkflow(int, CUSM*)
{
    ShowNotAvailableYet(nullptr);
}
