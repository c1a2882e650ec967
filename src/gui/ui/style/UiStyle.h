#pragma once
// The table of the program's 15 text styles, all in the face "Arial", and the helpers
// that measure and blend with them.
#include "core/platform/Colour.h"

#include <QBrush>
#include <QFont>
#include <QSize>
#include <QString>

class QPainter;

constexpr int UI_STYLE_COUNT = 15;

struct sUiStyle
{
    int id;
    QString face;
    int weight;      // 400 normal, 700 bold
    int height;      // character (em) height in pixels
    COLORREF colour;
    QFont font;      // made from the row when the table is first used
};

// Row n of the table (0..14). A number outside the table gives style 0 rather than
// reading past it.
const sUiStyle& GetStyle(int n);
const QFont& GetStyleFont(int n);
// The font description callers copy to derive fonts (the grid cells, the report window).
QFont GetStyleLogFont(int n);
COLORREF GetStyleColor(int n);

// Size of text in style n's font, tabs expanded, several lines when it holds line breaks.
QSize MeasureText(const QString& text, int n);
// The same in the painter's current font.
QSize CalcTextSize(const QPainter& painter, const QString& text);

constexpr COLORREF GetBackColor() { return 0xEEEEEE; }
// The shared solid brush of the background colour, alive for the whole run.
const QBrush& GetBackBrush();

// Mixes two colours; percent is the weight of c1. The integer shift by 8 makes every
// result one step darker than exact mixing, which the program's look relies on.
constexpr COLORREF ColorBlend(int percent, COLORREF c1, COLORREF c2)
{
    const int a = percent * 255 / 100;
    auto mix = [a](int x1, int x2) { return ((x2 * (255 - a) + x1 * a) >> 8) & 0xFF; };
    return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
               mix(GetBValue(c1), GetBValue(c2)));
}
