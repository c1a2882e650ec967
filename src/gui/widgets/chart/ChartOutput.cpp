// The chart as an image of an exact size and printed into a rectangle in millimetres.
#include "gui/widgets/chart/Chart.h"

#include "core/ui/images/ImageFile.h"
#include "gui/widgets/chart/ChartPlot.h"

namespace {

constexpr double MM_PER_INCH = 25.4;
// Printing lays the chart out as on a screen of this resolution, then scales it onto the page.
constexpr double LAYOUT_DPI = 96.0;
constexpr double HUNDREDTHS = 100.0;
constexpr int JPEG_QUALITY = -1; // Qt's default

} // namespace

bool CChart::IsImageSizeAllowed(QSize pixels)
{
    // The product is taken in 64 bits, so two large sides cannot overflow an int.
    return pixels.width() > 0 && pixels.height() > 0 && pixels.width() <= MAX_IMAGE_SIDE &&
           pixels.height() <= MAX_IMAGE_SIDE && qint64(pixels.width()) * pixels.height() <= MAX_IMAGE_PIXELS;
}

// Draws the chart laid out at layout pixels and scaled to target. Legend and table are moved for
// this although the method is const, so everything after the drawing puts the screen state back.
void CChart::DrawInto(QCPPainter& painter, QSize layout, QSizeF target) const
{
    painter.save();
    const double sx = target.width() / layout.width(), sy = target.height() / layout.height();
    // When enlarged, hairline pens must grow with the scale, or they would stay one device pixel
    // wide.
    if (sx > 1.0 || sy > 1.0)
        painter.setMode(QCPPainter::pmNonCosmetic);
    painter.scale(sx, sy);
    PlaceLegend(layout.width());
    PlaceTable(layout);
    m_plot->toPainter(&painter, layout.width(), layout.height());
    painter.restore();
    PlaceLegend(width());
    PlaceTable(size());
    // Comes last, because it lays out the screen again with legend and table back in their places.
    static_cast<CChartPlot*>(m_plot)->Relayout();
}

QImage CChart::RenderImage(QSize pixels) const
{
    return Render(pixels, pixels);
}

QImage CChart::RenderScaledImage(QSize pixels) const
{
    // Keeps the proportions of the screen: a chart of 800 x 600 drawn to 400 x 300 is scaled by
    // 0.5. A widget without a size is laid out at the image's own.
    return Render(width() > 0 && height() > 0 ? size() : pixels, pixels);
}

QImage CChart::Render(QSize layout, QSize pixels) const
{
    if (!IsImageSizeAllowed(pixels))
        return {};
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels.
    image.fill(ToQColor(m_colors.background));
    QCPPainter painter(&image);
    DrawInto(painter, layout, pixels);
    return image;
}

bool CChart::ExportJpeg(const QString& path, QSize pixels, QString* error) const
{
    return SaveImageFile(RenderImage(pixels), path, "JPG", JPEG_QUALITY, error);
}

void CChart::Print(QCPPainter& page, int width, int height, int left, int top) const
{
    QPaintDevice* device = page.device();
    if (!device || width <= 0 || height <= 0)
        return;
    // Device pixels per hundredth of a millimetre. At 600 dpi, a width of 15000 (150 mm) gives a
    // layout of 567 pixels and a target of about 3543, a scale of about 6.25.
    const double pxPerMmX = device->logicalDpiX() / MM_PER_INCH / HUNDREDTHS;
    const double pxPerMmY = device->logicalDpiY() / MM_PER_INCH / HUNDREDTHS;
    const QSize layout(qRound(width * LAYOUT_DPI / MM_PER_INCH / HUNDREDTHS),
                       qRound(height * LAYOUT_DPI / MM_PER_INCH / HUNDREDTHS));
    // A side of 13 hundredths or less rounds to 0 layout pixels, by which DrawInto would divide.
    if (layout.isEmpty())
        return;
    page.save();
    page.translate(left * pxPerMmX, top * pxPerMmY);
    // Set after the translation, so the rectangle starts at the margins.
    page.setClipRect(QRectF(0, 0, width * pxPerMmX, height * pxPerMmY));
    DrawInto(page, layout, QSizeF(width * pxPerMmX, height * pxPerMmY));
    page.restore();
}
