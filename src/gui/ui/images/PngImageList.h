#pragma once
// A list of equally sized images made from PNG ids on a solid background, for trees,
// lists and combo boxes.
#include "core/platform/Colour.h"

#include <QList>
#include <QPixmap>

class CPngImageList
{
public:
    bool Create(int cx, int cy);
    // Appends one image and returns its index, -1 before Create. An id without a picture
    // gives the plain background.
    int AddPng(int id, COLORREF background);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QPixmap GetImage(int index) const;
    int cx() const { return m_cx; }
    int cy() const { return m_cy; }

private:
    int m_cx = 0;
    int m_cy = 0;
    QList<QPixmap> m_images;
};
