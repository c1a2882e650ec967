#include "gui/app/QuorvalentApp.h"
#include "core/app/ProgramSettings.h"
#include "core/app/QuitSignals.h"
#include "core/config/ParCheck.h"
#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/inspection/AgaPresets.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/modbus/TcpAddress.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/MeterTextIds.h"
#include "gui/app/MessageHook.h"
#include "gui/config/curvecorr/DlgKennKorr.h"
#include "gui/config/ParCheckMenu.h"
#include "gui/config/Workflows.h"
#include "gui/config/usmsettings/DlgMesswerkNrUnexpected.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/tables/DlgLogPlayer.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"
#include "gui/ui/draw/VersionInfo.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

CQuorvalentApp theApp;

namespace {

// The plug-in is loaded only from the executable's own folder, never by a search path.
QString ExecutableFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
}

template <typename List>
void RemoveFrom(List& list, const QWidget* window)
{
    std::erase_if(list, [window](const auto& p) { return p.isNull() || p.data() == window; });
}

} // namespace

CQuorvalentApp::CQuorvalentApp()
{
    SetMainFrameHost(this);
    SetSiteHost(this);
    // A meter that answers with another serial number asks the user with this dialog.
    CUSM::SetSerialNumberPrompt(AskUnexpectedSerialNumber);
    // The status display's right click on the parameter check opens its menu.
    CWidgetStatusDisplay::SetParCheckMenu(ShowParCheckMenu);
    // The built-in gas presets are there before anything of the application runs.
    AgaPresets();
    if (VectorParamLibrary().Load(ExecutableFolder() + QStringLiteral("/VectorParam")))
        SetPluginRevision(VectorParamLibrary().GetRevision());
}

CQuorvalentApp::~CQuorvalentApp()
{
    if (MainFrameHost() == this)
        SetMainFrameHost(nullptr);
    if (SiteHost() == this)
        SetSiteHost(nullptr);
    CUSM::SetSerialNumberPrompt(nullptr);
    CWidgetStatusDisplay::SetParCheckMenu(nullptr);
    m_ini.reset();
    VectorParamLibrary().Unload();
}

bool CQuorvalentApp::IsVectorParamLoaded() const
{
    return VectorParamLibrary().IsLoaded();
}

QWidget* CQuorvalentApp::GetMainWnd() const
{
    return QApplication::activeWindow();
}

bool CQuorvalentApp::ParseCommandLine(sUsmSettings& record, QString& meterName)
{
    sCommandLine line;
    const QString usage = UsageText(m_arguments.value(0));
    if (!ParseCommandLineArgs(m_arguments, line)) {
        RefuseCommandLine(usage);
        return false;
    }
    // "--ip host:port" reaches a meter (or the simulator) on another port than 502; an
    // address the link could never reach, or a name that cannot name the meter's files, is
    // refused here rather than polled in vain. The reason comes first, in the user's language.
    if (!CommandLineContentProblem(line).isEmpty()) {
        SelectLanguageOfSettings();
        RefuseCommandLine(CommandLineContentProblem(line) + QStringLiteral("\n\n") + usage);
        return false;
    }
    m_commandLine = line;
    record.comPort = line.comPort;
    record.ipAddress = line.ipAddress;
    record.useTcp = line.useTcp;
    if (line.useTcp)
        ParseTcpAddress(line.ipAddress, &record.ipAddress, &record.tcpPort);
    meterName = line.meterName;
    m_siteName = line.siteName;
    return true;
}

void CQuorvalentApp::RefuseCommandLine(const QString& text)
{
    // Without a display the box itself goes to the terminal; with one, the terminal that
    // started the program hears of it too.
    if (HasMessageBoxPresenter())
        std::fprintf(stderr, "%s\n", qPrintable(text));
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text);
}

void CQuorvalentApp::SelectLanguageOfSettings()
{
    m_executableDir = m_paths.executableDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_paths.executableDir;
    sProgramSettings settings;
    settings.Load(CIni(IniNameOfProgram(m_arguments.value(0))), DefaultLanguageIndex());
    SetLanguage(settings.language);
}

void CQuorvalentApp::AddMainFrame(CMainFrame* frame)
{
    m_mainFrames.push_back(frame);
}

void CQuorvalentApp::RemoveMainFrame(CMainFrame* frame)
{
    const bool listed = std::ranges::any_of(m_mainFrames, [frame](const auto& p) { return p.data() == frame; });
    RemoveFrom(m_mainFrames, frame);
    if (!listed || !m_mainFrames.empty() || !m_started)
        return;
    // The program ends with its last main frame, whatever tool windows remain. Its settings
    // are saved while the frame is still shown: a box about a failed save comes over it and
    // is waited for. The end is asked for once only, by the frame that leaves the list: a
    // request that came after the event loop had ended would end the box's loop at once.
    SaveSettings(frame);
    m_endSettingsSaved = true;
    QCoreApplication::exit(0);
}

std::vector<CMainFrame*> CQuorvalentApp::GetMainFrames() const
{
    std::vector<CMainFrame*> frames;
    for (const auto& frame : m_mainFrames) {
        if (frame)
            frames.push_back(frame);
    }
    return frames;
}

CMainFrame* CQuorvalentApp::GetMainFrameWnd() const { return m_mainFrameWnd; }

void CQuorvalentApp::SetMainFrameWnd(CMainFrame* frame) { m_mainFrameWnd = frame; }

void CQuorvalentApp::CloseToolWindows()
{
    for (const auto* list : {&m_toolWindows, &m_workflowWindows, &m_statusBitWindows}) {
        for (const QPointer<QWidget>& window : *list) {
            if (window)
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
    }
}

void CQuorvalentApp::RemoveToolWindow(QWidget* window)
{
    RemoveFrom(m_toolWindows, window);
}

void CQuorvalentApp::AddWorkflowWindow(QWidget* window)
{
    // Closed windows leave null entries behind; they go as new ones come.
    RemoveFrom(m_workflowWindows, nullptr);
    m_workflowWindows.push_back(window);
}

void CQuorvalentApp::OpenWorkflowWindow(int index, CUSM* meter)
{
    if (QWidget* window = OpenWorkflow(index, meter))
        AddWorkflowWindow(window);
}

void CQuorvalentApp::RemoveWorkflowWindow(QWidget* window)
{
    RemoveFrom(m_workflowWindows, window);
}

void CQuorvalentApp::RemoveStatusBitWindow(QWidget* window)
{
    RemoveFrom(m_statusBitWindows, window);
}

void CQuorvalentApp::SendMessageToAllFrames(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // A meter whose catalogue version became known checks its parameters.
    if (message == WM_APP_METER_VERSION_CHANGED) {
        if (CParCheck* check = GetParCheck(reinterpret_cast<const CUSM*>(wParam)))
            check->Start();
    }
    // Snapshots: a receiver may open or close windows while the message travels.
    std::vector<QPointer<QWidget>> windows;
    // The log player first: it lets go of a removed meter before the screens hear of it.
    if (CDlgLogPlayer* player = CDlgLogPlayer::GetOpen())
        windows.emplace_back(player);
    for (const auto& frame : m_mainFrames)
        windows.emplace_back(frame.data());
    for (const auto* list : {&m_toolWindows, &m_workflowWindows, &m_statusBitWindows})
        windows.insert(windows.end(), list->begin(), list->end());
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        CAppEvent event(message, wParam, lParam);
        QCoreApplication::sendEvent(window, &event);
        SendMessageToDescendants(window, message, wParam, lParam);
    }
}

void CQuorvalentApp::OpenFrame(CUSM* selection, CUSM* meter, int startScreen)
{
    const QPointer<CMainFrame> frame = new CMainFrame(selection, meter, startScreen);
    if (frame->CheckMissingValues(nullptr)) {
        frame->show();
        frame->update();
    } else if (frame) {
        frame->close();
    }
}

void CQuorvalentApp::EnableDdeServer(bool on)
{
    m_settings.enableDdeServer = on;
    if (on)
        StartDdeServer();
    else
        StopDdeServer();
}

void CQuorvalentApp::StartDdeServer()
{
    if (!m_ddeServer) {
        m_ddeServer = std::make_unique<CDDEServer>();
        QString why;
        if (m_ddeServer->Start(&why) != 0) {
            m_ddeServer.reset();
            // Another running program's server on the name is no fault to tell of.
            if (!why.isEmpty())
                ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_VALUE_SERVER_NOT_STARTED), why);
        }
    }
    m_ddeRunning = m_ddeServer != nullptr;
}

void CQuorvalentApp::StopDdeServer()
{
    if (m_ddeServer) {
        m_ddeServer->Stop();
        m_ddeServer.reset();
    }
    m_ddeRunning = false;
}

void CQuorvalentApp::OnQuitSignal()
{
    m_quitRequested = true;
    SetMessageBoxesCancelled(true);
    // Menus, boxes and dialogs first, as cancelled: their own event loops must end before
    // the frames can. A box without an owner is not modal, yet it waits all the same.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    }
    const std::vector<CMainFrame*> frames = GetMainFrames();
    for (CMainFrame* frame : frames)
        frame->close();
    if (m_started && GetMainFrames().empty())
        QCoreApplication::exit(0);
}

void CQuorvalentApp::OpenCurveCorrection(CUSM* meter, const xmlNode* element)
{
    CDlgKennKorr* window = CDlgKennKorr::Create(nullptr, meter);
    if (element)
        window->LoadWindowState(element);
    AddToolWindow(window);
    window->ShowAsPlaced();
}

QWidget* CQuorvalentApp::MainWindowForBoxes() const
{
    for (const auto& frame : m_mainFrames) {
        if (frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}
