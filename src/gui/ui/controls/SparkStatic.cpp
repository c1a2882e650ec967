/*
 * Shows either text in a numbered style or a picture: SetStyle prepares QLabel's own drawing, and
 * once SetPng has set an id other than -1, paintEvent no longer uses it.
 */
#include "gui/ui/controls/SparkStatic.h"

#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/style/UiStyle.h"

CSparkStatic::CSparkStatic(QWidget* parent) : QLabel(parent) { SetStyle(0); }

void CSparkStatic::SetStyle(int n)
{
    m_style = n;
    setFont(GetStyleFont(n));
    QPalette pal = palette();
    SetEnabledTextColour(pal, QPalette::WindowText, ToQColor(GetStyleColor(n)));
    setPalette(pal);
    update();
}

void CSparkStatic::SetPng(int pngId, bool resizeAndShow)
{
    m_pngId = pngId;
    if (resizeAndShow) {
        setFixedSize(30, 30);
        m_iconShown = true;
    }
    update();
}

void CSparkStatic::paintEvent(QPaintEvent* e)
{
    if (m_pngId == -1) {
        QLabel::paintEvent(e);
        return;
    }
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    // An id set without resizeAndShow leaves the label blank until a call with it; after that a
    // new id shows at once.
    if (m_iconShown)
        dc.DrawPng(0, 0, m_pngId);
}
