#pragma once
// A second meter of the site on the simulator's unit 2, identified before the test goes on, for
// tests of what a window does when another meter than its first is chosen or shown.
#include "ModbusTestSupport.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "support/ExpertPass.h"
#include "support/TestApp.h"

// The meter once its catalogue version is the simulator's; nullptr when it was not added or not
// identified within the wait.
inline CUSM* AddSecondSimMeter(int port, const QString& name)
{
    sUsmSettings settings;
    settings.ipAddress = "127.0.0.1";
    settings.tcpPort = port;
    settings.unit = 2;
    CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, name, 0, 0, false);
    const bool identified = meter && WaitUntil([meter] {
        meter->GetValueStore()->Poll();
        return meter->GetVersionNumber() == 150;
    }, TEST_WAIT_MS);
    return identified ? meter : nullptr;
}
