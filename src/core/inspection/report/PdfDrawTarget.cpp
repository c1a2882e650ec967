#include "core/inspection/report/PdfDrawTarget.h"

#include "core/pdf/PdfOutput.h"

namespace {

double Pt(double mm)
{
    return mm * PDF_POINTS_PER_MM;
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

void CPdfCanvasTarget::StrokeLine(const sPdfPrimitive& line)
{
    m_canvas.SetStrokeColor(PdfColorFromRgb(line.colour, 1));
    m_canvas.SetLineWidth(line.lineWidth);
    if (line.dashed)
        m_canvas.SetDash();
    if (line.kind == EPdfPrimitive::Rect) {
        m_canvas.Rectangle(Pt(line.x1), Pt(line.y1), Pt(line.x2), Pt(line.y2));
    } else {
        m_canvas.MoveTo(Pt(line.x1), Pt(line.y1));
        m_canvas.LineTo(Pt(line.x2), Pt(line.y2));
    }
    m_canvas.Stroke();
    if (line.dashed)
        m_canvas.SetSolid();
}

void CPdfCanvasTarget::Draw(const sPdfPrimitive& p)
{
    if (m_observer)
        m_observer(p);
    switch (p.kind) {
    case EPdfPrimitive::Line:
        StrokeLine(p);
        break;
    case EPdfPrimitive::Rect:
        if (!p.filled) {
            StrokeLine(p);
            break;
        }
        m_canvas.SetFillColor(PdfColorFromRgb(p.colour, 1));
        m_canvas.Rectangle(Pt(p.x1), Pt(p.y1), Pt(p.x2), Pt(p.y2));
        m_canvas.Fill();
        break;
    case EPdfPrimitive::Circle:
        m_canvas.SetFillColor(PdfColorFromRgb(p.colour, 1));
        m_canvas.Circle(Pt(p.x1), Pt(p.y1), Pt(p.radius));
        m_canvas.Fill();
        break;
    case EPdfPrimitive::Text:
        SelectFont(p.bold, p.size);
        m_canvas.SetColors(PdfColorFromRgb(p.colour, 1));
        m_canvas.ShowText(Pt(p.x1), Pt(p.y1), p.angle, p.text);
        break;
    case EPdfPrimitive::Image:
        m_canvas.PlaceImage(p.image, Pt(p.x1), Pt(p.y1), Pt(p.x2 - p.x1), Pt(p.y2 - p.y1));
        break;
    }
}

double CPdfCanvasTarget::TextWidth(const QString& text, bool bold, double size)
{
    SelectFont(bold, size);
    return PdfTextWidth(m_canvas, text, static_cast<int>(text.size())) / PDF_POINTS_PER_MM;
}
