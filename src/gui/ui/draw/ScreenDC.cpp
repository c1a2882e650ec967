/*
 * Paints into an off-screen image and copies it to the target once, or draws straight on the
 * target where a buffer is not wanted or of no use. Init() decides between the two and points
 * m_painter at the choice, the drawing methods go through m_painter, and Flush(), at the latest
 * from the destructor, puts the image on the target. A font or colour set by SelectStyle() stays
 * in force until the next choice. The target painter has to outlive the context.
 */
#include "gui/ui/draw/ScreenDC.h"

#include "core/ui/images/PngCache.h"
#include "core/util/LangStrings.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/style/UiStyle.h"

#include <QPaintDevice>
#include <QPainterPath>
#include <QWidget>
#include <array>

CScreenDC::CScreenDC(QPainter* target, const QRect& rect, bool buffered)
    : m_target(target), m_rect(rect), m_wantBuffer(buffered)
{
    Init();
}

CScreenDC::CScreenDC(QWidget* wnd, bool buffered)
    : m_ownPainter(std::make_unique<QPainter>(wnd)), m_rect(wnd->rect()), m_wantBuffer(buffered)
{
    // Init() reads the device and font through m_target, so the painter has to be entered first.
    m_target = m_ownPainter.get();
    Init();
}

CScreenDC::~CScreenDC() { Flush(); }

void CScreenDC::Init()
{
    // Printers are drawn on directly; buffering them would only lose resolution.
    const QPaintDevice* device = m_target->device();
    const bool printer = device && (device->devType() == QInternal::Printer);
    // An empty rectangle would give an image without pixels, on which no painter can be opened.
    if (printer || !m_wantBuffer || m_rect.isEmpty()) {
        m_painter = m_target;
        m_buffered = false;
        m_textColour = 0;
        return;
    }
    // The buffer starts as the target shows the rectangle where that can be read, so
    // transparent drawing keeps the background.
    // On high-resolution screens the buffer has the device's pixels.
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    if (device && device->devType() == QInternal::Image) {
        const QRect deviceRect = m_target->deviceTransform().mapRect(m_rect);
        m_buffer = static_cast<const QImage*>(device)->copy(deviceRect).convertToFormat(QImage::Format_RGB32);
    } else {
        // A rectangle of 100 x 50 at ratio 2 gets 200 x 100 pixels; the ratio set on the image
        // below makes the painter and Flush() count them as 100 x 50 again.
        m_buffer = QImage(m_rect.size() * ratio, QImage::Format_RGB32);
        m_buffer.fill(Qt::white);
    }
    m_buffer.setDevicePixelRatio(ratio);
    m_bufferPainter = std::make_unique<QPainter>(&m_buffer);
    // Callers draw with the target's coordinates.
    m_bufferPainter->translate(-m_rect.topLeft());
    m_bufferPainter->setFont(m_target->font());
    m_painter = m_bufferPainter.get();
    m_buffered = true;
}

void CScreenDC::Flush()
{
    if (m_flushed)
        return;
    m_flushed = true;
    if (!m_buffered)
        return;
    m_bufferPainter->end();
    m_target->drawImage(m_rect.topLeft(), m_buffer);
    m_bufferPainter.reset();
    // Drawing after the flush goes straight to the target and uses the target's own font, since
    // fonts chosen earlier were set on the buffer's painter.
    m_painter = m_target;
}

void CScreenDC::SelectStyle(int n)
{
    m_painter->setFont(GetStyleFont(n));
    m_textColour = GetStyleColor(n);
}

void CScreenDC::FillSolidRect(const QRect& rect, COLORREF colour) { m_painter->fillRect(rect, ToQColor(colour)); }

// Both angles are negated because Qt's run the other way: start 90 and sweep 45 become -1440 and
// -720, an arc from the bottom towards the left.
void CScreenDC::DrawArc(double x, double y, double w, double h, double startAngle, double sweepAngle,
                        COLORREF colour, double width)
{
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setPen(QPen(ToQColor(colour), width));
    m_painter->setBrush(Qt::NoBrush);
    // Qt counts counter-clockwise in sixteenths of a degree.
    m_painter->drawArc(QRectF(x, y, w, h), static_cast<int>(-startAngle * 16), static_cast<int>(-sweepAngle * 16));
    m_painter->restore();
}

void CScreenDC::DrawSmoothLine(double x1, double y1, double x2, double y2, COLORREF colour, double width)
{
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    // A flat-capped line without length would paint nothing, hence the disc centred on the point.
    if (x1 == x2 && y1 == y2) {
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(ToQColor(colour));
        m_painter->drawEllipse(QRectF(x1 - width / 2, y1 - width / 2, width, width));
    } else {
        m_painter->setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap));
        m_painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    m_painter->restore();
}

void CScreenDC::DrawTopShadow()
{
    static constexpr std::array<COLORREF, 13> rows = {0xBABABA, 0xC4C4C4, 0xCECECE, 0xD7D7D7, 0xE0E0E0,
                                                      0xE7E7E7, 0xEDEDED, 0xF2F2F2, 0xF6F6F6, 0xF9F9F9,
                                                      0xFBFBFB, 0xFDFDFD, 0xFEFEFE};
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        FillSolidRect(QRect(m_rect.left(), m_rect.top() + i, m_rect.width(), 1), rows[static_cast<size_t>(i)]);
}

void CScreenDC::DrawPanel() { DrawPanelRect(*this, m_rect); }

void CScreenDC::DrawWidgetFrame(unsigned textId)
{
    DrawPanel();
    SelectStyle(6);
    // The title's place counts from the coordinate origin, not from m_rect.
    DrawText(*this, RectLTRB(10, 12, 1000, 1000), DT_SINGLELINE | DT_NOPREFIX, LoadLangString(textId));
}

bool CScreenDC::DrawPng(int x, int y, int pngId) { return ::DrawPng(*m_painter, x, y, pngId); }
