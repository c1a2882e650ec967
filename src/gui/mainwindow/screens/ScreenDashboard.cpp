/*
 * Places a fixed set of slots on a canvas from a table that holds one rectangle per slot for each
 * of two layouts. The constructor creates the slots, and RecalcLayout asks the meter which layout
 * applies, hides the slots without a rectangle and shifts the rest by the scroll position. Nothing
 * is placed until a meter has been set. A change of the meter's paths runs the same layout again.
 */
#include "gui/mainwindow/screens/ScreenDashboard.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "gui/mainwindow/screens/WidgetSlot.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/widgets/FrameHost.h"

namespace {

// The rows must keep the order of EWidget, because the enum value indexes both this table and
// m_widgets; a row out of order would give a slot the wrong id and place.
struct sDashboardWidget
{
    int ctrlId;
    const char* placeholder;
    QRect normal; // left, top, right, bottom as RectLTRB
    QRect threePath;
};

// Canvas rectangles; an empty rectangle hides the widget in that layout.
const std::array<sDashboardWidget, CScreenDashboard::WidgetCount> kWidgets = {{
    {1389, "IDC_STATUS DISPLAY", RectLTRB(10, 10, 182, 270), RectLTRB(10, 10, 182, 270)},
    {1390, "IDC_USM_ELECTRONICS", RectLTRB(192, 10, 632, 270), RectLTRB(192, 10, 632, 270)},
    {1391, "IDC_PROFILE_INDICATION", RectLTRB(642, 10, 953, 270), RectLTRB(642, 10, 953, 270)},
    {1392, "IDC_STATISTICS", RectLTRB(963, 10, 1262, 270), RectLTRB(963, 10, 1262, 270)},
    {1393, "IDC_PATH_VELOCITY", RectLTRB(10, 280, 312, 480), RectLTRB(10, 280, 312, 480)},
    {1394, "IDC_SWIRL_ANGLE", RectLTRB(322, 700, 632, 896), QRect()},
    {1134, "TREND1", RectLTRB(642, 280, 1262, 585), RectLTRB(322, 280, 1262, 585)},
    {1395, "IDC_AXIAL_VELOCITES", RectLTRB(10, 490, 312, 690), QRect()},
    {1396, "IDC_TANGENTIAL_VELOCITES", RectLTRB(322, 490, 632, 690), QRect()},
    {1135, "TREND2", RectLTRB(642, 595, 1262, 896), RectLTRB(322, 595, 1262, 896)},
    {1397, "IDC_TURBULENCE", RectLTRB(10, 700, 312, 896), RectLTRB(10, 490, 312, 690)},
    {1398, "IDC_SOS", RectLTRB(322, 280, 632, 480), RectLTRB(10, 700, 312, 896)},
}};

} // namespace

CScreenDashboard::CScreenDashboard(QWidget* parent) : CScreenScrollable(parent)
{
    for (int i = 0; i < WidgetCount; ++i) {
        const sDashboardWidget& w = kWidgets[static_cast<std::size_t>(i)];
        m_widgets[static_cast<std::size_t>(i)] = new CWidgetSlot(w.ctrlId, QString::fromLatin1(w.placeholder),
                                                                 CWidgetSlot::ELook::Panel, ContentParent());
    }
}

QWidget* CScreenDashboard::GetWidget(EWidget widget) const { return m_widgets[static_cast<std::size_t>(widget)]; }

// With three paths the swirl, axial and tangential slots have empty rectangles, and the trends use
// the room: TREND1 starts at x 322 instead of 642 and grows from 620 to 940 wide.
QRect CScreenDashboard::CanvasRect(EWidget widget, bool threePath)
{
    const sDashboardWidget& w = kWidgets[static_cast<std::size_t>(widget)];
    return threePath ? w.threePath : w.normal;
}

// The meter given here counts only while the frame reports none, since RecalcLayout prefers the
// frame's. A null meter leaves the slots as they were.
void CScreenDashboard::SetMeter(CUSM* meter)
{
    m_meter = meter;
    RecalcLayout();
}

QSize CScreenDashboard::GetDefaultSize() const { return QSize(CANVAS_WIDTH, CANVAS_HEIGHT); }

QSize CScreenDashboard::GetContentSize() const { return QSize(CANVAS_WIDTH, CANVAS_HEIGHT); }

void CScreenDashboard::RecalcLayout()
{
    if (!m_meter || !m_widgets[StatusDisplay])
        return;
    if (CUSM* frameMeter = GetFrameUsm(this, false))
        m_meter = frameMeter;
    const bool threePath = m_meter->IsThreePath();
    const QPoint scroll(GetScrollPos(Qt::Horizontal), GetScrollPos(Qt::Vertical));
    for (int i = 0; i < WidgetCount; ++i) {
        QWidget* widget = m_widgets[static_cast<std::size_t>(i)];
        const QRect rect = CanvasRect(static_cast<EWidget>(i), threePath);
        if (rect.isEmpty()) {
            widget->hide();
            continue;
        }
        // The offset is part of the geometry, so it holds only for the current scroll position: a
        // slot at canvas y 280 lies at 180 after scrolling down by 100.
        widget->setGeometry(rect.translated(-scroll));
        // Needed for slots that the other layout had hidden.
        widget->show();
    }
}

void CScreenDashboard::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    FillBackground(dc);
}

bool CScreenDashboard::OnAppMessage(CAppEvent& message)
{
    if (message.message() != WM_APP_METER_PATHS_CHANGED)
        return false;
    // Unlike in RecalcLayout, a null result replaces the old meter here, and the layout then stays
    // unchanged.
    m_meter = GetFrameUsm(this, false);
    RecalcLayout();
    return true;
}
