/*
 * Shows one grid across the main panel, with no left pane and no icon buttons. The title is loaded
 * anew at each paint, so a language change needs only a repaint here; the other messages are
 * reported as not handled.
 */
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/dialogs/DlgBase.h"

CScreenErrors::CScreenErrors(QWidget* parent)
    : CScreen(false, parent)
    , m_grid(new CGridErrors(this))
{
    SetCtrlId(m_grid, IDC_GRID);
}

void CScreenErrors::RecalcLayout() { PlaceMainControl(m_grid, 0, false); }

void CScreenErrors::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
    DrawMainPanel(dc, LoadLangString(IDS_ERRORS_TITLE), false, false);
}

bool CScreenErrors::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_LANGUAGE_CHANGED)
        return false;
    update();
    return true;
}
