/*
 * Create sets the common size and empties the list; AddPng then paints each picture into a pixmap
 * of that size.
 */
#include "gui/ui/images/PngImageList.h"

#include "core/ui/images/PngCache.h"

#include <QImage>
#include <QPainter>

bool CPngImageList::Create(int cx, int cy)
{
    // A refused size leaves the earlier size and images as they were.
    if (cx <= 0 || cy <= 0)
        return false;
    m_cx = cx;
    m_cy = cy;
    m_images.clear();
    return true;
}

int CPngImageList::AddPng(int id, COLORREF background)
{
    if (m_cx <= 0)
        return -1;
    QImage image(m_cx, m_cy, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until filled.
    image.fill(ToQColor(background));
    {
        QPainter painter(&image);
        DrawPngPart(painter, 0, 0, id, m_cx, m_cy, 0, 0);
    }
    m_images.append(QPixmap::fromImage(image));
    return static_cast<int>(m_images.size()) - 1;
}

QPixmap CPngImageList::GetImage(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}
