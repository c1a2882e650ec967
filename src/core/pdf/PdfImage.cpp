/*
 * Turns encoded picture bytes or a bitmap in memory into a picture of the PDF library, with its
 * size in pixels. JPEG bytes go to the library undecoded; BMP, TIFF and PNG are decoded by Qt,
 * loaded as raw RGB rows, and their alpha is attached as a second, grey picture. Handles pass
 * through the document's check before they are used further. The caller adds the result to the
 * document.
 */
#include "core/pdf/PdfImage.h"

#include "core/pdf/PdfError.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

constexpr char KIND_BMP = 'B';
constexpr char KIND_TIFF_INTEL = 'I';
constexpr char KIND_TIFF_MOTOROLA = 'M';
// Unsigned, like the first byte it is compared with: where char is signed, 0x89 would be -119 and
// match nothing.
constexpr unsigned char KIND_PNG = 0x89;
constexpr unsigned char KIND_JPEG = 0xFF;

sPdfImage Finish(CPdfDocument& document, HPDF_Image handle)
{
    handle = document.Checked(handle);
    return {handle, static_cast<int>(HPDF_Image_GetWidth(handle)), static_cast<int>(HPDF_Image_GetHeight(handle))};
}

// The library wants rows without padding.
QByteArray PackedRows(const QImage& image, int bytesPerPixel)
{
    QByteArray rows;
    // QImage aligns its scan lines to four bytes: 5 RGB pixels take 15 bytes in a line of 16, and
    // the sixteenth is left out here.
    const qsizetype rowBytes = qsizetype(image.width()) * bytesPerPixel;
    rows.reserve(rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y)
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    return rows;
}

HPDF_Image LoadRaw(CPdfDocument& document, const QImage& image, HPDF_ColorSpace space, int bytesPerPixel)
{
    const QByteArray rows = PackedRows(image, bytesPerPixel);
    return HPDF_LoadRawImageFromMem(document.Handle(), reinterpret_cast<const HPDF_BYTE*>(rows.constData()),
                                    static_cast<HPDF_UINT>(image.width()), static_cast<HPDF_UINT>(image.height()),
                                    space, 8);
}

// A decoded picture; its transparency, when it has one, becomes the picture's soft mask.
sPdfImage FromDecoded(CPdfDocument& document, const QImage& decoded)
{
    sPdfImage image = PdfImageFromBitmap(document, decoded);
    if (!decoded.hasAlphaChannel())
        return image;
    // One byte per pixel at the picture's own size, so the mask covers the colours pixel for
    // pixel.
    const QImage alpha = decoded.convertToFormat(QImage::Format_Alpha8);
    HPDF_Image mask = document.Checked(LoadRaw(document, alpha, HPDF_CS_DEVICE_GRAY, 1));
    HPDF_Image_AddSMask(image.handle, mask);
    document.Check();
    return image;
}

// Pictures other than JPEG are decoded here: the library's own PNG reader ends the process
// on a damaged file.
QImage DecodeFrame(const QByteArray& bytes, int frame)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Frame 0 is read without a jump. A frame that cannot be reached gives a null image, which the
    // caller turns into an error.
    if (frame > 0 && !reader.jumpToImage(frame))
        return {};
    return reader.read();
}

} // namespace

sPdfImage PdfLoadImageFromMemory(CPdfDocument& document, const QByteArray& bytes, int frame)
{
    // Empty input gets kind 0, which matches none of the kinds and ends in the error below.
    const unsigned char kind = bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]);
    if (kind == KIND_JPEG)
        return Finish(document, HPDF_LoadJpegImageFromMem(document.Handle(),
                                                          reinterpret_cast<const HPDF_BYTE*>(bytes.constData()),
                                                          static_cast<HPDF_UINT>(bytes.size())));
    if (kind != KIND_PNG && kind != KIND_BMP && kind != KIND_TIFF_INTEL && kind != KIND_TIFF_MOTOROLA)
        PdfKitErrorHandler(PDF_ERR_IMAGE_KIND);
    const QImage decoded = DecodeFrame(bytes, frame);
    if (decoded.isNull())
        PdfKitErrorHandler(kind == KIND_PNG ? PdfLibraryErrorCode(HPDF_INVALID_PNG_IMAGE) : PDF_ERR_IMAGE_KIND);
    return FromDecoded(document, decoded);
}

sPdfImage PdfImageFromBitmap(CPdfDocument& document, const QImage& bitmap)
{
    if (bitmap.isNull())
        PdfKitErrorHandler(PDF_ERR_IMAGE_KIND);
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    return Finish(document, LoadRaw(document, rgb, HPDF_CS_DEVICE_RGB, 3));
}
