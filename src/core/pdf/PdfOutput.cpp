#include "core/pdf/PdfOutput.h"

#include "core/pdf/PdfError.h"
#include "core/pdf/PdfImage.h"
#include "core/ui/images/Png.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <memory>

namespace {

// Characters from 128 to 255 are measured as 'H'.
constexpr char16_t MEASURE_FIRST_REPLACED = 128;
constexpr char16_t MEASURE_LAST_REPLACED = 255;
constexpr char16_t MEASURE_REPLACEMENT = u'H';

} // namespace

void PdfSaveToFile(CPdfDocument& document, const QString& path)
{
    // An existing file that may not be written is not replaced behind its owner's back.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        PdfKitErrorHandler(PDF_ERR_CREATE);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        PdfKitErrorHandler(PDF_ERR_CREATE);
    const QByteArray bytes = document.Save();
    if (file.write(bytes) != bytes.size() || !file.commit())
        PdfKitErrorHandler(PDF_ERR_CREATE);
}

sPdfImage PdfLoadImageFile(CPdfDocument& document, const QString& path, int frame)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        PdfKitErrorHandler(PDF_ERR_OPEN_READ);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        PdfKitErrorHandler(PDF_ERR_OPEN_READ);
    return PdfLoadImageFromMemory(document, bytes, frame);
}

int PdfAddImageFile(CPdfDocument& document, const QString& path, int& width, int& height)
{
    try
    {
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

int PdfAddPngResource(CPdfDocument& document, int pngId, COLORREF background)
{
    const std::unique_ptr<tagPNGINFO, void (*)(tagPNGINFO*)> png(LoadPngResource(pngId), FreePng);
    if (!png)
        return PDF_NO_IMAGE;
    QImage bitmap(png->width, png->height, QImage::Format_RGB32);
    bitmap.fill(ToQColor(background));
    {
        QPainter painter(&bitmap);
        DrawPngImage(painter, 0, 0, png->width, png->height, png.get(), 0, 0, sPngDrawParams{});
    }
    return document.AddImage(PdfImageFromBitmap(document, bitmap));
}

sPdfColor PdfColorFromRgb(COLORREF color, double factor)
{
    sPdfColor c;
    c.kind = PDF_COLOR_RGB;
    c.value[0] = GetRValue(color) / 255.0 * factor;
    c.value[1] = GetGValue(color) / 255.0 * factor;
    c.value[2] = GetBValue(color) / 255.0 * factor;
    return c;
}

double PdfTextWidth(CPdfCanvas& canvas, const QString& text, int count)
{
    QString measured = text;
    const int n = std::min<int>(count, static_cast<int>(measured.size()));
    for (int i = 0; i < n; ++i)
    {
        const char16_t ch = measured[i].unicode();
        if (ch >= MEASURE_FIRST_REPLACED && ch <= MEASURE_LAST_REPLACED)
            measured[i] = QChar(MEASURE_REPLACEMENT);
    }
    return canvas.TextWidth(measured.left(std::max(n, 0)));
}
