// Serial ports that disappear while meters use them. Linux sends no device-removal message
// to windows, so the frame lists the ports every two seconds; only the main window acts,
// once per port that disappeared. The system's listing takes tens of milliseconds, so it
// runs on a thread of the pool and its result is posted back to the frame, whose target
// drops it when the frame has gone meanwhile.
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainFrame.h"

#include "core/app/AppCore.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/platform/ThreadHandOver.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "gui/mainwindow/MainFrameHost.h"

#include <QEvent>
#include <QRunnable>
#include <QSerialPortInfo>
#include <QThreadPool>
#include <algorithm>

namespace {

CMainFrame::PortListSource g_portSource;

QStringList SystemPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.portName() << info.systemLocation();
    return ports;
}

// The ports of one listing, on their way to the frame that asked.
class CPortsListedEvent : public QEvent
{
public:
    explicit CPortsListedEvent(QStringList listed) : QEvent(EventType()), ports(std::move(listed)) {}
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    const QStringList ports;
};

// One listing on a thread of the pool, its result posted to the frame that asked. The pool
// hands the listing over under Qt's own lock: the marks say so to the thread sanitizer.
class CPortListing : public QRunnable
{
public:
    CPortListing(PostHandle target, CMainFrame::PortListSource source) : m_target(target), m_source(std::move(source))
    {
    }
    void run() override
    {
        MarkTakenOver(this);
        CPostTarget::Post(m_target, new CPortsListedEvent(m_source ? m_source() : SystemPorts()));
    }

private:
    const PostHandle m_target;
    const CMainFrame::PortListSource m_source;
};

// A meter names its port as the system does ("ttyUSB0") or by its path ("/dev/ttyUSB0").
bool UsesPort(const CUSM* meter, const QString& port)
{
    const sUsmSettings settings = meter->GetSettings();
    return !settings.useTcp && settings.comPort.compare(port, Qt::CaseInsensitive) == 0;
}

} // namespace

void CMainFrame::SetPortListSource(PortListSource source) { g_portSource = std::move(source); }

void CMainFrame::ListSerialPorts()
{
    if (m_listingPorts)
        return;
    m_listingPorts = true;
    auto* listing = new CPortListing(m_portsTarget.handle(), g_portSource);
    MarkHandedOver(listing);
    QThreadPool::globalInstance()->start(listing);
}

bool CMainFrame::TakePortsListed(QEvent* e)
{
    if (e->type() != CPortsListedEvent::EventType())
        return false;
    OnPortsListed(static_cast<const CPortsListedEvent*>(e)->ports);
    return true;
}

void CMainFrame::OnPortsListed(const QStringList& ports)
{
    m_listingPorts = false;
    QStringList removed;
    for (const QString& port : std::as_const(m_ports)) {
        if (!ports.contains(port))
            removed << port;
    }
    m_ports = ports;
    if (MainFrameHost()->GetMainFrameWnd() != this)
        return;
    for (const QString& port : std::as_const(removed))
        OnPortRemoved(port);
}

void CMainFrame::OnPortRemoved(const QString& port)
{
    if (!AppCore())
        return;
    const QString text = LoadLangString(IDS_PORT_REMOVED);
    // A copy: a box may let the meter list change.
    const std::vector<CUSM*> meters = AppCore()->GetMeters();
    for (CUSM* meter : meters) {
        const std::vector<CUSM*>& now = AppCore()->GetMeters();
        if (std::find(now.begin(), now.end(), meter) == now.end() || !UsesPort(meter, port))
            continue;
        CommLog(meter->GetName(), text, port);
        if (CModbusMaster* master = meter->GetMaster())
            master->OnDeviceChange();
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, QStringLiteral("%s ") + text, meter->GetName(), port);
    }
}
