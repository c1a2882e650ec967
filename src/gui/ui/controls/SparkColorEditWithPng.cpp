/*
 * Lays an icon and a hint over an ordinary line edit. The base class paints first, then paintEvent
 * adds the icon for the empty or filled state and notes its left edge in m_iconLeft, which
 * mouseMoveEvent reads to choose the cursor. Icon and hint depend on the text and the hint on the
 * focus as well, so changes of either ask for a repaint.
 */
#include "gui/ui/controls/SparkColorEditWithPng.h"

#include "core/ui/images/PngCache.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QMouseEvent>

CSparkColorEditWithPng::CSparkColorEditWithPng(QWidget* parent) : QLineEdit(parent)
{
    setFont(GetStyleFont(0));
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // over the icon.
    setMouseTracking(true);
    connect(this, &QLineEdit::textChanged, this, [this] { update(); });
    SetTextColor(m_textColour);
}

void CSparkColorEditWithPng::SetPngs(int emptyIconId, int textIconId)
{
    m_emptyIcon = emptyIconId;
    m_textIcon = textIconId;
    // The margins are worked out from both icon ids, so these have to be stored first.
    UpdateMargins();
    update();
}

void CSparkColorEditWithPng::SetCueText(const QString& text)
{
    m_cueText = text;
    update();
}

void CSparkColorEditWithPng::SetCueFormat(unsigned drawTextFlags) { m_cueFormat = drawTextFlags; }

void CSparkColorEditWithPng::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(colour));
    pal.setColor(QPalette::Base, ToQColor(CLR_WHITE));
    setPalette(pal);
}

int CSparkColorEditWithPng::CurrentIcon() const { return text().isEmpty() ? m_emptyIcon : m_textIcon; }

void CSparkColorEditWithPng::UpdateMargins()
{
    // The text keeps clear of the widest icon, so long entries never run under it.
    const int icon = qMax(GetPngSize(m_emptyIcon).width(), GetPngSize(m_textIcon).width());
    setTextMargins(0, 0, icon, 0);
}

void CSparkColorEditWithPng::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    QPainter painter(this);
    CScreenDC dc(&painter, rect(), false);
    // Without an icon the edge stays at the right end, and the text cursor is kept across the
    // whole field.
    m_iconLeft = width();
    const int icon = CurrentIcon();
    if (icon != -1) {
        const QSize size = GetPngSize(icon);
        m_iconLeft = width() - size.width();
        dc.DrawPng(m_iconLeft, (height() - size.height()) / 2, icon);
    }
    if (text().isEmpty() && !hasFocus() && !m_cueText.isEmpty()) {
        const QMargins m = textMargins();
        // The hint ends just before the icon: in a field 100 wide with a 16 pixel icon and no left
        // margin, m_iconLeft is 84 and the hint covers columns 4 to 82.
        const QRect area(m.left() + 4, 1, m_iconLeft - m.left() - 5, height() - 1);
        dc.SetFont(GetStyleFont(0));
        dc.SetTextColor(m_cueColour);
        DrawText(dc, area, m_cueFormat | DT_SINGLELINE | DT_VCENTER, m_cueText);
    }
}

void CSparkColorEditWithPng::mousePressEvent(QMouseEvent* e)
{
    // At a width of 100 a press beyond 84 empties the field. The base class gets the press
    // afterwards and so sets its cursor in the emptied text. Without a text icon there is no such
    // zone.
    if (!text().isEmpty() && m_textIcon != -1 && e->position().x() > width() - kSmallIconWidth)
        clear();
    QLineEdit::mousePressEvent(e);
}

void CSparkColorEditWithPng::mouseMoveEvent(QMouseEvent* e)
{
    setCursor(e->position().x() > m_iconLeft ? Qt::ArrowCursor : Qt::IBeamCursor);
    QLineEdit::mouseMoveEvent(e);
}

void CSparkColorEditWithPng::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    update();
}

void CSparkColorEditWithPng::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    update();
}
