/*
 * Keeps one process-wide catalogue pointer, null until set and not deleted here.
 */
#include "meter/usm/MeterCatalogue.h"

namespace {

CMatrixCatalogue* g_catalogue = nullptr;

} // namespace

CMatrixCatalogue* MeterCatalogue()
{
    return g_catalogue;
}

void SetMeterCatalogue(CMatrixCatalogue* catalogue)
{
    g_catalogue = catalogue;
}
