/*
 * Keeps rectangle tools by id and answers the owner's tooltip event from them, in ascending order
 * of id. SetToolRect applies the scroll position of the moment it is called, so a tool has to be
 * set again after scrolling. Where tools overlap, TextAt takes the first hit even if its text is
 * empty, while eventFilter goes on to the next one with a text.
 */
#include "gui/ui/widgets/ToolTipViewer.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

QString ToolTipHtml(const QString& text, int maxWidth)
{
    if (text.isEmpty())
        return text;
    // Escaping comes first, so that the break tags put in for the line ends stay markup.
    const QString body = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // Only long texts get a fixed width, so short tips stay small.
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(text) <= maxWidth)
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(body);
    return QStringLiteral("<table width='%1'><tr><td>%2</td></tr></table>").arg(maxWidth).arg(body);
}

CToolTipViewer::CToolTipViewer(QWidget* owner) : QObject(owner), m_owner(owner)
{
    owner->installEventFilter(this);
}

void CToolTipViewer::SetToolRect(int id, const QString& text, const QRect& rect)
{
    const QPoint scroll = m_scroll ? m_scroll() : QPoint();
    // With the owner scrolled down by 30, a rectangle at content y 100 is kept at 70.
    m_tools[id] = {text, rect.translated(-scroll)};
}

void CToolTipViewer::SetToolWindow(QWidget* control, const QString& text)
{
    if (control)
        control->setToolTip(ToolTipHtml(text));
}

void CToolTipViewer::RemoveTool(int id) { m_tools.erase(id); }

QString CToolTipViewer::TextAt(const QPoint& pos) const
{
    for (const auto& [id, tool] : m_tools)
        if (tool.rect.contains(pos))
            return tool.text;
    return QString();
}

QRect CToolTipViewer::GetToolRect(int id) const
{
    auto it = m_tools.find(id);
    return it == m_tools.end() ? QRect() : it->second.rect;
}

bool CToolTipViewer::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_owner && e->type() == QEvent::ToolTip && !m_tools.empty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        for (const auto& [id, tool] : m_tools) {
            if (tool.rect.contains(help->pos()) && !tool.text.isEmpty()) {
                // Given the rectangle, Qt hides the tip once the mouse leaves it.
                QToolTip::showText(help->globalPos(), ToolTipHtml(tool.text), m_owner, tool.rect);
                return true;
            }
        }
    }
    // Outside the tools the owner shows its own tooltip, or none.
    return false;
}
