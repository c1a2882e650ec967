/*
 * Keeps a test's site in memory: a list that owns the meters, and a map that holds one parameter
 * check per meter under the meter's address. Adding, moving and removing a meter changes these and
 * then tells the listeners by a broadcast sent synchronously on the caller's thread. A version
 * message also starts the check of the meter it names, before any listener hears it.
 */
#include "support/TestApp.h"

#include "core/config/ParCheck.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/tables/plots/PlotListStore.h"

#include <QCoreApplication>
#include <algorithm>

CTestApp::CTestApp() = default;
// Members go in reverse order of declaration, so the checks are destroyed before the meters they
// point to.
CTestApp::~CTestApp() = default;

void CTestApp::SendMessageToAllFrames(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // As in the program: a meter whose catalogue version became known checks its parameters.
    if (message == WM_APP_METER_VERSION_CHANGED) {
        if (CParCheck* check = GetParCheck(reinterpret_cast<const CUSM*>(wParam)))
            check->Start();
    }
    // A copy: a listener may remove itself while it hears the message.
    const std::vector<CBroadcastListener*> listeners = m_listeners;
    // A listener removed during the round still gets this message, so it must stay alive until the
    // loop ends.
    for (CBroadcastListener* listener : listeners) {
        CAppEvent event(message, wParam, lParam);
        QCoreApplication::sendEvent(listener, &event);
    }
}

bool CTestApp::SaveSiteFile(const QString&)
{
    ++m_siteFileSaves;
    return true;
}

CUSM* CTestApp::CreateUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber, int serialState,
                          bool announce)
{
    CUSM* meter = m_meters.Append(std::make_unique<CUSM>(name, serialNumber, serialState));
    // Entered before the settings are applied, so that a version message from here on finds the
    // check.
    m_parChecks[meter] = std::make_unique<CParCheck>(meter);
    meter->ApplySettings(settings, false);
    meter->GetMaster()->Start();
    meter->GetValueStore()->Restart();
    meter->GetRefValues()->Load();
    if (announce) {
        SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED);
        SaveSiteFile();
    }
    return meter;
}

CParCheck* CTestApp::GetParCheck(const CUSM* meter) const
{
    const auto it = m_parChecks.find(meter);
    return it == m_parChecks.end() ? nullptr : it->second.get();
}

// As in the program: a meter identified again after a lost link checks its parameters again.
void CTestApp::MeterIdentifiedAgain(CUSM* meter)
{
    if (CParCheck* check = GetParCheck(meter))
        check->CheckAgainAfterReconnect();
}

void CTestApp::MoveSiteUsm(int from, int to)
{
    if (from < 0 || from >= static_cast<int>(m_meters.Size()))
        return;
    m_meters.Move(from, to);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED);
}

void CTestApp::RemoveSiteUsm(CUSM* meter)
{
    // The meter leaves the list at once, but this local keeps it alive to the end of the function,
    // for the steps below that still use the pointer.
    std::unique_ptr<CUSM> removed = m_meters.Take(meter);
    if (!removed)
        return;
    RemoveUsmFromValueLists(meter);
    RemoveUsmFromPlotLists(meter);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED);
    // The parameter check stops first, then the meter.
    if (CParCheck* check = GetParCheck(meter))
        check->WaitStop();
    meter->Stop();
    // The check goes here, before the meter itself is destroyed on return.
    m_parChecks.erase(meter);
}

void CTestApp::RemoveToolWindow(CBroadcastListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}
