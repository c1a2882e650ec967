#include "gui/tables/LogPlayer.h"
#include "gui/ui/dialogs/NotAvailableYet.h"

void CloseLogPlayer()
{
}

CDlgLogPlayer* FindLogPlayerForUsm(const CUSM*)
{
    return nullptr;
}

void OpenLogPlayer(QWidget* parent, CUSM*)
{
    ShowNotAvailableYet(parent);
}
