#include "gui/mainwindow/FrameServices.h"

#include <cassert>

namespace {

CFrameServices* g_services = nullptr;

} // namespace

CFrameServices& FrameServices()
{
    assert(g_services && "the application installs the frame services before a frame opens");
    return *g_services;
}

void SetFrameServices(CFrameServices* services) { g_services = services; }
