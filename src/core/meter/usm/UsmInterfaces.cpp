#include "core/meter/usm/UsmInterfaces.h"

namespace {

CUsmHost* g_host = nullptr;

} // namespace

CUsmHost* UsmHost()
{
    return g_host;
}

void SetUsmHost(CUsmHost* host)
{
    g_host = host;
}
