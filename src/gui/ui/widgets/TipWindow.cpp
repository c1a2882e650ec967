/*
 * Keeps the text, its kind and the maximum width, and lays the document out again when one of
 * these, the font or the style rules change. Relayout resizes the window at once, so ShowAt can
 * fit it to the screen by width() and height() before it was ever shown. paintEvent draws the
 * finished layout. eventFilter watches the owner and the window the owner stood in at the last
 * ShowAt.
 */
#include "gui/ui/widgets/TipWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>
#include <QtMath>

CTipWindow::CTipWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus),
      m_owner(owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    m_doc.setDocumentMargin(0);
    Relayout();
    if (owner)
        owner->installEventFilter(this);
}

void CTipWindow::SetMaxWidth(int width)
{
    m_maxWidth = width;
    Relayout();
}

void CTipWindow::SetPlainText(const QString& text)
{
    m_text = text;
    m_rich = false;
    Relayout();
}

void CTipWindow::SetHtml(const QString& html)
{
    m_text = html;
    m_rich = true;
    Relayout();
}

void CTipWindow::SetStyleRules(const QString& css)
{
    m_doc.setDefaultStyleSheet(css);
    // A default style sheet acts only on HTML set after it, so the kept text has to be set again.
    Relayout();
}

void CTipWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        Relayout();
    QWidget::changeEvent(e);
}

void CTipWindow::Relayout()
{
    m_doc.setDefaultFont(font());
    QTextOption option = m_doc.defaultTextOption();
    // A long word without spaces, such as a path, is broken too; otherwise it would run past the
    // maximum width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_doc.setDefaultTextOption(option);
    if (m_rich)
        m_doc.setHtml(m_text);
    else
        m_doc.setPlainText(m_text);
    // As narrow as the text, up to the maximum width where it wraps.
    m_doc.setTextWidth(-1);
    // Measured without a width limit, so this is the longest line. With a maximum of 300, an ideal
    // width of 120 stays 120, while 900 becomes 300 and wraps.
    const qreal ideal = m_doc.idealWidth();
    m_doc.setTextWidth(m_maxWidth > 0 ? qMin(ideal, qreal(m_maxWidth)) : ideal);
    const QSize size = TipSize();
    resize(size);
    update();
}

QSize CTipWindow::TipSize() const
{
    const QSizeF text = m_doc.size();
    return QSize(qCeil(text.width()) + 2 * kPadding, qCeil(text.height()) + 2 * kPadding);
}

void CTipWindow::ShowAt(const QPoint& globalTopLeft)
{
    QPoint place = globalTopLeft;
    if (const QScreen* s = QGuiApplication::screenAt(globalTopLeft)) {
        const QRect screen = s->geometry();
        // right() is the last pixel on the screen, hence the + 1: on a screen from 0 to 1919 a tip
        // 200 wide starts at 1720 at most. qMax is applied last, so a tip wider than the screen
        // keeps its left edge visible.
        place.setX(qMax(screen.left(), qMin(place.x(), screen.right() + 1 - width())));
        place.setY(qMax(screen.top(), qMin(place.y(), screen.bottom() + 1 - height())));
    }
    // The owner may have moved into another window since the tip was made.
    if (m_owner && m_owner->window() != m_ownerWindow) {
        // When the owner is its own window, its filter is the one from the constructor and has to
        // stay, or the owner's Hide would go unnoticed.
        if (m_ownerWindow && m_ownerWindow != m_owner)
            m_ownerWindow->removeEventFilter(this);
        m_ownerWindow = m_owner->window();
        if (m_ownerWindow != m_owner)
            m_ownerWindow->installEventFilter(this);
    }
    move(place);
    if (!isVisible())
        show();
    raise();
}

void CTipWindow::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    painter.translate(kPadding, kPadding);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
    m_doc.documentLayout()->draw(&painter, context);
}

bool CTipWindow::eventFilter(QObject* watched, QEvent* e)
{
    const bool ownerGone = watched == m_owner && e->type() == QEvent::Hide;
    const bool windowLeft = watched == m_ownerWindow && (e->type() == QEvent::WindowDeactivate ||
                                                         e->type() == QEvent::Hide);
    if ((ownerGone || windowLeft) && isVisible())
        hide();
    return QWidget::eventFilter(watched, e);
}
