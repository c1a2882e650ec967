#pragma once
// The drawing context of every paint: it buffers one paint in an image and copies it to
// the target once, keeps the text colour apart from the line pen, and carries the
// drawing primitives of the program's look.
#include "core/platform/Colour.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>

class QWidget;

class CScreenDC
{
public:
    // Over any painter, buffered or not (owner-draw rows use it unbuffered).
    CScreenDC(QPainter* target, const QRect& rect, bool buffered);
    // Over a widget during its paint event; the buffer covers the client area.
    CScreenDC(QWidget* wnd, bool buffered);
    ~CScreenDC();
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;

    // Copies the buffer to the target; later calls do nothing.
    void Flush();

    QPainter& Painter() { return *m_painter; }
    QRect GetRect() const { return m_rect; }
    bool IsBuffered() const { return m_buffered; }
    bool IsFlushed() const { return m_flushed; }

    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    COLORREF GetTextColor() const { return m_textColour; }
    void SetFont(const QFont& font) { m_painter->setFont(font); }
    // Selects style n's font and text colour.
    void SelectStyle(int n);

    void FillSolidRect(const QRect& rect, COLORREF colour);

    // Anti-aliased arc; angles in degrees, clockwise from the x-axis.
    void DrawArc(double x, double y, double w, double h, double startAngle, double sweepAngle, COLORREF colour,
                 double width);
    // Anti-aliased line; coinciding end points draw a disc of the pen's width.
    void DrawSmoothLine(double x1, double y1, double x2, double y2, COLORREF colour, double width);
    void DrawTopShadow();
    void DrawPanel();
    void DrawWidgetFrame(unsigned textId);
    void DrawVersionInfo();
    bool DrawPng(int x, int y, int pngId);

private:
    void Init();

    std::unique_ptr<QPainter> m_ownPainter; // over the widget, when the context made it
    QPainter* m_target = nullptr;
    QRect m_rect;
    bool m_buffered = false;
    bool m_wantBuffer = false;
    bool m_flushed = false;
    QImage m_buffer;
    std::unique_ptr<QPainter> m_bufferPainter;
    QPainter* m_painter = nullptr;
    COLORREF m_textColour = 0;
};
