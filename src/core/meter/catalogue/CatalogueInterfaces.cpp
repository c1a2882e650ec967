#include "core/meter/catalogue/CatalogueInterfaces.h"

namespace {

CCatalogueHost* g_host = nullptr;

} // namespace

CCatalogueHost* CatalogueHost()
{
    return g_host;
}

void SetCatalogueHost(CCatalogueHost* host)
{
    g_host = host;
}
