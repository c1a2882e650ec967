/*
 * Paints an empty panel with a centred hint text, or a bare strip, over the whole widget.
 */
#include "gui/mainwindow/screens/WidgetSlot.h"

#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"

CWidgetSlot::CWidgetSlot(int ctrlId, const QString& placeholder, ELook look, QWidget* parent)
    : QWidget(parent), m_placeholder(placeholder), m_look(look)
{
    SetCtrlId(this, ctrlId);
    // Qt does not erase the background first, so whatever paintEvent leaves uncovered would show
    // stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWidgetSlot::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    if (m_look == ELook::Strip) {
        // The meter strips' look without a meter: white, the top shadow, a line at the bottom.
        dc.FillSolidRect(rect(), CLR_WHITE);
        dc.DrawTopShadow();
        // Comes last so that it lies over the white fill; at height 40 it is pixel row 39.
        dc.FillSolidRect(QRect(0, height() - 1, width(), 1), CLR_PANEL_FRAME);
        return;
    }
    DrawPanelRect(dc, rect());
    dc.SelectStyle(0);
    dc.SetTextColor(CLR_HINT);
    DrawText(dc, rect(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, m_placeholder);
}
