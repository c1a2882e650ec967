#pragma once
// Meters of the application on the simulator, a window of the application's lists that
// receives the broadcasts, and a stand-in for the logs screen that keeps what the grid
// tells it.
#include "ModbusTestSupport.h"
#include "PeerProcess.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/RuntimeLocale.h"
#include "gui/tables/logbook/LogsScreenLink.h"
#include "support/ExpertPass.h"
#include "support/MeterTestSupport.h"

#include <QWidget>

class CScreenStandIn : public CLogsScreenLink
{
public:
    void SetReadProgress(int percent) override { progress.push_back(percent); }
    void ShowArchiveDates(std::int64_t f, std::int64_t l, bool a) override
    {
        first = f;
        last = l;
        any = a;
        ++dates;
    }
    void ShowReadFailure(const QString& text) override { failure = text; }
    void ShowRefreshFailure(const QString& text) override { refreshFailure = text; }

    std::vector<int> progress;
    std::int64_t first = 0, last = 0;
    bool any = false;
    int dates = 0;
    QString failure;
    QString refreshFailure;
};

class LogsTest : public MeterTest
{
protected:
    void SetUp() override
    {
        MeterTest::SetUp();
        SelectRuntimeLocale(0);
        theApp.AddToolWindow(&m_window);
    }

    void TearDown() override
    {
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        theApp.RemoveToolWindow(&m_window);
        MeterTest::TearDown();
    }

    // A meter of the site on a simulator (the test's own unless given, started with a catalogue
    // version), identified.
    CUSM* AddSimMeter(int version = 150, const QString& name = QStringLiteral("Nord"), CSimPeer* sim = nullptr)
    {
        if (!sim)
            sim = &m_sim;
        if (!sim->Start({QStringLiteral("--map"), QStringLiteral(USM_SIM_FIXED), QStringLiteral("--catalogue"),
                          QStringLiteral(CATALOGUE_DIR "/USM_%1.txt").arg(version), QStringLiteral("--tcp"),
                          QStringLiteral("0")}))
            return nullptr;
        sUsmSettings settings;
        settings.ipAddress = QStringLiteral("127.0.0.1");
        settings.tcpPort = sim->Port();
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, name, 0, 0, false);
        // The value store identifies the meter when it is polled, as the application's tick does.
        if (!WaitUntil([&] {
                meter->GetValueStore()->Poll();
                return meter->GetVersionNumber() == version && meter->GetMaster()->IsTcpReady();
            }, TEST_WAIT_MS))
            return nullptr;
        return meter;
    }

    QWidget m_window; // receives the broadcasts with its children
    CSimPeer m_sim;
};
