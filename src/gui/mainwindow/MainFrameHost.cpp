/*
 * Holds the one host pointer without owning it; a new registration replaces the last.
 */
#include "gui/mainwindow/MainFrameHost.h"

namespace {

CMainFrameHost* g_mainFrameHost = nullptr;

} // namespace

CMainFrameHost* MainFrameHost()
{
    return g_mainFrameHost;
}

void SetMainFrameHost(CMainFrameHost* host)
{
    g_mainFrameHost = host;
}
