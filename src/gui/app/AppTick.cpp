// The one-second tick: poll the meters' value stores (and check again a meter whose parameter
// check no longer stands) and tell the windows, make the windows' plots screens, then tell
// readers of the communication log and show the queued warnings.
#include "core/config/ParCheck.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrame.h"

#include <QTimerEvent>

void CQuorvalentApp::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        AppTimerProc();
    else
        QObject::timerEvent(event);
}

void CQuorvalentApp::AppTimerProc()
{
    // A warning box runs an event loop in which the next tick may come: skip it.
    if (m_inTick)
        return;
    m_inTick = true;
    PollMeters();
    SendMessageToAllFrames(WM_APP_METERS_SAMPLED, 0, 0);
    MakePlotsScreens();
    FlushMessages();
    m_inTick = false;
}

void CQuorvalentApp::PollMeters()
{
    // The count is read anew each time: a meter may be added or removed during the pass.
    for (std::size_t i = 0; i < m_meters.Size(); ++i)
        PollValueStore(m_meters.At(i));
    // A check result that no longer stands is made anew while the meter answers; one that does
    // not answer is checked again when it is back.
    for (CUSM* meter : m_meters.View()) {
        if (CParCheck* check = GetParCheck(meter); check && meter->IsDataValid())
            check->CheckAgainIfOutdated();
    }
}

void CQuorvalentApp::MakePlotsScreens()
{
    for (CMainFrame* frame : GetMainFrames()) {
        if (CMainForm* form = frame->GetForm())
            form->GetScreen(SCREEN_PLOTS);
    }
}

void CQuorvalentApp::FlushMessages()
{
    bool changed = false;
    {
        std::lock_guard guard(CommLogMutex());
        changed = TakeCommLogChanged();
    }
    // Sent with the log's lock released: a receiver that waits for a worker thread must not
    // block that worker's next log entry. Readers take the lock themselves.
    if (changed)
        SendMessageToAllFrames(WM_APP_COMMLOG_CHANGED, 0, 0);
    while (const auto entry = TakeUserMessage())
        ShowMessageBoxFor(MainWindowForBoxes(), MB_OK | MB_ICONWARNING, u"%s %s:\n%s", LoadLangString(IDS_USM),
                          entry->source, entry->text);
}
