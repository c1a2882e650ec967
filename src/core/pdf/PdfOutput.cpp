/*
 * Connects the PDF layer with files, program resources and colours. Picture files are opened under
 * a size limit and passed on as bytes to the image loader; the functions that add a picture to the
 * document return its index, or PDF_NO_IMAGE. Errors travel as CPdfError: the saving and loading
 * functions let them through, while PdfAddImageFile and PdfAddReportImage turn them into
 * PDF_NO_IMAGE, so that a report can go on without its picture.
 */
#include "core/pdf/PdfOutput.h"

#include "core/pdf/PdfError.h"
#include "core/pdf/PdfImage.h"
#include "core/ui/images/Png.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/PathUtils.h"
#include "core/util/ReadableFile.h"
#include "core/util/Resource.h"
#include "core/util/SaveFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

// Characters from 128 to 255 are measured as 'H'.
constexpr char16_t MEASURE_FIRST_REPLACED = 128;
constexpr char16_t MEASURE_LAST_REPLACED = 255;
constexpr char16_t MEASURE_REPLACEMENT = u'H';

// The built-in report picture (301 x 220 pixels) and the one kind of site picture taken.
constexpr unsigned REPORT_PICTURE_ID = 214;
constexpr char REPORT_PICTURE_TYPE[] = "JPEG";
constexpr char REPORT_PICTURE_EXTENSION[] = "jpg";

} // namespace

void PdfSaveToFile(CPdfDocument& document, const QString& path)
{
    // An existing file that may not be written is not replaced behind its owner's back, nor
    // anything but a regular file.
    QString error;
    if (!MaySaveOver(path, &error))
        PdfFileError(PDF_ERR_CREATE, path, error);
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        PdfFileError(PDF_ERR_CREATE, path, GetErrorText(EACCES));
    // The document is built in full before SaveWholeFile is entered, so an error raised by Save
    // leaves the file at the path untouched.
    if (!SaveWholeFile(path, document.Save(), &error))
        PdfFileError(PDF_ERR_CREATE, path, error);
}

sPdfImage PdfLoadImageFile(CPdfDocument& document, const QString& path, int frame)
{
    CReadableFile file(path);
    sReadRefusal refusal;
    if (!OpenFileToRead(file, PDF_PICTURE_FILE_MAX_BYTES, &refusal))
        PdfFileError(PDF_ERR_OPEN_READ, path,
                     refusal.kind == EReadRefusal::TooLarge ? ReadRefusalMessage(path, refusal) : refusal.reason);
    return PdfLoadImageFromMemory(document, file.data(), frame);
}

int PdfAddImageFile(CPdfDocument& document, const QString& path, int& width, int& height)
{
    try
    {
        // When loading fails, width and height keep the caller's values; they are set once the
        // picture is loaded.
        const sPdfImage image = PdfLoadImageFile(document, path, 0);
        width = image.width;
        height = image.height;
        return document.AddImage(image);
    }
    catch (const CPdfError&)
    {
        return PDF_NO_IMAGE;
    }
}

qint64 PdfImageFileBytes(const QString& path)
{
    constexpr char JPEG_FIRST_BYTE = '\xFF';
    // Three bytes of colour and one of transparency per pixel, at most.
    constexpr qint64 BYTES_PER_PIXEL = 4;
    // A picture too large to go into a report is told by its size, which is more than the
    // report may hold.
    CReadableFile file(path);
    sReadRefusal refusal;
    // The result must exceed the limit even if the refusal carries no size: a size of 0 becomes
    // 67108865, one byte over 64 MB.
    if (!OpenFileToRead(file, PDF_PICTURE_FILE_MAX_BYTES, &refusal))
        return refusal.kind == EReadRefusal::TooLarge ? std::max(refusal.size, PDF_PICTURE_FILE_MAX_BYTES + 1) : 0;
    // Peeking leaves the read position at the start, where the image reader below needs it.
    if (file.peek(1) == QByteArray(1, JPEG_FIRST_BYTE))
        return file.size();
    // Asks for the dimensions without decoding the pixels: a picture of 1000 x 500 counts as
    // 2000000 bytes.
    const QSize size = QImageReader(&file).size();
    // The width is widened first, because 30000 x 30000 x 4 does not fit into 32 bits.
    return size.isValid() ? qint64(size.width()) * size.height() * BYTES_PER_PIXEL : 0;
}

int PdfAddReportImage(CPdfDocument& document, const QString& sitePicture, int& width, int& height)
{
    if (!sitePicture.isEmpty() && FileExists(sitePicture))
    {
        // A site picture of another kind does not fall back to the built-in one; only an empty
        // path or a missing file does.
        if (GetFileExtension(sitePicture).toLower() != QLatin1String(REPORT_PICTURE_EXTENSION))
            return PDF_NO_IMAGE;
        return PdfAddImageFile(document, sitePicture, width, height);
    }
    QByteArray bytes;
    if (!LoadResourceData(QLatin1String(REPORT_PICTURE_TYPE), REPORT_PICTURE_ID, bytes))
        return PDF_NO_IMAGE;
    try
    {
        const sPdfImage image = PdfLoadImageFromMemory(document, bytes);
        width = image.width;
        height = image.height;
        return document.AddImage(image);
    }
    catch (const CPdfError&)
    {
        return PDF_NO_IMAGE;
    }
}

int PdfAddPngResource(CPdfDocument& document, int pngId, COLORREF background)
{
    const std::unique_ptr<tagPNGINFO, void (*)(tagPNGINFO*)> png(LoadPngResource(pngId), FreePng);
    if (!png)
        return PDF_NO_IMAGE;
    // A new QImage holds undefined pixels, so it is filled with the background before the picture
    // is drawn over it.
    QImage bitmap(png->width, png->height, QImage::Format_RGB32);
    bitmap.fill(ToQColor(background));
    {
        // The block ends the painter before the bitmap is read for the document.
        QPainter painter(&bitmap);
        DrawPngImage(painter, 0, 0, png->width, png->height, png.get(), 0, 0, sPngDrawParams{});
    }
    return document.AddImage(PdfImageFromBitmap(document, bitmap));
}

sPdfColor PdfColorFromRgb(COLORREF color, double factor)
{
    sPdfColor c;
    c.kind = PDF_COLOR_RGB;
    // For 0x000080FF and factor 0.5 the parts become 0.5, about 0.251 and 0. They are not clamped,
    // so a factor above 1 can take them past 1.
    c.value[0] = GetRValue(color) / 255.0 * factor;
    c.value[1] = GetGValue(color) / 255.0 * factor;
    c.value[2] = GetBValue(color) / 255.0 * factor;
    return c;
}

double PdfTextWidth(CPdfCanvas& canvas, const QString& text, int count)
{
    QString measured = text;
    // A count beyond the text stops at its end; a negative one skips the loop and measures an
    // empty text.
    const int n = std::min<int>(count, static_cast<int>(measured.size()));
    for (int i = 0; i < n; ++i)
    {
        const char16_t ch = measured[i].unicode();
        // The copy keeps its length, so count still fits: "Zähler" is measured as "ZHhler".
        // Characters above 255 stay as they are.
        if (ch >= MEASURE_FIRST_REPLACED && ch <= MEASURE_LAST_REPLACED)
            measured[i] = QChar(MEASURE_REPLACEMENT);
    }
    return canvas.TextWidth(measured.left(std::max(n, 0)));
}
