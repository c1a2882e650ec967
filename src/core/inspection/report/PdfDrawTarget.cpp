#include "core/inspection/report/PdfDrawTarget.h"

#include "core/pdf/PdfOutput.h"

#include <cmath>

namespace {

// Points to a hundredth: finer than any printer, and a curve's thousand points take a third
// less room in the page's content.
double Pt(double mm)
{
    return std::round(mm * PDF_POINTS_PER_MM * 100) / 100;
}

} // namespace

CPdfCanvasTarget::CPdfCanvasTarget(CPdfCanvas& canvas, int regularFont, int boldFont, Observer observer)
    : m_canvas(canvas), m_regular(regularFont), m_bold(boldFont), m_observer(std::move(observer))
{
}

void CPdfCanvasTarget::SelectFont(bool bold, double size)
{
    const int font = bold ? m_bold : m_regular;
    if (font == m_font && size == m_fontSize)
        return;
    m_canvas.SelectFont(font, Pt(size));
    m_font = font;
    m_fontSize = size;
}

bool CPdfCanvasTarget::Continues(const sPdfPrimitive& line) const
{
    return m_pathOpen && line.kind == EPdfPrimitive::Line && !line.dashed && line.colour == m_pathColour
           && line.lineWidth == m_pathWidth && line.x1 == m_pathX && line.y1 == m_pathY;
}

void CPdfCanvasTarget::Flush()
{
    if (!m_pathOpen)
        return;
    m_pathOpen = false;
    m_canvas.Stroke();
}

void CPdfCanvasTarget::StrokeLine(const sPdfPrimitive& line)
{
    if (Continues(line)) {
        m_canvas.LineTo(Pt(line.x2), Pt(line.y2));
        m_pathX = line.x2;
        m_pathY = line.y2;
        return;
    }
    Flush();
    m_canvas.SetStrokeColor(PdfColorFromRgb(line.colour, 1));
    m_canvas.SetLineWidth(line.lineWidth);
    if (line.kind == EPdfPrimitive::Rect) {
        m_canvas.Rectangle(Pt(line.x1), Pt(line.y1), Pt(line.x2), Pt(line.y2));
        m_canvas.Stroke();
        return;
    }
    if (line.dashed) {
        m_canvas.SetDash();
        m_canvas.MoveTo(Pt(line.x1), Pt(line.y1));
        m_canvas.LineTo(Pt(line.x2), Pt(line.y2));
        m_canvas.Stroke();
        m_canvas.SetSolid();
        return;
    }
    m_canvas.MoveTo(Pt(line.x1), Pt(line.y1));
    m_canvas.LineTo(Pt(line.x2), Pt(line.y2));
    m_pathOpen = true;
    m_pathColour = line.colour;
    m_pathWidth = line.lineWidth;
    m_pathX = line.x2;
    m_pathY = line.y2;
}

void CPdfCanvasTarget::Draw(const sPdfPrimitive& p)
{
    if (m_observer)
        m_observer(p);
    if (p.kind == EPdfPrimitive::Line || (p.kind == EPdfPrimitive::Rect && !p.filled)) {
        StrokeLine(p);
        return;
    }
    Flush();
    if (p.kind == EPdfPrimitive::Rect) {
        m_canvas.SetFillColor(PdfColorFromRgb(p.colour, 1));
        m_canvas.Rectangle(Pt(p.x1), Pt(p.y1), Pt(p.x2), Pt(p.y2));
        m_canvas.Fill();
    } else if (p.kind == EPdfPrimitive::Circle) {
        m_canvas.SetFillColor(PdfColorFromRgb(p.colour, 1));
        m_canvas.Circle(Pt(p.x1), Pt(p.y1), Pt(p.radius));
        m_canvas.Fill();
    } else if (p.kind == EPdfPrimitive::Text) {
        SelectFont(p.bold, p.size);
        m_canvas.SetColors(PdfColorFromRgb(p.colour, 1));
        m_canvas.ShowText(Pt(p.x1), Pt(p.y1), p.angle, p.text);
    } else if (p.kind == EPdfPrimitive::Image) {
        m_canvas.PlaceImage(p.image, Pt(p.x1), Pt(p.y1), Pt(p.x2 - p.x1), Pt(p.y2 - p.y1));
    }
}

double CPdfCanvasTarget::TextWidth(const QString& text, bool bold, double size)
{
    // Selecting a font is not allowed within a path.
    Flush();
    SelectFont(bold, size);
    return PdfTextWidth(m_canvas, text, static_cast<int>(text.size())) / PDF_POINTS_PER_MM;
}
