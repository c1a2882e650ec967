/*
 * Holds one hook for the process, swapped and called through the functions below.
 */
#include "core/meter/modbus/LinkOpenHook.h"

namespace {

CTestHook<> g_hook;

} // namespace

LinkOpenHook SetLinkOpenHook(LinkOpenHook hook)
{
    return g_hook.Set(std::move(hook));
}

void AtLinkOpen()
{
    g_hook();
}
