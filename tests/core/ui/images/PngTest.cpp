/*
 * Tests the path of a picture from PNG bytes to pixels on a target: decoding, composing, clipped
 * drawing, regions and the cache by picture id. WritePng makes small files in memory so that each
 * colour type can be tried with known samples. A decoded pixel has four bytes: red, green and blue
 * already multiplied by alpha, then transparency, which is 255 minus alpha. The composing and
 * region tests build on that layout.
 */
#include "core/ui/images/Png.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <png.h>

namespace {

// Writes a PNG of the given colour type from 8-bit samples with libpng.
QByteArray WritePng(int w, int h, int colourType, const std::vector<png_byte>& samples,
                    const std::vector<png_color>& palette = {}, const std::vector<png_byte>& trns = {},
                    int depth = 8)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The callback captures nothing, since libpng takes a plain function pointer; it reaches the
    // output array through the io pointer.
    png_set_write_fn(png, &out,
                     [](png_structp p, png_bytep data, png_size_t n) {
                         static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data),
                                                                            static_cast<qsizetype>(n));
                     },
                     nullptr);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info, which writes the chunks that
    // precede the image data.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // The row length comes from the sample count, so samples must hold h full rows: 16 bytes for a
    // 2 by 2 RGBA picture give 8 per row. At depth 16 each sample takes two bytes.
    const size_t stride = samples.size() / static_cast<size_t>(h);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(samples.data() + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Decoded pictures are owned by the caller and go back through FreePng, not delete.
struct PngDeleter { void operator()(tagPNGINFO* p) const { FreePng(p); } };
using PngPtr = std::unique_ptr<tagPNGINFO, PngDeleter>;

} // namespace

TEST(Png, EveryPictureOfTheProgramDecodes)
{
    for (int id : kAllPngIds) {
        PngPtr image(LoadPngResource(id, "PNG"));
        ASSERT_TRUE(image) << "picture " << id;
        EXPECT_GT(image->width, 0);
    }
    EXPECT_EQ(GetPngSize(IDP_STATE_OK), QSize(16, 16));
    EXPECT_EQ(GetPngSize(IDP_ADD), QSize(32, 32));
    EXPECT_EQ(GetPngSize(IDP_REFRESH_SMALL), QSize(14, 14));
    EXPECT_EQ(GetPngSize(IDP_MORE), QSize(16, 40));
}

TEST(Png, DecodingPremultipliesAndStoresTransparency)
{
    PngPtr image(DecodePng(WritePng(2, 1, PNG_COLOR_TYPE_RGBA, {200, 100, 50, 128, 10, 20, 30, 255})));
    ASSERT_TRUE(image);
    // Integer division rounds down: 200 * 128 / 255 is 100, then 50 and 25, and the last byte is
    // 127. The opaque second pixel keeps its colours and gets transparency 0.
    const std::uint8_t* p = image->row(0);
    EXPECT_EQ(p[0], 200 * 128 / 255);
    EXPECT_EQ(p[1], 100 * 128 / 255);
    EXPECT_EQ(p[2], 50 * 128 / 255);
    EXPECT_EQ(p[3], 255 - 128);
    EXPECT_EQ(p[4], 10);
    EXPECT_EQ(p[7], 0);
}

TEST(Png, AcceptsOnlyRgbaAfterExpansion)
{
    // A palette picture expands to four channels only when it carries transparency entries, so the
    // same picture without them is refused, like plain RGB, grey with alpha and 16-bit samples.
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    EXPECT_TRUE(PngPtr(DecodePng(WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, palette, {0, 255}))));
    EXPECT_FALSE(PngPtr(DecodePng(WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, palette))));
    EXPECT_FALSE(PngPtr(DecodePng(WritePng(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}))));
    EXPECT_FALSE(PngPtr(DecodePng(WritePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, {1, 2}))));
    EXPECT_FALSE(PngPtr(DecodePng(WritePng(1, 1, PNG_COLOR_TYPE_RGBA, {0, 1, 0, 2, 0, 3, 0, 4}, {}, {}, 16))));
}

TEST(Png, BadInputGivesNoPictureAndDrawsNothing)
{
    const QByteArray good = WritePng(2, 2, PNG_COLOR_TYPE_RGBA, std::vector<png_byte>(16, 200));
    EXPECT_FALSE(PngPtr(DecodePng(QByteArray())));
    EXPECT_FALSE(PngPtr(DecodePng(good.left(good.size() / 2))));
    QByteArray corrupt = good;
    // The signature, chunk length and chunk type take 16 bytes and the width 4 more, so byte 20 is
    // the top byte of the height. The change makes the height huge and breaks the chunk's
    // checksum.
    corrupt[20] = static_cast<char>(corrupt[20] ^ 0x55);
    EXPECT_FALSE(PngPtr(DecodePng(corrupt)));
    EXPECT_FALSE(PngPtr(LoadPngResource(99999, "PNG")));
    EXPECT_FALSE(PngPtr(LoadPngResource(IDP_ADD, "BMP")));

    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    EXPECT_FALSE(DrawPng(p, 0, 0, 99999));
    EXPECT_EQ(GetPngSize(99999), QSize(0, 0));
    EXPECT_TRUE(GetPngRegion(99999).isEmpty());
    // The painter has to finish before the image's pixels are read.
    p.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Png, CompositionArithmetic)
{
    const std::uint8_t opaque[4] = {10, 20, 30, 0}, clear[4] = {0, 0, 0, 255};
    // Works out to 100, 50, 25 with transparency 127, the same pixel as in the decoding test.
    const std::uint8_t half[4] = {200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 127};
    const sPngDrawParams over{1, 0, 0};
    std::uint8_t d[3] = {255, 255, 255};
    ComposePngPixel(d, opaque, over);
    EXPECT_EQ(d[0], 10);
    EXPECT_EQ(d[2], 30);
    std::uint8_t e[3] = {1, 2, 3};
    // A fully clear pixel must leave the target alone: scaling by 255 / 256 would already turn 1
    // into 0.
    ComposePngPixel(e, clear, over);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[2], 3);
    std::uint8_t f[3] = {255, 255, 255};
    ComposePngPixel(f, half, over);
    // The target is scaled by the transparency and the premultiplied colour is added: 126 + 100 =
    // 226.
    EXPECT_EQ(f[0], 255 * 127 / 256 + 100);
    std::uint8_t g[3] = {255, 255, 255};
    // With the last parameter set, the given colour replaces the picture's own; black adds
    // nothing, so 126 remains.
    ComposePngPixel(g, half, sPngDrawParams{1, RGB(0, 0, 0), 1});
    EXPECT_EQ(g[0], (255 * 127) >> 8);
    std::uint8_t h[3] = {9, 9, 9};
    // A first parameter of 0 copies the colour without blending, so the old 9 has no influence.
    ComposePngPixel(h, half, sPngDrawParams{0, 0, 0});
    EXPECT_EQ(h[0], 100);
}

TEST(Png, DrawingClipsToThePicture)
{
    PngPtr image(DecodePng(WritePng(2, 2, PNG_COLOR_TYPE_RGBA, {255, 0, 0, 255, 255, 0, 0, 255,
                                                                255, 0, 0, 255, 255, 0, 0, 255})));
    ASSERT_TRUE(image);
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    // Starting at source pixel (1, 1) of a 2 by 2 picture leaves one pixel to draw, despite the 5
    // by 5 area. Starting at column 2 leaves none, and the call reports false.
    EXPECT_TRUE(DrawPngImage(p, 0, 0, 5, 5, image.get(), 1, 1, sPngDrawParams{}));
    EXPECT_FALSE(DrawPngImage(p, 0, 0, 5, 5, image.get(), 2, 0, sPngDrawParams{}));
    p.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(0, 1), qRgb(255, 255, 255));
}

TEST(Png, RegionsAndCacheRelease)
{
    PngPtr image(DecodePng(WritePng(3, 2, PNG_COLOR_TYPE_RGBA, {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255,
                                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
    ASSERT_TRUE(image);
    const QRegion region = CreatePngRegion(image.get());
    // The two opaque pixels are black, so it is alpha and not colour that puts them into the
    // region. With 255 as the extra argument even they drop out.
    EXPECT_EQ(region.boundingRect(), QRect(1, 0, 2, 1));
    EXPECT_TRUE(CreatePngRegionEx(image.get(), 255).isEmpty());

    ReleasePng(88888); // not cached: nothing happens
    const tagPNGINFO* first = GetCachedPng(IDP_ADD);
    ASSERT_TRUE(first);
    // A second request must return the very same object, not another decoded copy.
    EXPECT_EQ(GetCachedPng(IDP_ADD), first);
    ReleasePng(IDP_ADD);
    EXPECT_TRUE(GetCachedPng(IDP_ADD));
    EXPECT_FALSE(GetPngRegion(IDP_STATE_OK).isEmpty());
}
