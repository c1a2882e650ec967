/*
 * Finds no workflow files and answers a request to open one with a notice.
 */
#include "config/Workflows.h"
#include "ui/dialogs/NotAvailableYet.h"

QStringList FindWorkflowFiles()
{
    return {};
}

void OpenWorkflow(int, CUSM*)
{
    ShowNotAvailableYet(nullptr);
}
