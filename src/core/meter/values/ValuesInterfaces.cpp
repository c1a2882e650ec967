/*
 * Holds the process-wide pointer to the values host, without owning it.
 */
#include "core/meter/values/ValuesInterfaces.h"

namespace {

CValuesHost* g_host = nullptr;

} // namespace

CValuesHost* ValuesHost()
{
    return g_host;
}

void SetValuesHost(CValuesHost* host)
{
    g_host = host;
}
