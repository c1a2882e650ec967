/*
 * Holds the one host pointer that callers fetch, without owning it.
 */
#include "core/meter/usm/UsmInterfaces.h"

namespace {

CUsmHost* g_usmHost = nullptr;

} // namespace

CUsmHost* UsmHost()
{
    return g_usmHost;
}

void SetUsmHost(CUsmHost* host)
{
    g_usmHost = host;
}
