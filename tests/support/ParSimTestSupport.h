#pragma once
// A meter of the site connected to the simulator serving catalogue version 150, for the
// tests of parameter sets, the parameter check, the parameter writer and the write gate. The
// test binary links qv_peer_support and defines USM_SIM_FIXED and CATALOGUE_DIR.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/meter/values/WriteGate.h"
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"

#include <cstring>

class ParSimTest : public MeterTest
{
protected:
    // Register addresses of version 150 the tests change in the simulator.
    static constexpr int KV_R1 = 1116, VWUG = 1006, MESSSTELLE = 210;

    void SetUp() override
    {
        MeterTest::SetUp();
        theApp.SetSiteName("Nord");
        // The writers ask for the level when they write: an expert sits at these meters.
        theApp.SetUser(USER_LEVEL_EXPERT, {});
        ASSERT_TRUE(m_sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
        sUsmSettings settings;
        settings.ipAddress = "127.0.0.1";
        settings.tcpPort = m_sim.Port();
        m_meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Nord-1", 0, 0, false);
        ASSERT_TRUE(PollUntil([this] { return m_meter->GetVersionNumber() == 150 && m_meter->IsDataValid(); }));
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.SetSiteName({});
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        CParProtCore::SetPollTiming(200, std::chrono::milliseconds(100));
        MeterTest::TearDown();
    }

    // Waits with the meter's value store taking its samples, as the application's tick does.
    bool PollUntil(const std::function<bool()>& condition, int timeoutMs = TEST_WAIT_MS)
    {
        return WaitUntil([&] {
            m_meter->GetValueStore()->Poll();
            return condition();
        }, timeoutMs);
    }

    const Cusewert* Def(const char* macro) const { return s_catalogue->FindByMacro(m_meter, macro); }

    // One text through the gate as a writer hands it over: parsed into registers, then sent
    // when the gate lets it; the reason when not.
    bool Write(const Cusewert& def, const QString& text, QString* reason)
    {
        const std::optional<CTypedRegisters> registers = TypedRegisters(&def, m_meter, text, true, reason);
        if (!registers)
            return false;
        const sUserWrite write{.meter = m_meter, .registers = *registers, .history = {}, .window = 0, .cookie = 0};
        sSentWrite sent;
        std::optional<CWritePass> pass = MayWrite(EAct::WriteValue, reason);
        return pass && SendUserWrite(std::move(*pass), write, sent, reason);
    }

    // Sets a float in the simulator, low word first as the meter keeps it.
    void SetFloat(int address, float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(address).arg(bits & 0xFFFF)), "ok");
        ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 %2").arg(address + 1).arg(bits >> 16)), "ok");
    }

    // Lets the master read every registered block at least once more.
    void WaitForCycles(int requests = 40)
    {
        const long long before = Count("count");
        ASSERT_TRUE(WaitUntil([&] { return Count("count") > before + requests; }));
    }

    long long Count(const char* command) { return m_sim.Command(command).section(u' ', 1).toLongLong(); }

    CSimPeer m_sim;
    CUSM* m_meter = nullptr;
};
