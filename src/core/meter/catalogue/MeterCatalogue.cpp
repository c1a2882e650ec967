/*
 * Chooses the catalogue in use: the one set here, otherwise the host's, or null when there is no
 * host.
 */
#include "core/meter/catalogue/MeterCatalogue.h"

#include "core/meter/catalogue/CatalogueInterfaces.h"

namespace {

CMatrixCatalogue* g_catalogue = nullptr;

} // namespace

CMatrixCatalogue* MeterCatalogue()
{
    if (g_catalogue)
        return g_catalogue;
    return CatalogueHost() ? &CatalogueHost()->GetCatalogue() : nullptr;
}

void SetMeterCatalogue(CMatrixCatalogue* catalogue)
{
    g_catalogue = catalogue;
}
