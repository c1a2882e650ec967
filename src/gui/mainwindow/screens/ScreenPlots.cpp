/*
 * Gives the plots content its frame: the content supplies the list, the chart, the title and the
 * button states, while the screen places the controls and paints the panels and buttons around
 * them. Button clicks go back to the content, which asks for a repaint through its signal.
 */
#include "gui/mainwindow/screens/ScreenPlots.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/PlotsTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/tables/plots/ListPlots.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/widgets/plot/PlotsScreenContent.h"
#include "gui/widgets/plot/WidgetPEPlot.h"

CScreenPlots::CScreenPlots(QWidget* parent) : CScreen(true, parent)
{
    m_content = new CPlotsScreenContent(this);
    // qOverload<>() picks the update() without arguments, which repaints the whole screen, panels
    // and buttons included.
    connect(m_content, &CPlotsScreenContent::repaintNeeded, this, qOverload<>(&QWidget::update));
    // The pane starts as wide as its widest plot name (known once the pane exists).
    SetSplitterPos(GetPlotListPaneWidth() + PANE_MARGIN);
}

QWidget* CScreenPlots::GetList() const { return m_content->GetList(); }

QWidget* CScreenPlots::GetChart() const { return m_content->GetChart(); }

void CScreenPlots::RecalcLayout()
{
    // The third argument ends the list above the pane's button row, which paintEvent draws with
    // the same setting.
    PlaceLeftPaneList(GetList(), nullptr, true, 0);
    PlaceMainControl(GetChart(), 0, true);
}

void CScreenPlots::WriteSettings(xmlNode* element)
{
    CScreen::WriteSettings(element);
    m_content->WriteSettings(element);
}

void CScreenPlots::ReadSettings(const xmlNode* element)
{
    CScreen::ReadSettings(element);
    m_content->ReadSettings(element);
    // A stored splitter position replaces the width set in the constructor, and the base class
    // does not move the controls itself.
    RecalcLayout();
}

void CScreenPlots::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    const QPoint pane = DrawLeftPane(dc, LoadLangString(ScreenNameId(SCREEN_PLOTS)), true);
    const sPlotsScreenButtons buttons = m_content->GetButtons();
    DrawPaneButtons(dc, pane, buttons, {IDS_DELETE_PLOT, IDS_NEW_PLOT, IDS_PLOT_IS_DEFAULT, IDS_SET_DEFAULT_PLOT});
    // The argument is evaluated first, so the panel and its title are painted before the buttons
    // that lie on them.
    DrawTitleButtons(dc, DrawMainPanel(dc, m_content->GetTitle(), true, true));
}

// At a width of 800 edit, image, export and zoom reset stand at x 750, 710, 670 and 630. The zoom
// reset comes last, so its coming and going moves no other button.
void CScreenPlots::DrawTitleButtons(CScreenDC& dc, const QPoint& title)
{
    const sPlotsScreenButtons buttons = m_content->GetButtons();
    int x = title.x();
    // Without the edit button the others move right by one place.
    if (buttons.editShown) {
        DrawIconButton(dc, x, title.y(), IDP_EDIT, IDS_EDIT_PLOT_CAPTION, true);
        x -= BUTTON_STEP;
    } else {
        RemoveIconButton(IDP_EDIT);
    }
    DrawIconButton(dc, x, title.y(), IDP_SAVE_IMAGE, IDS_SAVE_PLOT_IMAGE, true);
    x -= BUTTON_STEP;
    DrawIconButton(dc, x, title.y(), IDP_EXPORT, IDS_EXPORT_PLOT_CSV, true);
    x -= BUTTON_STEP;
    if (buttons.zoomed)
        DrawIconButton(dc, x, title.y(), IDP_RESET_ZOOM, IDS_RAW_RESET_ZOOM, true);
    else
        RemoveIconButton(IDP_RESET_ZOOM);
}

// No repaint is requested here; that is left to the content's repaintNeeded signal.
void CScreenPlots::OnIconButton(int iconId) { m_content->OnIconButton(iconId); }

bool CScreenPlots::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    // Title and tooltip texts are loaded again at each paint, so this is enough to change their
    // language.
    update();
    return true;
}
