/*
 * Draws the head of one report page onto a canvas: two lines of text, then the picture if there is
 * one. Positions and sizes are kept in millimetres and converted to points at each call.
 */
#include "core/pdf/PdfReportHead.h"

#include "core/platform/Format.h"

namespace {

constexpr double TITLE_Y_MM = 10;
constexpr double TITLE_FONT_MM = 6;
constexpr double PAGE_LINE_Y_MM = 18;
constexpr double PAGE_LINE_FONT_MM = 3.5;
constexpr double PICTURE_Y_MM = 10;
constexpr double PICTURE_WIDTH_MM = 26;

} // namespace

void DrawPdfReportHead(CPdfCanvas& canvas, int font, double leftMm, double pictureXMm, const QString& title,
                       const QString& time, const QString& pageWord, int page, const sPdfPicture& picture)
{
    canvas.SelectFont(font, PdfPoints(TITLE_FONT_MM));
    canvas.ShowText(PdfPoints(leftMm), PdfPoints(TITLE_Y_MM), 0, title);
    canvas.SelectFont(font, PdfPoints(PAGE_LINE_FONT_MM));
    canvas.ShowText(PdfPoints(leftMm), PdfPoints(PAGE_LINE_Y_MM), 0, Sprintf(u"%s     %s %d", time, pageWord, page));
    // The width test also guards the division below. A picture of 301 x 220 pixels becomes 26 mm
    // wide and about 19 mm high.
    if (picture.index != PDF_NO_IMAGE && picture.width > 0)
        canvas.PlaceImage(picture.index, PdfPoints(pictureXMm), PdfPoints(PICTURE_Y_MM), PdfPoints(PICTURE_WIDTH_MM),
                          PdfPoints(PICTURE_WIDTH_MM) * picture.height / picture.width);
}
