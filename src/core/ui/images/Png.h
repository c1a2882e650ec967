#pragma once
// PNG pictures by resource id: decoded with libpng into premultiplied rows whose fourth
// byte is the transparency (255 - alpha), and composed onto a painter with integer
// arithmetic so that the result is the same on every machine.
#include "core/platform/Colour.h"

#include <QByteArray>
#include <QRegion>
#include <cstdint>
#include <vector>

class QPainter;

struct tagPNGINFO
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // height rows of width x 4 bytes: r, g, b premultiplied, 255 - alpha
    std::uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
};

// How DrawPngImage composes a picture.
struct sPngDrawParams
{
    int overDestination = 1; // blend over what the target already shows
    COLORREF colour = 0;     // solid background without overDestination; tint colour with tint
    std::uint8_t tint = 0;   // draw in the one colour, alpha giving the coverage
};

// Decodes a picture; null for a missing resource, undecodable bytes or anything that is
// not 8-bit RGBA after expansion (palette with transparency counts). The caller frees it.
tagPNGINFO* LoadPngResource(int id, const char* type = "PNG");
tagPNGINFO* DecodePng(const QByteArray& bytes);
void FreePng(tagPNGINFO* image);

// Regions of the pixels whose alpha is above the threshold.
QRegion CreatePngRegionEx(const tagPNGINFO* image, int threshold);
QRegion CreatePngRegion(const tagPNGINFO* image);

// Draws the cx x cy part of image from (srcX, srcY) at (x, y). Returns false when
// nothing was drawn (no image, empty or outside part).
bool DrawPngImage(QPainter& painter, int x, int y, int cx, int cy, const tagPNGINFO* image, int srcX,
                  int srcY, const sPngDrawParams& params);

// The composition of one pixel, exposed for its exact arithmetic.
// dst and the result are r, g, b; src is one decoded pixel.
void ComposePngPixel(std::uint8_t* dst, const std::uint8_t* src, const sPngDrawParams& params);
