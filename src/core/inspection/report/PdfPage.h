#pragma once
// One page of the inspection report, drawn in millimetres from its top-left corner: lines,
// rectangles, circles, pictures and texts aligned by flags. Callers set the current text
// style (font, size, colour, flags, insets) directly before they draw.
#include "core/inspection/report/PdfDrawTarget.h"

#include <QString>

// Flags of TextAt: horizontal at x and vertical at y.
constexpr int TEXT_LEFT = 1;
constexpr int TEXT_CENTRE = 2;
constexpr int TEXT_RIGHT = 4;
constexpr int TEXT_TOP = 8;    // the default; kept where the layout names it
constexpr int TEXT_BOTTOM = 0x10;
constexpr int TEXT_MIDDLE = 0x20;
// Flags of TextInBox: horizontal and vertical within the box.
constexpr int BOX_CENTRE = 1;
constexpr int BOX_RIGHT = 2;
constexpr int BOX_MIDDLE = 4;
constexpr int BOX_BOTTOM = 8;
constexpr int BOX_FIT = 0x10; // a text wider than the box within its insets is drawn smaller, so that it fits
// A text wider than the box within its insets is drawn as much smaller as it must be: a value
// keeps to its column however long it is.
constexpr int BOX_SHRINK = 0x20;
// A label fitted into its box keeps at least this share of its size; its column widens
// beyond that (FittedColumnWidth).
constexpr double MIN_FIT_SCALE = 0.8;
// Flags of MultiLineText.
constexpr int LINES_FORWARD = 1; // first line at x, the next ones further right
constexpr int LINES_END_AT_Y = 8;

// Line widths in points: 0.2 mm, the report's normal line.
constexpr double PDF_THIN_LINE = 0.56693;

enum EReportFont { FONT_REGULAR = 0, FONT_BOLD = 1 };

class CPdfPage
{
public:
    explicit CPdfPage(CPdfDrawTarget& target) : m_target(target) {}

    // The current text style.
    int font = FONT_REGULAR;
    double size = 1.7;   // mm
    COLORREF colour = 0; // of texts
    int flags = 0;
    double insetX = 0, insetY = 0; // mm

    void SetStyle(int textFont, double textSize, double xInset, double yInset);

    // Nothing for an empty text. A text wider than maxWidth (when given) is drawn smaller,
    // so that it fits: a label never runs into its value in any language.
    void TextAt(const QString& text, double x, double y, double maxWidth = 0);
    // inset 0 takes the page's horizontal inset.
    void TextInBox(const QString& text, double x1, double y1, double x2, double y2, int boxFlags, double inset = 0);
    // Each line of the text (split at line feeds) turned by 90°, reading upwards.
    void MultiLineText(const QString& text, double x, double y, double spacing);
    // The width in mm of the text in the current font and size.
    double TextWidth(const QString& text);
    // The width of a column whose label is fitted into it (BOX_FIT) in the current style:
    // width, or wider where the label would have to shrink below MIN_FIT_SCALE. inset 0 takes
    // the page's horizontal inset.
    double FittedColumnWidth(const QString& label, double width, double inset = 0);

    void DrawHLine(double x1, double x2, double y, COLORREF lineColour, bool dashed = false);
    void DrawVLine(double x, double y1, double y2, COLORREF lineColour, bool dashed = false);
    void DrawLine(double x1, double y1, double x2, double y2, COLORREF lineColour, double width = PDF_THIN_LINE,
                  bool dashed = false);
    void FillRect(double x1, double y1, double x2, double y2, COLORREF fill);
    void FrameRect(double x1, double y1, double x2, double y2, COLORREF lineColour);
    void FillCircle(double x, double y, double radius, COLORREF fill);
    // The picture into the rectangle of its top-left corner and size; PDF_NO_IMAGE draws nothing.
    void PlaceImage(int image, double x, double y, double width, double height);

private:
    void Text(const QString& text, double x, double y, double angle);
    // The current size, or the smaller one at which the text is as wide as the room.
    double SizeToFit(const QString& text, double room);

    CPdfDrawTarget& m_target;
};
