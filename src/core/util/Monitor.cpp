/*
 * Finds out whether a window rectangle lies on a monitor and moves or resizes it to fit one. The
 * short forms pass MonitorRects() to the pure forms, which work on the given list alone. An empty
 * list makes each rectangle count as off screen, while fitting leaves the rectangle as it was.
 */
#include "core/util/Monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

qint64 OverlapArea(const QRect& a, const QRect& b)
{
    // Widened before multiplying, since the product of two large int sides can overflow an int.
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<qint64>(common.width()) * common.height();
}

bool Touches(const QRect& rect, const QRect& monitor)
{
    // An empty rectangle is a point.
    return rect.isEmpty() ? monitor.contains(rect.topLeft()) : OverlapArea(rect, monitor) > 0;
}

} // namespace

QList<QRect> MonitorRects()
{
    QList<QRect> rects;
    // The primary screen must come first: FitRectToMonitor falls back to the front of the list.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        rects << primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            rects << screen->geometry();
    return rects;
}

bool IsRectOffScreen(const QRect& rect, const QList<QRect>& monitors)
{
    return std::none_of(monitors.begin(), monitors.end(), [&](const QRect& m) { return Touches(rect, m); });
}

bool IsRectOffScreen(const QRect& rect)
{
    return IsRectOffScreen(rect, MonitorRects());
}

void FitRectToMonitor(QRect& rect, int minWidth, int minHeight, bool centre, const QList<QRect>& monitors)
{
    if (monitors.isEmpty())
        return;
    QRect monitor = monitors.front();
    // Starting at 0 with a strict comparison keeps the front monitor when nothing overlaps, and
    // the earlier one when two overlap equally.
    qint64 best = 0;
    for (const QRect& m : monitors) {
        const qint64 area = OverlapArea(rect, m);
        if (area > best) {
            best = area;
            monitor = m;
        }
    }
    // The minimum is itself capped by the monitor: width 200 with minimum 300 becomes 300 on a
    // monitor 1920 wide, but 250 on one 250 wide.
    const int width = std::min(std::max(rect.width(), std::min(minWidth, monitor.width())), monitor.width());
    const int height = std::min(std::max(rect.height(), std::min(minHeight, monitor.height())), monitor.height());
    rect.setSize(QSize(width, height));
    if (centre) {
        rect.moveTopLeft(QPoint(monitor.left() + (monitor.width() - width) / 2,
                                monitor.top() + (monitor.height() - height) / 2));
        return;
    }
    // Exclusive right and bottom edges, as the monitor areas are given.
    const int monitorRight = monitor.left() + monitor.width();
    const int monitorBottom = monitor.top() + monitor.height();
    // The size already fits the monitor, so at most one edge sticks out on each axis and the shift
    // cannot push out the other. With a monitor from 0 to 1920, a window 300 wide at 1800 moves to
    // 1620.
    if (rect.left() < monitor.left())
        rect.moveLeft(monitor.left());
    else if (rect.left() + width > monitorRight)
        rect.moveLeft(monitorRight - width);
    if (rect.top() < monitor.top())
        rect.moveTop(monitor.top());
    else if (rect.top() + height > monitorBottom)
        rect.moveTop(monitorBottom - height);
}

void FitRectToMonitor(QRect& rect, int minWidth, int minHeight, bool centre)
{
    FitRectToMonitor(rect, minWidth, minHeight, centre, MonitorRects());
}
