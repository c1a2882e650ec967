/*
 * Places the picker at a fixed offset and width, centred in height, and paints a white strip with
 * a top shadow and a bottom line behind it.
 */
#include "gui/widgets/site/WidgetUsmCombo.h"

#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"

namespace {

constexpr int COMBO_LEFT = 10;
constexpr int COMBO_WIDTH = 150;

} // namespace

CWidgetUsmCombo::CWidgetUsmCombo(QWidget* parent) : CWidget(parent), m_combo(new CUsmCombo(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetCtrlId(m_combo, IDC_COMBO);
    m_combo->SetFollowFrame(true);
}

void CWidgetUsmCombo::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    const int h = m_combo->sizeHint().height();
    // Centred on WIDGET_HEIGHT, not on the current height: a picker 24 pixels high stands at y =
    // 8.
    m_combo->setGeometry(COMBO_LEFT, (WIDGET_HEIGHT - h) / 2, COMBO_WIDTH, h);
    update();
}

void CWidgetUsmCombo::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_WHITE);
    dc.DrawTopShadow();
    dc.FillSolidRect(QRect(0, height() - 1, width(), 1), CLR_PANEL_FRAME);
}
