#include "gui/ui/widgets/HtmlToolTip.h"

#include "gui/ui/widgets/TipWindow.h"

#include <QMouseEvent>
#include <QWidget>

CHtmlToolTip::CHtmlToolTip(QWidget* owner) : QObject(owner), m_owner(owner), m_window(new CTipWindow(owner))
{
    m_window->SetMaxWidth(kMaxWidth);
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDefaultDelay);
    connect(&m_delay, &QTimer::timeout, this, [this] { ShowAt(m_pointer); });
    owner->setMouseTracking(true);
    owner->installEventFilter(this);
}

QString CHtmlToolTip::ToRichText(const QString& text)
{
    QString rich = text;
    rich.replace(QLatin1String("<right>"), QLatin1String("<div align=\"right\">"), Qt::CaseInsensitive);
    rich.replace(QLatin1String("</right>"), QLatin1String("</div>"), Qt::CaseInsensitive);
    rich.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return rich;
}

void CHtmlToolTip::SetCssStyle(const QString& element, const QString& css)
{
    m_styles[element] = css;
    QString rules;
    for (const auto& [name, style] : m_styles)
        rules += QStringLiteral("%1 { %2 }\n").arg(name, style);
    m_window->SetStyleRules(rules);
}

bool CHtmlToolTip::IsVisible() const { return m_window->isVisible(); }

bool CHtmlToolTip::InTool(const QPoint& p) const
{
    return m_owner && (m_toolRect.isEmpty() ? m_owner->rect() : m_toolRect).contains(p);
}

QString CHtmlToolTip::TextAt(const QPoint& p) const { return m_source ? m_source(p) : QString(); }

void CHtmlToolTip::ShowAt(const QPoint& p)
{
    if (!m_owner || !m_owner->isVisible() || !InTool(p))
        return;
    const QString text = TextAt(p);
    if (text.isEmpty()) {
        Hide();
        return;
    }
    if (text == m_text && m_window->isVisible())
        return;
    m_text = text;
    m_window->SetHtml(ToRichText(text));
    m_window->ShowAt(m_owner->mapToGlobal(p) + kPointerOffset);
}

void CHtmlToolTip::Refresh()
{
    if (!m_window->isVisible())
        return;
    const QString text = TextAt(m_pointer);
    if (text.isEmpty()) {
        Hide();
        return;
    }
    if (text == m_text)
        return;
    // New values in the same place.
    m_text = text;
    m_window->SetHtml(ToRichText(text));
    m_window->ShowAt(m_window->pos());
}

void CHtmlToolTip::Hide()
{
    m_delay.stop();
    m_window->hide();
    m_text.clear();
}

bool CHtmlToolTip::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_owner)
        return false;
    switch (e->type()) {
    case QEvent::MouseMove: {
        m_pointer = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (!InTool(m_pointer))
            Hide();
        else if (m_window->isVisible())
            ShowAt(m_pointer); // another place may have another text
        else
            m_delay.start();
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::Hide: Hide(); break;
    default: break;
    }
    return false;
}
