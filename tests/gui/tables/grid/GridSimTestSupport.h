#pragma once
// Values-grid tests against the meter simulator: the meter "M1" on a simulator of catalogue
// version 150, identified before each test starts.
#include "GridTestSupport.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/values/UsmValueStore.h"
#include "support/ExpertPass.h"

class GridSimTest : public GridTest
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        settings.ignoreSerialNumber = true;
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "M1", 0, 0, false);
        ASSERT_TRUE(WaitUntil([this] {
            m_meter->GetValueStore()->Poll();
            return m_meter->GetVersionNumber() == 150;
        }));
    }

    // The writes the simulator took so far.
    int Writes() { return m_sim.Command("writes").section(u' ', 1).toInt(); }

    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
};
