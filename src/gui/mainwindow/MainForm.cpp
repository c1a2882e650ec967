#include "gui/mainwindow/MainForm.h"
#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "gui/mainwindow/MainFrameHost.h"
#include "gui/mainwindow/screens/ScreenDashboard.h"
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "gui/mainwindow/screens/ScreenLogs.h"
#include "gui/mainwindow/screens/ScreenPlots.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/mainwindow/screens/ScreenSite.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "gui/widgets/status/WidgetUsmStatus.h"

#include <algorithm>

namespace {

constexpr std::array<int, SCREEN_COUNT> kTabIcons = {IDP_TAB_SITE,  IDP_TAB_DASHBOARD, IDP_TAB_VALUES,
                                                     IDP_TAB_LISTS, IDP_TAB_PLOTS,     IDP_TAB_RAWDATA,
                                                     IDP_TAB_LOGS,  CWidgetTab::ICON_WORST_STATE};

// The name of a screen's element in the window settings, its class name, known before
// the screen is built.
QString ScreenSettingsName(int index)
{
    static const std::array<const QMetaObject*, SCREEN_COUNT> kClasses = {
        &CScreenSite::staticMetaObject,        &CScreenDashboard::staticMetaObject, &CScreenUsmValues::staticMetaObject,
        &CScreenCustomLists::staticMetaObject, &CScreenPlots::staticMetaObject,     &CScreenRawData::staticMetaObject,
        &CScreenLogs::staticMetaObject,        &CScreenErrors::staticMetaObject};
    return QString::fromLatin1(kClasses[static_cast<std::size_t>(index)]->className());
}

} // namespace

CMainForm::CMainForm(QWidget* parent)
    : QWidget(parent)
    , m_tab(new CWidgetTab(this))
    , m_status(new CWidgetUsmStatus(this))
    , m_picker(new CWidgetUsmCombo(this))
{
    SetCtrlId(m_tab, IDC_TAB);
    SetCtrlId(m_status, IDC_USM_STATUS);
    SetCtrlId(m_picker, IDC_USM_COMBO);
    for (int i = 0; i < SCREEN_COUNT; ++i)
        m_tab->AddTab(ScreenNameId(i), kTabIcons[static_cast<std::size_t>(i)]);
    connect(m_tab, &CWidgetTab::selectionChanged, this, &CMainForm::OnScreenSelChange);
    // The login opens after the click that asked for it has been handled.
    connect(m_tab, &CWidgetTab::loginCommand, this, &CMainForm::OnLoginCommand, Qt::QueuedConnection);
}

CMainForm::~CMainForm() = default;

void CMainForm::SetFrameMeter(CUSM* meter)
{
    m_formMeter = meter;
    if (m_dashboard)
        m_dashboard->SetMeter(meter);
}

void CMainForm::SetStartScreen(int screen)
{
    m_startScreen = screen < 0 || screen >= SCREEN_COUNT ? SCREEN_DASHBOARD : screen;
}

void CMainForm::OnInitialUpdate()
{
    // In screen order: the question about missing catalogue values lists what the screens
    // look up in the order of the screens.
    CUSM* frameMeter = GetFrameUsm(this, false);
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        if (i == m_startScreen)
            m_screens[static_cast<std::size_t>(i)] = NewScreen(i);
        else
            m_standIns[static_cast<std::size_t>(i)] = std::make_unique<CScreenStandIn>(i, frameMeter, this);
    }
    if (m_dashboard)
        m_dashboard->SetMeter(m_formMeter);
    Layout();
    SendMessageToDescendants(this, WM_APP_LANGUAGE_CHANGED);
    m_initialised = true;
    m_tab->SetCurSel(m_startScreen);
    OnScreenSelChange();
}

CScreen* CMainForm::NewScreen(int index)
{
    CScreen* screen = nullptr;
    switch (index) {
    case SCREEN_SITE: screen = new CScreenSite(this); break;
    case SCREEN_DASHBOARD: screen = m_dashboard = new CScreenDashboard(this); break;
    case SCREEN_VALUES: screen = new CScreenUsmValues(this); break;
    case SCREEN_LISTS: screen = new CScreenCustomLists(this); break;
    case SCREEN_PLOTS: screen = new CScreenPlots(this); break;
    case SCREEN_RAWDATA: screen = new CScreenRawData(this); break;
    case SCREEN_LOGS: screen = new CScreenLogs(this); break;
    default: screen = new CScreenErrors(this); break;
    }
    screen->hide();
    return screen;
}

void CMainForm::BuildLater(int index)
{
    const auto slot = static_cast<std::size_t>(index);
    CScreen* screen = NewScreen(index);
    m_screens[slot] = screen;
    // The screen holds what its stand-in held.
    m_standIns[slot].reset();
    if (screen == m_dashboard)
        m_dashboard->SetMeter(m_formMeter);
    screen->setGeometry(ScreenRect(index));
    // What every screen heard at the frame's creation; each reads the state of now.
    for (const unsigned message : {WM_APP_LANGUAGE_CHANGED, WM_APP_METER_SELECTED}) {
        SendAppMessage(screen, message);
        SendMessageToDescendants(screen, message);
    }
    if (const XmlNodeOwner element = std::move(m_pendingSettings[slot]))
        screen->ReadSettings(element.get());
}

CScreen* CMainForm::GetScreen(int index)
{
    if (index < 0 || index >= SCREEN_COUNT)
        return nullptr;
    if (!m_screens[static_cast<std::size_t>(index)] && m_initialised)
        BuildLater(index);
    return m_screens[static_cast<std::size_t>(index)];
}

bool CMainForm::IsScreenBuilt(int index) const
{
    return index >= 0 && index < SCREEN_COUNT && m_screens[static_cast<std::size_t>(index)];
}

bool CMainForm::IsReplayingOnDashboard() const
{
    return m_shown == SCREEN_DASHBOARD && m_formMeter && FindLogPlayerForUsm(m_formMeter);
}

int CMainForm::GetScreenIndex() const { return m_tab->GetCurSel(); }

QString CMainForm::GetScreenName() const { return LoadLangString(m_tab->GetCurText()); }

void CMainForm::ReadScreenSettings(const xmlNode* element)
{
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const QByteArray name = ScreenSettingsName(i).toLatin1();
        const xmlNode* child = XmlFindChild(element, name.constData());
        if (!child)
            continue;
        if (CScreen* screen = m_screens[slot])
            screen->ReadSettings(child);
        else
            m_pendingSettings[slot].reset(xmlCopyNode(const_cast<xmlNode*>(child), 1));
    }
}

void CMainForm::WriteScreenSettings(xmlNode* element)
{
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        // A screen never shown writes back the element it was given, as it came.
        if (const xmlNode* pending = m_pendingSettings[static_cast<std::size_t>(i)].get())
            xmlAddChild(element, xmlCopyNode(const_cast<xmlNode*>(pending), 1));
        else if (CScreen* screen = GetScreen(i))
            screen->WriteSettings(XmlAddChild(element, screen->GetSettingsName().toLatin1().constData()));
    }
}

void CMainForm::Layout()
{
    const int w = width();
    constexpr int pickerWidth = CWidgetUsmCombo::WIDGET_WIDTH;
    m_tab->setGeometry(0, 0, w, TAB_STRIP_HEIGHT);
    m_picker->setGeometry(0, TAB_STRIP_HEIGHT, pickerWidth, CWidgetUsmCombo::WIDGET_HEIGHT);
    const int statusRight = std::max(w, pickerWidth + CWidgetUsmStatus::MIN_WIDTH);
    m_status->setGeometry(pickerWidth, TAB_STRIP_HEIGHT, statusRight - pickerWidth, CWidgetUsmStatus::ROW_HEIGHT);
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        if (CScreen* screen = m_screens[static_cast<std::size_t>(i)])
            screen->setGeometry(ScreenRect(i));
    }
}

QRect CMainForm::ScreenRect(int index) const
{
    const int top = index == SCREEN_SITE ? TAB_STRIP_HEIGHT : TAB_STRIP_HEIGHT + CWidgetUsmStatus::ROW_HEIGHT;
    return QRect(0, top, width(), height() - top);
}

void CMainForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Layout();
}

void CMainForm::OnScreenSelChange()
{
    if (CScreen* shown = GetScreen(m_shown))
        shown->hide();
    const int index = m_tab->GetCurSel();
    CScreen* screen = GetScreen(index);
    if (!screen)
        return;
    screen->show();
    m_shown = index;
    // The site screen covers the picker's and the status strip's place.
    m_picker->setVisible(index != SCREEN_SITE);
    m_status->setVisible(index != SCREEN_SITE);
    m_status->SetShowsReplay(ScreenShowsReplay(index));
    SendAppMessage(GetFrameWindow(this), WM_APP_SCREEN_CHANGED, index == SCREEN_ERRORS ? 1 : 0, 0);
}

void CMainForm::OnLoginCommand() { MainFrameHost()->RunAppDialog(EAppDialog::Login, this); }

void CMainForm::OnShowMeter(CUSM* meter)
{
    // The click was posted: the meter may have left the site since.
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    if (std::find(meters.begin(), meters.end(), meter) == meters.end())
        return;
    SendAppMessage(GetFrameWindow(this), WM_APP_METER_SELECTED, reinterpret_cast<std::uintptr_t>(meter),
                   reinterpret_cast<std::intptr_t>(this));
    m_tab->SetCurSel(SCREEN_DASHBOARD);
    OnScreenSelChange();
}

bool CMainForm::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_SHOW_METER:
        OnShowMeter(reinterpret_cast<CUSM*>(static_cast<CAppEvent*>(e)->wParam()));
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        return true;
    default:
        return QWidget::event(e);
    }
}
