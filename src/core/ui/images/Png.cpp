/*
 * Decodes PNG data into a pixel buffer with its own alpha convention, and draws pictures or
 * derives regions from it. DecodeInto has libpng deliver plain RGBA rows; DecodePng then
 * multiplies the colours by alpha and stores transparency in the fourth byte, so that 0 is opaque
 * and 255 invisible. The region, compose and draw functions all depend on that converted form.
 * DecodePng and LoadPngResource return an image the caller owns and gives back through FreePng;
 * null means that there is no picture.
 */
#include "core/ui/images/Png.h"

#include "core/util/Resource.h"

#include <QPainter>
#include <png.h>
#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

// The read position libpng carries between callbacks; the byte array is only borrowed and must
// outlive the decoding.
struct sReadState
{
    const QByteArray* bytes;
    qsizetype offset;
};

void ReadCallback(png_structp png, png_bytep out, png_size_t length)
{
    auto* state = static_cast<sReadState*>(png_get_io_ptr(png));
    // Compares against what is left, so a truncated file ends in an error instead of a read past
    // the buffer. png_error does not return, so the copy below is not reached then.
    if (state->bytes->size() - state->offset < static_cast<qsizetype>(length))
        png_error(png, "io error");
    std::memcpy(out, state->bytes->constData() + state->offset, length);
    state->offset += static_cast<qsizetype>(length);
}

// Passed to libpng so that its warnings are dropped instead of being printed to stderr.
void WarningCallback(png_structp, png_const_charp) {}

// Decoding happens inside a function without C++ objects that need destruction,
// because libpng leaves it with longjmp on every error.
bool DecodeInto(const QByteArray& bytes, tagPNGINFO* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, WarningCallback);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    sReadState state{&bytes, 0};
    png_bytepp rowPointers = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete[] rowPointers;
        return false;
    }
    png_set_read_fn(png, &state, ReadCallback);
    png_read_info(png, info);
    // Turns palette images into RGB, widens grey samples below 8 bits and makes a transparency
    // chunk into an alpha channel. A palette image with transparency therefore passes the
    // four-channel test below, and one without it does not.
    png_set_expand(png);
    // Must follow the transformation, so that the channels and depth queried next describe the
    // expanded rows and not those in the file.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Only 8-bit RGBA is accepted: RGB without alpha, grey with alpha and 16-bit
    // samples would draw wrongly.
    if (channels != 4 || depth != 8 || width == 0 || height == 0 || width > 16384 || height > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    // Four bytes per pixel: at the largest accepted size, 16384 by 16384, this takes 1073741824
    // bytes.
    out->pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    rowPointers = new png_bytep[height];
    for (png_uint_32 y = 0; y < height; ++y)
        rowPointers[y] = out->row(static_cast<int>(y));
    png_read_image(png, rowPointers);
    // Reads on to the end of the PNG data, so errors after the last row also make the decoding
    // fail.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rowPointers;
    return true;
}

} // namespace

tagPNGINFO* DecodePng(const QByteArray& bytes)
{
    auto* image = new tagPNGINFO;
    if (!DecodeInto(bytes, image)) {
        delete image;
        return nullptr;
    }
    for (std::uint8_t* p = image->pixels.data(), *end = p + image->pixels.size(); p < end; p += 4) {
        // Alpha is kept aside because the last step overwrites its byte. A red of 200 with alpha
        // 128 becomes 200 * 128 / 255 = 100, and the fourth byte becomes 127.
        const int alpha = p[3];
        p[0] = static_cast<std::uint8_t>(p[0] * alpha / 255);
        p[1] = static_cast<std::uint8_t>(p[1] * alpha / 255);
        p[2] = static_cast<std::uint8_t>(p[2] * alpha / 255);
        p[3] = static_cast<std::uint8_t>(255 - alpha);
    }
    return image;
}

tagPNGINFO* LoadPngResource(int id, const char* type)
{
    QByteArray bytes;
    // Only the exact type "PNG" is accepted. A negative id is refused before the cast, which would
    // turn it into a large unsigned number.
    if (!type || std::strcmp(type, "PNG") != 0 || id < 0 ||
        !LoadResourceData(QString::fromLatin1(type), static_cast<unsigned>(id), bytes))
        return nullptr;
    return DecodePng(bytes);
}

void FreePng(tagPNGINFO* image) { delete image; }

// Collects each row's visible stretches as rectangles one pixel high. A pixel counts when its
// opacity is above the threshold: opacities 0, 9, 9, 0, 9 with threshold 0 give one rectangle at x
// 1, two wide, and one at x 4, one wide.
QRegion CreatePngRegionEx(const tagPNGINFO* image, int threshold)
{
    QRegion region;
    if (!image)
        return region;
    QList<QRect> rects;
    for (int y = 0; y < image->height; ++y) {
        const std::uint8_t* row = image->row(y);
        int start = -1;
        for (int x = 0; x < image->width; ++x) {
            const bool visible = 255 - row[x * 4 + 3] > threshold;
            if (visible && start < 0)
                start = x;
            else if (!visible && start >= 0) {
                rects.append(QRect(start, y, x - start, 1));
                start = -1;
            }
        }
        // A stretch that reaches the right edge meets no invisible pixel to close it, so it is
        // closed here.
        if (start >= 0)
            rects.append(QRect(start, y, image->width - start, 1));
    }
    // setRects requires rectangles sorted by row and then by x, without overlap or touching
    // neighbours in a row; the scan order and the full-length stretches provide that.
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

QRegion CreatePngRegion(const tagPNGINFO* image) { return CreatePngRegionEx(image, 0); }

void ComposePngPixel(std::uint8_t* dst, const std::uint8_t* src, const sPngDrawParams& params)
{
    // The fourth byte is transparency. A fully transparent pixel leaves the destination alone in
    // every mode.
    const int t = src[3];
    if (t == 255)
        return;
    // The tint replaces the picture's own colours and only its transparency is used. The shift
    // divides by 256, so an opaque pixel tinted 255 comes out as 254.
    if (params.tint) {
        const int tint[3] = {GetRValue(params.colour), GetGValue(params.colour), GetBValue(params.colour)};
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<std::uint8_t>((dst[c] * t + tint[c] * (255 - t)) >> 8);
    } else if (params.overDestination || params.colour != 0) {
        // The source is already multiplied by its alpha, so only the destination is weighted. The
        // sum stays within a byte because a source channel is at most 255 - t: with t = 128, a
        // destination of 200 and a source of 127 give 100 + 127 = 227.
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<std::uint8_t>(dst[c] * t / 256 + src[c]);
    } else {
        // Without a background colour the premultiplied value is stored as it is, which is the
        // picture blended over black.
        for (int c = 0; c < 3; ++c)
            dst[c] = src[c];
    }
}

bool DrawPngImage(QPainter& painter, int x, int y, int cx, int cy, const tagPNGINFO* image, int srcX,
                  int srcY, const sPngDrawParams& params)
{
    if (!image || srcX < 0 || srcY < 0)
        return false;
    // Cuts the size to what the picture has right of and below the source point: a width of 50
    // from srcX 20 in a picture 60 wide becomes 40.
    cx = std::min(cx, image->width - srcX);
    cy = std::min(cy, image->height - srcY);
    if (cx <= 0 || cy <= 0)
        return false;

    // The background: the destination's own pixels where they can be read, else the
    // solid colour. A device that cannot be read back is painted over transparent
    // black and blended by the painter instead.
    // The exact arithmetic needs the destination's pixels one to one: an image drawn on
    // without scaling (high-resolution screens take the painter's blending instead).
    const QTransform& transform = painter.deviceTransform();
    // The pixels are fetched from the image directly, so the painter's translation has to be
    // applied by hand; the final drawing uses the untranslated x and y.
    const QPoint devicePos = transform.map(QPoint(x, y));
    QImage* deviceImage = painter.device() && painter.device()->devType() == QInternal::Image
                              ? static_cast<QImage*>(painter.device())
                              : nullptr;
    if (deviceImage && (transform.type() > QTransform::TxTranslate || deviceImage->devicePixelRatio() != 1.0))
        deviceImage = nullptr;
    // A colour of 0 means that no solid background was given, so the destination's pixels are
    // needed here too, to show through where the picture is fully transparent.
    const bool fromDestination = params.overDestination || params.colour == 0;
    QImage dib(cx, cy, QImage::Format_RGB32);
    bool readable = true;
    if (fromDestination) {
        if (deviceImage)
            dib = deviceImage->copy(QRect(devicePos, QSize(cx, cy))).convertToFormat(QImage::Format_RGB32);
        else
            readable = false;
    } else {
        dib.fill(ToQColor(params.colour));
    }

    if (!readable) {
        // Unbuffered widget painting: let the painter blend the premultiplied picture.
        QImage over(cx, cy, QImage::Format_ARGB32_Premultiplied);
        for (int row = 0; row < cy; ++row) {
            const std::uint8_t* s = image->row(srcY + row) + srcX * 4;
            auto* d = reinterpret_cast<QRgb*>(over.scanLine(row));
            for (int col = 0; col < cx; ++col, s += 4) {
                const int a = 255 - s[3];
                // The tint is a plain colour and must be multiplied by alpha for this format; the
                // picture's own colours already are.
                if (params.tint)
                    d[col] = qPremultiply(qRgba(GetRValue(params.colour), GetGValue(params.colour),
                                                GetBValue(params.colour), a));
                else
                    d[col] = qRgba(s[0], s[1], s[2], a);
            }
        }
        painter.drawImage(QPoint(x, y), over);
        return true;
    }

    for (int row = 0; row < cy; ++row) {
        const std::uint8_t* s = image->row(srcY + row) + srcX * 4;
        auto* d = reinterpret_cast<QRgb*>(dib.scanLine(row));
        for (int col = 0; col < cx; ++col, s += 4) {
            std::uint8_t px[3] = {static_cast<std::uint8_t>(qRed(d[col])), static_cast<std::uint8_t>(qGreen(d[col])),
                                  static_cast<std::uint8_t>(qBlue(d[col]))};
            // RGB32 has no alpha, so the pixel is unpacked, composed on its three channels and
            // packed again as opaque.
            ComposePngPixel(px, s, params);
            d[col] = qRgb(px[0], px[1], px[2]);
        }
    }
    painter.save();
    // The blending is already done, so the finished pixels replace those of the destination. The
    // save and restore around it give the caller back its own composition mode.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), dib);
    painter.restore();
    return true;
}
