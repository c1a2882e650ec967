#include "gui/mainwindow/screens/ScreenDashboard.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/dashboard/DashboardWidgets.h"
#include "gui/widgets/trend/WidgetTrend.h"

namespace {

struct sDashboardWidget
{
    int ctrlId;
    QRect normal; // left, top, right, bottom as RectLTRB
    QRect threePath;
};

// Canvas rectangles; an empty rectangle hides the widget in that layout.
const std::array<sDashboardWidget, CScreenDashboard::WidgetCount> kWidgets = {{
    {1389, RectLTRB(10, 10, 182, 270), RectLTRB(10, 10, 182, 270)},
    {1390, RectLTRB(192, 10, 632, 270), RectLTRB(192, 10, 632, 270)},
    {1391, RectLTRB(642, 10, 953, 270), RectLTRB(642, 10, 953, 270)},
    {1392, RectLTRB(963, 10, 1262, 270), RectLTRB(963, 10, 1262, 270)},
    {1393, RectLTRB(10, 280, 312, 480), RectLTRB(10, 280, 312, 480)},
    {1394, RectLTRB(322, 700, 632, 896), QRect()},
    {1134, RectLTRB(642, 280, 1262, 585), RectLTRB(322, 280, 1262, 585)},
    {1395, RectLTRB(10, 490, 312, 690), QRect()},
    {1396, RectLTRB(322, 490, 632, 690), QRect()},
    {1135, RectLTRB(642, 595, 1262, 896), RectLTRB(322, 595, 1262, 896)},
    {1397, RectLTRB(10, 700, 312, 896), RectLTRB(10, 490, 312, 690)},
    {1398, RectLTRB(322, 280, 632, 480), RectLTRB(10, 700, 312, 896)},
}};

// The value group each trend shows until the user picks another.
constexpr int TREND1_GROUP = 0;
constexpr int TREND2_GROUP = 1;

} // namespace

CScreenDashboard::CScreenDashboard(QWidget* parent) : CScreenScrollable(parent)
{
    for (int i = 0; i < WidgetCount; ++i) {
        const int ctrlId = kWidgets[static_cast<std::size_t>(i)].ctrlId;
        QWidget* widget = nullptr;
        if (i == Trend1 || i == Trend2)
            widget = new CWidgetTrend(ContentParent(), i == Trend1 ? TREND1_GROUP : TREND2_GROUP);
        else
            widget = CreateDashboardWidget(ctrlId, ContentParent());
        SetCtrlId(widget, ctrlId);
        m_widgets[static_cast<std::size_t>(i)] = widget;
    }
}

int CScreenDashboard::CtrlId(EWidget widget) { return kWidgets[static_cast<std::size_t>(widget)].ctrlId; }

QWidget* CScreenDashboard::GetWidget(EWidget widget) const { return m_widgets[static_cast<std::size_t>(widget)]; }

QRect CScreenDashboard::CanvasRect(EWidget widget, bool threePath)
{
    const sDashboardWidget& w = kWidgets[static_cast<std::size_t>(widget)];
    return threePath ? w.threePath : w.normal;
}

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
        widget->setGeometry(rect.translated(-scroll));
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
    m_meter = GetFrameUsm(this, false);
    RecalcLayout();
    return true;
}
