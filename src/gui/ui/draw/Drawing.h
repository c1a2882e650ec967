#pragma once
// The drawing primitives of the program's look. Every number here is a constant of the
// look: rectangles exclude their right and bottom edges, lines are filled rectangles.
#include "core/platform/Colour.h"

#include <QRect>
#include <QString>

class CScreenDC;

// Button states of the round icon buttons and button faces.
enum EButtonState { BS_DISABLED = 0, BS_NORMAL = 1, BS_FOCUSED = 2, BS_HOVERED = 3, BS_LIGHT_REVERSED = 4 };

struct sButtonLook
{
    int gradientState;
    COLORREF frame;
    COLORREF text;
};
// The gradient, frame and text colour of a button state (normal for unknown states).
sButtonLook GetButtonLook(int state);

void SelectStyle(CScreenDC& dc, int n);

// Fills x1 <= x < x2 + 2, y <= y' < y + thickness.
void DrawHLine(CScreenDC& dc, int x1, int x2, int y, COLORREF colour, int thickness);
// Fills x <= x' < x + thickness, y1 <= y' <= y2.
void DrawVLine(CScreenDC& dc, int x, int y1, int y2, COLORREF colour, int thickness);
// Pen lines; the end point is not drawn.
void DrawHLinePen(CScreenDC& dc, int x1, int x2, int y, COLORREF colour, int width, Qt::PenStyle penStyle);
void DrawVLinePen(CScreenDC& dc, int x, int y1, int y2, COLORREF colour, int width, Qt::PenStyle penStyle);

// White panel with a one-pixel 0xD4D4D4 frame inside the rectangle.
void DrawPanelRect(CScreenDC& dc, const QRect& rect);
// A one-pixel outline inside the rectangle.
void FrameRect(CScreenDC& dc, const QRect& rect, COLORREF colour);
// A one-pixel outline with rounded corners of the given corner size.
void FrameRoundRect(CScreenDC& dc, const QRect& rect, int corner, COLORREF colour);

// 64 solid bands from `from` to `to`; the last band is never exactly `to`.
void FillGradient(CScreenDC& dc, const QRect& rect, COLORREF from, COLORREF to, bool horizontal);
// The vertical gradient of gradient states 0..5; other states draw nothing.
void FillStateGradient(CScreenDC& dc, const QRect& rect, int state);

// The bar's height unless one is given.
constexpr int PERCENT_BAR_HEIGHT = 12;
// A bar of width pixels from (x, y), filled to percent; withText: "n %" at its right end.
void DrawPercentBar(CScreenDC& dc, int x, int y, int width, int percent, bool withText, int height = PERCENT_BAR_HEIGHT);
// label ":  " value "  " unit, from rect's left; returns the x after the last text.
int DrawLabelValueUnit(CScreenDC& dc, const QString* label, const QString& value, const QString* unit,
                       const QRect& rect);

void DrawRoundIconButton(CScreenDC& dc, int x, int y, int pngId, int state, bool small);
// pngId -1: no icon.
void DrawButtonFace(CScreenDC& dc, const QRect& rect, int pngId, const QString& text, int state, bool iconRight,
                    bool multiline);

// Where the version line stands on the About and splash pictures.
inline QRect GetVersionTextRect() { return QRect(122, 94, 1000 - 122, 114 - 94); }
