/*
 * Keeps two maps keyed by resource id, one of decoded pictures and one of regions, and serves the
 * drawing, size and region calls from them. Every such call goes through GetCachedPng, which
 * decodes on a miss, except that a region already computed is returned without touching the
 * picture. The maps have no lock, so the calls must stay on one thread.
 */
#include "core/ui/images/PngCache.h"

#include "core/ui/images/Png.h"

#include <map>
#include <memory>

namespace {

std::map<int, std::unique_ptr<tagPNGINFO>>& Icons()
{
    static std::map<int, std::unique_ptr<tagPNGINFO>> icons;
    return icons;
}

std::map<int, QRegion>& Regions()
{
    static std::map<int, QRegion> regions;
    return regions;
}

} // namespace

const tagPNGINFO* GetCachedPng(int id)
{
    auto& icons = Icons();
    if (auto it = icons.find(id); it != icons.end())
        return it->second.get();
    tagPNGINFO* image = LoadPngResource(id, "PNG");
    if (!image)
        return nullptr;
    // The map takes over the caller's duty to free the picture; the raw pointer stays valid while
    // other icons are added, because the map owns it by pointer.
    icons.emplace(id, std::unique_ptr<tagPNGINFO>(image));
    return image;
}

bool DrawPng(QPainter& painter, int x, int y, int id)
{
    const tagPNGINFO* image = GetCachedPng(id);
    return image && DrawPngImage(painter, x, y, image->width, image->height, image, 0, 0, sPngDrawParams{1, 0, 0});
}

bool DrawPngPart(QPainter& painter, int x, int y, int id, int cx, int cy, int srcX, int srcY)
{
    const tagPNGINFO* image = GetCachedPng(id);
    return image && DrawPngImage(painter, x, y, cx, cy, image, srcX, srcY, sPngDrawParams{1, 0, 0});
}

bool DrawPngTinted(QPainter& painter, int x, int y, int id, COLORREF colour)
{
    const tagPNGINFO* image = GetCachedPng(id);
    return image &&
           DrawPngImage(painter, x, y, image->width, image->height, image, 0, 0, sPngDrawParams{1, colour, 1});
}

QSize GetPngSize(int id)
{
    const tagPNGINFO* image = GetCachedPng(id);
    return image ? QSize(image->width, image->height) : QSize(0, 0);
}

QRegion GetPngRegion(int id)
{
    auto& regions = Regions();
    if (auto it = regions.find(id); it != regions.end())
        return it->second;
    const tagPNGINFO* image = GetCachedPng(id);
    if (!image)
        return QRegion();
    return regions.emplace(id, CreatePngRegion(image)).first->second;
}

// Frees the picture, so a pointer obtained earlier from GetCachedPng must not be used afterwards.
void ReleasePng(int id) { Icons().erase(id); }
