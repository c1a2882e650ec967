#pragma once
// The application object a test runs with, theApp in every test. Window tests (below
// tests/gui/) run with the program's own. Core tests link no window library and run with
// CTestApp: the core's state; a site whose meters (each with its parameter check) are
// added, moved and removed as the program does it, but whose site file is not written;
// and a broadcast that reaches the listeners a test adds, as the program's broadcast
// reaches its windows. A test derives a listener from CBroadcastListener: a window where
// there are windows, else a plain object.
#ifdef QV_TEST_WINDOWS
#include "gui/app/QuorvalentApp.h"

#include <QWidget>

using CBroadcastListener = QWidget;
#else
#include "core/app/AppCore.h"
#include "core/app/UsmList.h"

#include <QObject>
#include <map>
#include <memory>
#include <vector>

using CBroadcastListener = QObject;

class CTestApp : public CAppCore
{
public:
    CTestApp();
    ~CTestApp() override;

    void SendMessageToAllFrames(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) override;

    const std::vector<CUSM*>& GetMeters() const override { return m_meters.View(); }
    // The site file is the application object's: here the saves asked for are counted.
    bool SaveSiteFile(const QString& path = {}) override;
    int SiteFileSaves() const { return m_siteFileSaves; }
    CParCheck* GetParCheck(const CUSM* meter) const override;
    void MeterIdentifiedAgain(CUSM* meter) override;

    // Named as the program's tool-window list, so that tests shared with window tests read alike.
    void AddToolWindow(CBroadcastListener* listener) { m_listeners.push_back(listener); }
    void RemoveToolWindow(CBroadcastListener* listener);

protected:
    CUSM* CreateUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                    bool announce) override;
    void MoveSiteUsm(int from, int to) override;
    void RemoveSiteUsm(CUSM* meter) override;

private:
    CUsmList m_meters;
    std::map<const CUSM*, std::unique_ptr<CParCheck>> m_parChecks;
    std::vector<CBroadcastListener*> m_listeners;
    int m_siteFileSaves = 0;
};

extern CTestApp theApp;
#endif
