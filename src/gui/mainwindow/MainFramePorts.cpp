// Serial ports that disappear while meters use them. Linux sends no device-removal message
// to windows, so the frame lists the ports every two seconds; only the main window acts,
// once per port that disappeared.
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainFrame.h"

#include "core/app/AppCore.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "gui/mainwindow/MainFrameHost.h"

#include <QSerialPortInfo>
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

QStringList CurrentPorts() { return g_portSource ? g_portSource() : SystemPorts(); }

// A meter names its port as the system does ("ttyUSB0") or by its path ("/dev/ttyUSB0").
bool UsesPort(const CUSM* meter, const QString& port)
{
    const sUsmSettings settings = meter->GetSettings();
    return !settings.useTcp && settings.comPort.compare(port, Qt::CaseInsensitive) == 0;
}

} // namespace

void CMainFrame::SetPortListSource(PortListSource source) { g_portSource = std::move(source); }

void CMainFrame::CheckSerialPorts()
{
    const QStringList ports = CurrentPorts();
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
