#include "gui/mainwindow/MainFrame.h"
#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Resource.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrameHost.h"
#include "gui/mainwindow/MyMenu.h"
#include "gui/ui/widgets/AppMessage.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <QTimerEvent>

namespace {

// Set until a frame's question about missing catalogue values was answered with Yes (or
// there was nothing to ask): then no later frame asks again in this run.
bool g_missingCheckPending = true;

QIcon ApplicationIcon()
{
    QByteArray bytes;
    QPixmap picture;
    if (LoadResourceData(QStringLiteral("PNG"), IDP_APP, bytes))
        picture.loadFromData(bytes, "PNG");
    return QIcon(picture);
}

} // namespace

CMainFrame::CMainFrame(CUSM* selection, CUSM* meter, int startScreen)
    : m_selection(selection), m_meter(meter), m_startScreen(startScreen)
{
    if (AppCore())
        m_placement = AppCore()->Settings().winpos;
    if (MainFrameHost() && !MainFrameHost()->GetMainFrames().empty()) {
        QRect normal = m_placement.NormalRect();
        m_placement.SetNormalRect(normal.translated(CASCADE, CASCADE));
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
}

CMainFrame::~CMainFrame()
{
    // A frame deleted without closing leaves the list too.
    if (CMainFrameHost* host = MainFrameHost())
        host->RemoveMainFrame(this);
}

void CMainFrame::ResetMissingValuesCheck() { g_missingCheckPending = true; }

bool CMainFrame::CheckMissingValues(const xmlNode* element)
{
    CMatrixCatalogue* catalogue = AppCore() ? &AppCore()->GetCatalogue() : nullptr;
    if (g_missingCheckPending && catalogue)
        catalogue->StartCollectingMissing();
    Create();
    if (g_missingCheckPending && catalogue) {
        const QString missing = catalogue->FormatMissingMacros();
        if (!missing.isEmpty()) {
            // The question's loop may close the frame (a quit signal), and with it delete it.
            const QPointer<CMainFrame> self(this);
            const int answer = ShowMessageBox(MB_YESNO | MB_ICONWARNING,
                                              LoadLangString(IDS_MISSING_VALUES) + QStringLiteral("\n%s"), missing);
            if (!self || answer != IDYES)
                return false;
        }
        g_missingCheckPending = false;
    }
    m_created = true;
    if (element)
        m_form->ReadScreenSettings(element);
    return true;
}

void CMainFrame::Create()
{
    // Boxes of the screens being built (a damaged list file) wait until the frame stands.
    const CMessageBoxHold hold;
    setWindowIcon(ApplicationIcon());
    BuildMenuBar();
    CMainFrameHost& host = *MainFrameHost();
    if (!host.GetMainFrameWnd())
        host.SetMainFrameWnd(this);
    host.AddMainFrame(this);

    m_form = new CMainForm(this);
    setCentralWidget(m_form);
    m_form->SetFrameMeter(m_meter);
    m_form->SetStartScreen(m_startScreen);
    m_form->OnInitialUpdate();
    SendMessageToDescendants(this, WM_APP_METER_SELECTED);
    m_portTimer.start(PORT_POLL_MS, this);
    ListSerialPorts();
    UpdateTitle();
}

void CMainFrame::BuildMenuBar()
{
    m_menu = new CMyMenu([this] { return MenuContext(); }, this);
    connect(m_menu, &CMyMenu::command, this, [this](int id, int group) { OnCommand(id, group); });
    setMenuBar(m_menu);
}

QWidget* CMainFrame::GetFrameFormWindow() const { return m_form; }

CUSM* CMainFrame::GetFrameFormUsm() const { return m_form ? m_form->GetCurrentUsm() : nullptr; }

bool CMainFrame::IsFrameReplayingOnDashboard() const { return m_form && m_form->IsReplayingOnDashboard(); }

void CMainFrame::UpdateTitle()
{
    const QString meterText = m_meter ? m_meter->GetName() : LoadLangString(IDS_ALL_USMS);
    const QString screen = m_form ? m_form->GetScreenName() : QString();
    const QString product = LoadLangString(IDS_PRODUCT_NAME);
    const QString site = AppCore() ? AppCore()->GetSiteName() : QString();
    if (!site.isEmpty())
        setWindowTitle(Sprintf(u"%s - %s - %s - %s", screen, meterText, site, product));
    else
        setWindowTitle(Sprintf(u"%s - %s - %s", screen, meterText, product));
}

void CMainFrame::OnMeterSelected(CUSM* meter)
{
    m_selection = meter;
    if (meter)
        m_meter = meter;
    SendMessageToDescendants(this, WM_APP_METER_SELECTED);
    if (AppCore())
        AppCore()->SendMessageToAllFrames(WM_APP_METER_PATHS_CHANGED, reinterpret_cast<std::uintptr_t>(this), 0);
    UpdateTitle();
}

void CMainFrame::OnMeterListChanged()
{
    const std::vector<CUSM*> empty;
    const std::vector<CUSM*>& meters = AppCore() ? AppCore()->GetMeters() : empty;
    // A meter that stays may have been renamed: the title follows either way.
    if (std::find(meters.begin(), meters.end(), m_meter) == meters.end()) {
        // The site keeps at least one meter while frames are open.
        m_meter = meters.empty() ? nullptr : meters.front();
        if (m_selection)
            m_selection = m_meter;
    }
    // The form's own meter stays until it leaves the site; then it is the frame's, before
    // the form's windows hear of the change and ask for it.
    if (m_form && std::find(meters.begin(), meters.end(), m_form->GetCurrentUsm()) == meters.end())
        m_form->SetFrameMeter(m_meter);
    UpdateTitle();
}

bool CMainFrame::event(QEvent* e)
{
    if (TakePortsListed(e))
        return true;
    const unsigned message = CAppEvent::MessageOf(e);
    if (!message)
        return QMainWindow::event(e);
    const auto* app = static_cast<CAppEvent*>(e);
    switch (message) {
    case WM_APP_METER_SELECTED:
        OnMeterSelected(reinterpret_cast<CUSM*>(app->wParam()));
        return true;
    case WM_APP_SCREEN_CHANGED:
        SendMessageToDescendants(this, message, app->wParam(), app->lParam());
        UpdateTitle();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged();
        return true;
    case WM_APP_SITE_INFO_CHANGED:
        UpdateTitle();
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        UpdateTitle();
        // The bar keeps its objects: the change may come from a command the bar is still running.
        if (m_menu)
            m_menu->Retranslate();
        return true;
    default:
        return QMainWindow::event(e);
    }
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    bool mayClose = true;
    SendMessageToDescendants(this, WM_APP_QUERY_CLOSE, 0, reinterpret_cast<std::intptr_t>(&mayClose));
    // A quit signal ends the program whatever a window would rather keep open.
    if (!mayClose && !(AppCore() && AppCore()->IsQuitRequested())) {
        e->ignore();
        return;
    }
    CMainFrameHost& host = *MainFrameHost();
    host.RemoveMainFrame(this);
    // The remaining frame with the lowest index ends as the main window.
    const std::vector<CMainFrame*> frames = host.GetMainFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        host.SetMainFrameWnd(*it);
    m_portTimer.stop();
    e->accept();
}

void CMainFrame::setVisible(bool visible)
{
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        setGeometry(m_placement.FitForShow(MIN_WIDTH, MIN_HEIGHT));
        if (m_placement.showCmd == SW_SHOWMAXIMIZED)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::setVisible(visible);
}

int CMainFrame::CurrentShowCommand() const
{
    return isMaximized() ? SW_SHOWMAXIMIZED : (isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
}

QRect CMainFrame::CurrentNormalRect() const
{
    if (!m_shownOnce)
        return m_placement.NormalRect();
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return normal.isValid() ? normal : m_placement.NormalRect();
}

void CMainFrame::StorePlacement()
{
    if (!m_created || !m_shownOnce || !AppCore())
        return;
    m_placement.showCmd = CurrentShowCommand();
    m_placement.SetNormalRect(CurrentNormalRect());
    sWindowPlacement& shared = AppCore()->Settings().winpos;
    shared.showCmd = m_placement.showCmd;
    shared.SetNormalRect(m_placement.NormalRect());
}

void CMainFrame::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    StorePlacement();
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    StorePlacement();
}

void CMainFrame::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        StorePlacement();
}

void CMainFrame::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_portTimer.timerId())
        ListSerialPorts();
    else
        QMainWindow::timerEvent(e);
}
