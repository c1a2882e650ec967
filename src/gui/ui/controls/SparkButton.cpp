/*
 * Paints push buttons in one look, whether they are of the program's own class or plain ones.
 * PaintButton draws from its arguments alone: CSparkButton passes its members, while
 * CSparkButtonSkin filters the events of a plain button and passes fixed values. Both turn Return
 * into a click, and both repaint when the pointer enters or leaves, because hovering is part of
 * the painted state.
 */
#include "gui/ui/controls/SparkButton.h"

#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QKeyEvent>

namespace {
constexpr int kIconButtonSide = 30;
}

CSparkButton::CSparkButton(QWidget* parent) : QPushButton(parent)
{
    setFont(GetStyleFont(7));
    setAttribute(Qt::WA_Hover);
}

CSparkButton::CSparkButton(const QString& text, QWidget* parent) : CSparkButton(parent) { setText(text); }

void CSparkButton::SetPng(int pngId, bool iconMode)
{
    m_pngId = pngId;
    if (iconMode) {
        m_iconMode = true;
        setFixedSize(kIconButtonSide, kIconButtonSide);
    }
    update();
}

void CSparkButton::SetIconRight(bool iconRight)
{
    m_iconRight = iconRight;
    update();
}

int CSparkButton::StateOf(const QPushButton* button, bool hovered)
{
    // The order of the tests is a priority: a disabled button under the pointer is painted
    // disabled, and a focused one under it is painted hovered.
    if (!button->isEnabled())
        return BS_DISABLED;
    if (hovered)
        return BS_HOVERED;
    return button->hasFocus() ? BS_FOCUSED : BS_NORMAL;
}

void CSparkButton::SetMultiline(bool multiline)
{
    m_multiline = multiline;
    update();
}

void CSparkButton::PaintButton(QPushButton* button, int pngId, bool iconMode, bool iconRight, bool multiline,
                               bool hovered)
{
    CScreenDC dc(button, true);
    dc.FillSolidRect(button->rect(), CLR_BACK);
    const int state = StateOf(button, hovered);
    if (iconMode)
        DrawRoundIconButton(dc, 0, 0, pngId, state, false);
    else
        DrawButtonFace(dc, button->rect(), pngId, button->text(), state, iconRight, multiline);
}

bool CSparkButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
        m_hovered = true;
        update();
        break;
    case QEvent::Leave:
        m_hovered = false;
        update();
        break;
    case QEvent::KeyPress: {
        // Return on a focused button is its click, once per press, and never reaches the
        // dialog's default-button handling.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A held key or a disabled button emits nothing, yet the key is still consumed below.
            if (!key->isAutoRepeat() && isEnabled())
                emit clicked(false);
            e->accept();
            return true;
        }
        break;
    }
    default: break;
    }
    // Enter, Leave and the other keys still reach the base class, which needs them for its own
    // handling.
    return QPushButton::event(e);
}

void CSparkButton::paintEvent(QPaintEvent*) { PaintButton(this, m_pngId, m_iconMode, m_iconRight, m_multiline, m_hovered); }

// The skin is a child of the button it serves, so it is deleted with it and needs no other owner.
CSparkButtonSkin::CSparkButtonSkin(QPushButton* button) : QObject(button)
{
    button->setFont(GetStyleFont(7));
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
}

bool CSparkButtonSkin::eventFilter(QObject* watched, QEvent* e)
{
    // The constructor installs the filter on a QPushButton, which is what makes this cast valid.
    auto* button = static_cast<QPushButton*>(watched);
    if (e->type() == QEvent::Paint) {
        // The skin keeps no hover flag, so the pointer is looked up at paint time. Returning true
        // then stops the button's own paintEvent from drawing over the result.
        CSparkButton::PaintButton(button, -1, false, false, false, button->underMouse());
        return true;
    }
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave)
        button->update();
    if (e->type() == QEvent::KeyPress) {
        // As on the program's own buttons: Return clicks once and stays with the button.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!key->isAutoRepeat() && button->isEnabled())
                emit button->clicked(false);
            return true;
        }
    }
    return false;
}
