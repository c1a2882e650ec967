#include "gui/ui/controls/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace {

// The least share of the width the folders keep beside a file name: with less, the name is
// no longer told apart by its folder, and the whole path is elided in its middle.
constexpr int MIN_FOLDER_SHARE = 4;

} // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString CElidedLabel::ShownText() const
{
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width() - 2 * margin();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const qsizetype slash = whole.lastIndexOf(u'/');
    if (slash > 0) {
        const QString name = whole.mid(slash);
        const int room = width - metrics.horizontalAdvance(name);
        if (room >= width / MIN_FOLDER_SHARE)
            return metrics.elidedText(whole.left(slash), Qt::ElideMiddle, room) + name;
    }
    return metrics.elidedText(whole, Qt::ElideMiddle, width);
}

void CElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
