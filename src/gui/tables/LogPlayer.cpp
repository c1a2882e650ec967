#include "gui/tables/LogPlayer.h"

void CloseLogPlayer()
{
}

CDlgLogPlayer* FindLogPlayerForUsm(const CUSM*)
{
    return nullptr;
}
