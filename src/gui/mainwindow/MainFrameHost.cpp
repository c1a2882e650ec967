#include "gui/mainwindow/MainFrameHost.h"

namespace {

CMainFrameHost* g_host = nullptr;

} // namespace

CMainFrameHost* MainFrameHost()
{
    return g_host;
}

void SetMainFrameHost(CMainFrameHost* host)
{
    g_host = host;
}
