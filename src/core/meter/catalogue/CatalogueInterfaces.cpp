/*
 * Keeps one global host pointer, null until set, which it never deletes.
 */
#include "core/meter/catalogue/CatalogueInterfaces.h"

namespace {

CCatalogueHost* g_catalogueHost = nullptr;

} // namespace

CCatalogueHost* CatalogueHost()
{
    return g_catalogueHost;
}

void SetCatalogueHost(CCatalogueHost* host)
{
    g_catalogueHost = host;
}
