#include "core/inspection/report/PdfPage.h"

#include <QStringList>
#include <algorithm>

void CPdfPage::SetStyle(int textFont, double textSize, double xInset, double yInset)
{
    font = textFont;
    size = textSize;
    insetX = xInset;
    insetY = yInset;
}

void CPdfPage::Text(const QString& text, double x, double y, double angle)
{
    sPdfPrimitive p;
    p.kind = EPdfPrimitive::Text;
    p.x1 = x;
    p.y1 = y;
    p.text = text;
    p.bold = font == FONT_BOLD;
    p.size = size;
    p.colour = colour;
    p.angle = angle;
    m_target.Draw(p);
}

double CPdfPage::TextWidth(const QString& text)
{
    return m_target.TextWidth(text, font == FONT_BOLD, size);
}

double CPdfPage::FittedColumnWidth(const QString& label, double width, double inset)
{
    if (inset == 0)
        inset = insetX;
    return std::max(width, TextWidth(label) * MIN_FIT_SCALE + 2 * inset);
}

double CPdfPage::SizeToFit(const QString& text, double room)
{
    const double width = TextWidth(text);
    return room > 0 && width > room ? size * room / width : size;
}

void CPdfPage::TextAt(const QString& text, double x, double y, double maxWidth)
{
    if (text.isEmpty())
        return;
    const double styleSize = size;
    size = SizeToFit(text, maxWidth);
    if (flags & TEXT_BOTTOM)
        y -= size;
    else if (flags & TEXT_MIDDLE)
        y -= size / 2;
    if (flags & TEXT_RIGHT)
        x -= TextWidth(text);
    else if (flags & TEXT_CENTRE)
        x -= TextWidth(text) / 2;
    Text(text, x, y, 0);
    size = styleSize;
}

void CPdfPage::TextInBox(const QString& text, double x1, double y1, double x2, double y2, int boxFlags, double inset)
{
    if (text.isEmpty())
        return;
    if (inset == 0)
        inset = insetX;
    const double styleSize = size;
    if (boxFlags & BOX_FIT)
        size = std::max(SizeToFit(text, x2 - x1 - 2 * inset), styleSize * MIN_FIT_SCALE);
    else if (boxFlags & BOX_SHRINK)
        size = SizeToFit(text, x2 - x1 - 2 * inset);
    double x = x1 + inset;
    if (boxFlags & BOX_RIGHT)
        x = x2 - inset - TextWidth(text);
    else if (boxFlags & BOX_CENTRE)
        x = (x1 + x2 - TextWidth(text)) / 2;
    double y = y1 + insetY;
    if (boxFlags & BOX_BOTTOM)
        y = y2 - insetY - size;
    else if (boxFlags & BOX_MIDDLE)
        y = (y1 + y2 - size) / 2;
    Text(text, x, y, 0);
    size = styleSize;
}

void CPdfPage::MultiLineText(const QString& text, double x, double y, double spacing)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (flags & LINES_END_AT_Y) {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, TextWidth(line));
        y += widest;
    }
    const double pitch = spacing + size;
    if (flags & LINES_FORWARD) {
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty())
                Text(lines[i], x + i * pitch, y, 90);
        }
        return;
    }
    double lineX = x - size;
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i, lineX -= pitch) {
        if (!lines[i].isEmpty())
            Text(lines[i], lineX, y, 90);
    }
}

namespace {

sPdfPrimitive Shape(EPdfPrimitive kind, double x1, double y1, double x2, double y2, COLORREF colour)
{
    sPdfPrimitive p;
    p.kind = kind;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.colour = colour;
    return p;
}

} // namespace

void CPdfPage::DrawLine(double x1, double y1, double x2, double y2, COLORREF lineColour, double width, bool dashed)
{
    sPdfPrimitive p = Shape(EPdfPrimitive::Line, x1, y1, x2, y2, lineColour);
    p.lineWidth = width;
    p.dashed = dashed;
    m_target.Draw(p);
}

void CPdfPage::DrawHLine(double x1, double x2, double y, COLORREF lineColour, bool dashed)
{
    DrawLine(x1, y, x2, y, lineColour, PDF_THIN_LINE, dashed);
}

void CPdfPage::DrawVLine(double x, double y1, double y2, COLORREF lineColour, bool dashed)
{
    DrawLine(x, y1, x, y2, lineColour, PDF_THIN_LINE, dashed);
}

void CPdfPage::FillRect(double x1, double y1, double x2, double y2, COLORREF fill)
{
    sPdfPrimitive p = Shape(EPdfPrimitive::Rect, x1, y1, x2, y2, fill);
    p.filled = true;
    m_target.Draw(p);
}

void CPdfPage::FrameRect(double x1, double y1, double x2, double y2, COLORREF lineColour)
{
    sPdfPrimitive p = Shape(EPdfPrimitive::Rect, x1, y1, x2, y2, lineColour);
    p.lineWidth = PDF_THIN_LINE;
    m_target.Draw(p);
}

void CPdfPage::FillCircle(double x, double y, double radius, COLORREF fill)
{
    sPdfPrimitive p = Shape(EPdfPrimitive::Circle, x, y, x, y, fill);
    p.radius = radius;
    m_target.Draw(p);
}

void CPdfPage::PlaceImage(int image, double x, double y, double width, double height)
{
    if (image == PDF_NO_IMAGE)
        return;
    sPdfPrimitive p = Shape(EPdfPrimitive::Image, x, y, x + width, y + height, 0);
    p.image = image;
    m_target.Draw(p);
}
