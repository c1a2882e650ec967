#include "gui/app/sites/SiteHost.h"

namespace {

CSiteHost* g_host = nullptr;

} // namespace

CSiteHost* SiteHost()
{
    return g_host;
}

void SetSiteHost(CSiteHost* host)
{
    g_host = host;
}
