/*
 * Gives callers the value catalogue in use: the override pointer first, then AppCore's, and null
 * when neither exists.
 */
#include "core/meter/usm/MeterCatalogue.h"

#include "core/app/AppCore.h"

namespace {

CMatrixCatalogue* g_catalogue = nullptr;

} // namespace

CMatrixCatalogue* MeterCatalogue()
{
    if (g_catalogue)
        return g_catalogue;
    return AppCore() ? &AppCore()->GetCatalogue() : nullptr;
}

void SetMeterCatalogue(CMatrixCatalogue* catalogue)
{
    g_catalogue = catalogue;
}
