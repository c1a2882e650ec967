/*
 * Draws paths, texts and pictures on one page of a CPdfDocument through libharu. Callers give y
 * from the top of the page, and it becomes the library's bottom-up y by subtraction from the page
 * height read at construction. Drawing methods get the handle from Page(), which refuses a closed
 * canvas, and end in Check(), which raises what the library reported meanwhile. SelectFont has to
 * come before ShowText and TextWidth, and a path is built first, then ended by Stroke or Fill.
 */
#include "core/pdf/PdfCanvas.h"

#include "core/pdf/PdfDocument.h"
#include "core/pdf/PdfError.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The distance of a quarter arc's control points from its ends, per unit of radius.
constexpr double BEZIER_CIRCLE = 0.5522847498;
// The dash pattern the report lines use: 2 on, 2 off.
constexpr std::array<HPDF_UINT16, 2> DASH = {2, 2};

} // namespace

// The document is held by reference and must outlive the canvas. A bad page index raises here, so
// no canvas comes to exist for it.
CPdfCanvas::CPdfCanvas(CPdfDocument& document, int page)
    : m_doc(document), m_page(document.Page(page)), m_height(document.GetPageSize(page).height())
{
}

CPdfCanvas::~CPdfCanvas() = default;

// Raises before the library is reached, since callers evaluate this ahead of their library call.
// TextWidth is refused after Close too.
HPDF_Page CPdfCanvas::Page()
{
    if (!m_open)
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_INVALID_OPERATION));
    return m_page;
}

void CPdfCanvas::Check()
{
    m_doc.Check();
}

void CPdfCanvas::Close()
{
    // Every text object is closed where it is opened, so the content is complete here.
    m_open = false;
}

void CPdfCanvas::MoveTo(double x, double y)
{
    HPDF_Page_MoveTo(Page(), x, Flip(y));
    Check();
}

void CPdfCanvas::LineTo(double x, double y)
{
    HPDF_Page_LineTo(Page(), x, Flip(y));
    Check();
}

void CPdfCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    // The library wants the lower left corner, and the lower edge is the larger top-down y: on a
    // page 842 high, y 100 and 150 give a bottom of 692 and a height of 50.
    const double left = std::min(x1, x2), bottom = std::max(y1, y2);
    HPDF_Page_Rectangle(Page(), left, Flip(bottom), std::abs(x2 - x1), std::abs(y2 - y1));
    Check();
}

void CPdfCanvas::Circle(double x, double y, double radius)
{
    // Radius 10 puts the control points about 5.52 from the arc ends. The offsets below are added
    // to the flipped centre, so plus means up: the path runs from the rightmost point over the
    // top.
    const double k = radius * BEZIER_CIRCLE;
    const double cy = Flip(y);
    HPDF_Page page = Page();
    HPDF_Page_MoveTo(page, x + radius, cy);
    HPDF_Page_CurveTo(page, x + radius, cy + k, x + k, cy + radius, x, cy + radius);
    HPDF_Page_CurveTo(page, x - k, cy + radius, x - radius, cy + k, x - radius, cy);
    HPDF_Page_CurveTo(page, x - radius, cy - k, x - k, cy - radius, x, cy - radius);
    HPDF_Page_CurveTo(page, x + k, cy - radius, x + radius, cy - k, x + radius, cy);
    HPDF_Page_ClosePath(page);
    Check();
}

void CPdfCanvas::Stroke()
{
    HPDF_Page_Stroke(Page());
    Check();
}

void CPdfCanvas::Fill()
{
    HPDF_Page_Fill(Page());
    Check();
}

void CPdfCanvas::SetFillColor(const sPdfColor& c)
{
    SetColor(c, HPDF_Page_SetGrayFill, HPDF_Page_SetRGBFill, HPDF_Page_SetCMYKFill);
}

void CPdfCanvas::SetStrokeColor(const sPdfColor& c)
{
    SetColor(c, HPDF_Page_SetGrayStroke, HPDF_Page_SetRGBStroke, HPDF_Page_SetCMYKStroke);
}

template <typename Gray, typename Rgb, typename Cmyk>
void CPdfCanvas::SetColor(const sPdfColor& c, Gray gray, Rgb rgb, Cmyk cmyk)
{
    // The library takes each fraction only from 0 to 1.
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = std::clamp(c.value[i], 0.0, 1.0);
    HPDF_Page page = Page();
    // A kind that is neither gray nor CMYK, an unknown number included, is taken as RGB.
    if (c.kind == PDF_COLOR_GRAY)
        gray(page, v[0]);
    else if (c.kind == PDF_COLOR_CMYK)
        cmyk(page, v[0], v[1], v[2], v[3]);
    else
        rgb(page, v[0], v[1], v[2]);
    Check();
}

void CPdfCanvas::SetColors(const sPdfColor& color)
{
    SetFillColor(color);
    SetStrokeColor(color);
}

void CPdfCanvas::SetLineWidth(double width)
{
    HPDF_Page_SetLineWidth(Page(), width);
    Check();
}

// Holds for later strokes until SetSolid.
void CPdfCanvas::SetDash()
{
    HPDF_Page_SetDash(Page(), DASH.data(), static_cast<HPDF_UINT>(DASH.size()), 0);
    Check();
}

void CPdfCanvas::SetSolid()
{
    HPDF_Page_SetDash(Page(), nullptr, 0, 0);
    Check();
}

void CPdfCanvas::SelectFont(int font, double size)
{
    // An unknown index raises here and leaves the current font as it was. The size is kept because
    // ShowText needs it for the ascent.
    m_font = m_doc.Font(font);
    m_size = size;
    HPDF_Page_SetFontAndSize(Page(), m_font, size);
    Check();
}

void CPdfCanvas::ShowText(double x, double y, double angle, const QString& text)
{
    if (!m_font)
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_PAGE_FONT_NOT_FOUND));
    if (text.isEmpty())
        return;
    // The ascent comes in thousandths of the font size: 905 at size 10 is 9.05 points. At angle 0
    // the baseline then starts 9.05 below y; at 90 it starts 9.05 to the right of x and the text
    // runs upwards.
    const double ascent = HPDF_Font_GetAscent(m_font) * m_size / 1000.0;
    const double a = qDegreesToRadians(angle);
    const double c = std::cos(a), s = std::sin(a);
    // The baseline's start: one ascent "down" the text's own frame from the top-left corner.
    const double bx = x + ascent * s;
    const double by = Flip(y) - ascent * c;
    const QByteArray utf8 = text.toUtf8();
    HPDF_Page page = Page();
    HPDF_Page_BeginText(page);
    HPDF_Page_SetTextMatrix(page, c, s, -s, c, bx, by);
    HPDF_Page_ShowText(page, utf8.constData());
    HPDF_Page_EndText(page);
    Check();
}

double CPdfCanvas::TextWidth(const QString& text)
{
    if (!m_font)
        PdfKitErrorHandler(PdfLibraryErrorCode(HPDF_PAGE_FONT_NOT_FOUND));
    const double width = HPDF_Page_TextWidth(Page(), text.toUtf8().constData());
    Check();
    return width;
}

void CPdfCanvas::PlaceImage(int image, double x, double y, double width, double height)
{
    // Tested before the lookup, where Image() would take the number for an index.
    if (image == PDF_NO_IMAGE)
        return;
    // The library places a picture by its lower left corner, so the height comes off the flipped
    // y.
    HPDF_Page_DrawImage(Page(), m_doc.Image(image).handle, x, Flip(y) - height, width, height);
    Check();
}
