/*
 * Connects the list of log kinds, the logs view and the frame. List clicks, showing the screen and
 * meter changes are passed to the view together with the frame's current meter, and button clicks
 * call the view's matching action. The painting then asks the view for its title and for the
 * buttons that apply, so whatever may change the view's state is followed by a repaint.
 */
#include "gui/mainwindow/screens/ScreenLogs.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/tables/lists/ListLogs.h"
#include "gui/tables/logbook/LogsView.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/widgets/FrameHost.h"

// The view receives the list, so m_list must stay declared before m_view: members are initialised
// in the order of their declaration.
CScreenLogs::CScreenLogs(QWidget* parent)
    : CScreen(true, parent), m_list(new CListLogs(this)), m_view(new CLogsView(m_list, this))
{
    SetCtrlId(m_list, IDC_LIST);
    SetCtrlId(m_view, IDC_GRID);
    connect(m_view, &CLogsView::stateChanged, this, [this] {
        RecalcLayout();
        update();
    });
}

int CScreenLogs::GetKind() const { return m_view->GetKind(); }

CGridLogs* CScreenLogs::GetGrid() const { return m_view->GetGrid(); }

void CScreenLogs::RecalcLayout()
{
    PlaceLeftPaneList(m_list, nullptr, false, 0);
    // The view places its filter edits and date pickers above its grid itself.
    PlaceMainControl(m_view, 0, true);
}

// The splitter position and the view's settings go into the same element, so the view must not use
// the name "splitterpos" for a child of its own.
void CScreenLogs::WriteSettings(xmlNode* element)
{
    CScreen::WriteSettings(element);
    m_view->WriteSettings(element);
}

void CScreenLogs::ReadSettings(const xmlNode* element)
{
    CScreen::ReadSettings(element);
    m_view->ReadSettings(element);
    // The base class only stores the splitter position; the list and the view move to it here.
    RecalcLayout();
    update();
}

bool CScreenLogs::event(QEvent* e)
{
    // The click is taken before the base class sees the event. Only the meter is handed on, as the
    // view has known the list since its construction.
    if (CAppEvent::MessageOf(e) == WM_APP_HOVERLIST_CLICKED) {
        m_view->OnKindClicked(GetFrameUsm(this, false));
        update();
        return true;
    }
    return CScreen::event(e);
}

void CScreenLogs::showEvent(QShowEvent* e)
{
    CScreen::showEvent(e);
    m_view->OnShown(GetFrameUsm(this, false));
}

void CScreenLogs::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    DrawLeftPane(dc, LoadLangString(ScreenNameId(SCREEN_LOGS)), false);
    QPoint button = DrawMainPanel(dc, m_view->GetTitle(), true, true);
    const struct
    {
        int icon;
        int tooltip;
        bool shown;
    } buttons[] = {{IDP_REFRESH, IDS_LOGS_REFRESH, m_view->HasRefreshButton()},
                   {IDP_EXPORT, IDS_CHART_EXPORT, m_view->HasExportButton()},
                   {IDP_DELETE, IDS_LOGS_DELETE_HISTORY, m_view->HasDeleteButton()}};
    // Hidden buttons take up no place: at a width of 800 refresh, export and delete stand at x
    // 750, 710 and 670, but without export the delete button moves to 710.
    for (const auto& b : buttons) {
        if (!b.shown) {
            // Without this the rectangle of an earlier paint would still react to clicks and show
            // its tooltip.
            RemoveIconButton(b.icon);
            continue;
        }
        DrawIconButton(dc, button.x(), button.y(), b.icon, b.tooltip, true);
        button.rx() -= BUTTON_STEP;
    }
}

void CScreenLogs::OnIconButton(int iconId)
{
    if (iconId == IDP_REFRESH)
        m_view->Refresh();
    else if (iconId == IDP_EXPORT)
        m_view->Export();
    else if (iconId == IDP_DELETE)
        m_view->Delete();
    // An action may change the title or the set of buttons, which are read only while painting.
    update();
}

// Meter messages go to the view with the frame's current meter and are reported as handled; for
// the language and the user level the screen only repaints itself and reports them as not handled.
bool CScreenLogs::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_METER_SELECTED:
        m_view->OnMeterChanged(GetFrameUsm(this, false));
        update();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        m_view->OnMeterListChanged(GetFrameUsm(this, false));
        update();
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        update();
        return false; // the list and the view follow the language themselves
    case WM_APP_USER_LEVEL_CHANGED:
        update(); // the delete button follows the level
        return false;
    default:
        return false;
    }
}
