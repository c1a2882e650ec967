/*
 * Closing does nothing and the lookup returns null for every meter.
 */
#include "tables/LogPlayer.h"

void CloseLogPlayer()
{
}

CDlgLogPlayer* FindLogPlayerForUsm(const CUSM*)
{
    return nullptr;
}
