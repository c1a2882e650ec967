#include "gui/mainwindow/screens/ScreenPlots.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/mainwindow/screens/WidgetSlot.h"
#include "gui/ui/draw/ScreenDC.h"

CScreenPlots::CScreenPlots(QWidget* parent)
    : CScreen(true, parent)
    , m_list(new CWidgetSlot(IDC_LIST, QStringLiteral("SHL"), CWidgetSlot::ELook::Panel, this))
    , m_chart(new CWidgetSlot(IDC_CHART, QStringLiteral("PEPLOT"), CWidgetSlot::ELook::Panel, this))
{
}

QWidget* CScreenPlots::GetList() const { return m_list; }

QWidget* CScreenPlots::GetChart() const { return m_chart; }

void CScreenPlots::RecalcLayout()
{
    PlaceLeftPaneList(m_list, nullptr, true, 0);
    PlaceMainControl(m_chart, 0, true);
}

void CScreenPlots::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    // Without a current plot: no delete, default or edit button, and an empty title.
    const QPoint pane = DrawLeftPane(dc, LoadLangString(ScreenNameId(SCREEN_PLOTS)), true);
    DrawIconButton(dc, pane.x(), pane.y(), IDP_DELETE, IDS_DELETE_PLOT, false);
    DrawIconButton(dc, pane.x() - BUTTON_STEP, pane.y(), IDP_ADD, IDS_NEW_PLOT, true);
    RemoveIconButton(IDP_IS_DEFAULT);
    RemoveIconButton(IDP_SET_DEFAULT);
    QPoint button = DrawMainPanel(dc, QString(), true, true);
    RemoveIconButton(IDP_EDIT);
    DrawIconButton(dc, button.x(), button.y(), IDP_SAVE_IMAGE, IDS_SAVE_PLOT_IMAGE, true);
    button.rx() -= BUTTON_STEP;
    DrawIconButton(dc, button.x(), button.y(), IDP_EXPORT, IDS_EXPORT_PLOT_CSV, true);
    RemoveIconButton(IDP_RESET_ZOOM);
}

bool CScreenPlots::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    update();
    return true;
}
