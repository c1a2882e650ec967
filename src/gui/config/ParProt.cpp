#include "gui/config/ParProt.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

void CParProt::SaveReport(QWidget* parent, CUSM*, int)
{
    ShowNotAvailableYet(parent);
}

void CParProt::RunTemplateReport(QWidget* parent, CUSM*, const QString&, const QString&)
{
    ShowNotAvailableYet(parent);
}

QStringList CParProt::GetTemplateList(int)
{
    return {};
}

void OnReportTemplateCommand(QWidget* parent, CUSM*, int, int, const QString&)
{
    ShowNotAvailableYet(parent);
}
