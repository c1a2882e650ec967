#include "gui/mainwindow/screens/ScreenErrors.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/screens/WidgetSlot.h"
#include "gui/ui/draw/ScreenDC.h"

CScreenErrors::CScreenErrors(QWidget* parent)
    : CScreen(false, parent)
    , m_grid(new CWidgetSlot(IDC_GRID, QStringLiteral("GRID_ERRORS"), CWidgetSlot::ELook::Panel, this))
{
}

QWidget* CScreenErrors::GetGrid() const { return m_grid; }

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
