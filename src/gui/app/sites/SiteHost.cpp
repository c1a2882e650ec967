/*
 * Holds a borrowed pointer, null until set; nothing here deletes it.
 */
#include "gui/app/sites/SiteHost.h"

namespace {

CSiteHost* g_siteHost = nullptr;

} // namespace

CSiteHost* SiteHost()
{
    return g_siteHost;
}

void SetSiteHost(CSiteHost* host)
{
    g_siteHost = host;
}
