#pragma once
// What the report's page object draws on: primitives in millimetres from the page's top-left
// corner, y downwards. The document's page is one target; a test records the primitives
// through the observer and compares them with the layout's own numbers.
#include "core/pdf/PdfDocument.h"
#include "core/platform/Colour.h"

#include <QString>
#include <functional>

class CPdfCanvas;

enum class EPdfPrimitive { Line, Rect, Circle, Text, Image };

struct sPdfPrimitive
{
    EPdfPrimitive kind = EPdfPrimitive::Line;
    // Line: its ends; Rect and Image: two opposite corners; Circle: the centre in x1, y1;
    // Text: the top-left corner of its line before turning.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    COLORREF colour = 0;
    double lineWidth = 0; // points; lines and frames
    bool dashed = false;
    bool filled = false; // Rect: filled, else its outline
    double radius = 0;   // Circle, mm
    QString text;
    bool bold = false;
    double size = 0;  // Text: the font size in mm
    double angle = 0; // Text: degrees, counter-clockwise
    int image = PDF_NO_IMAGE;
};

class CPdfDrawTarget
{
public:
    virtual ~CPdfDrawTarget() = default;
    virtual void Draw(const sPdfPrimitive& primitive) = 0;
    // The advance width in mm of the text in the font at the size (mm).
    virtual double TextWidth(const QString& text, bool bold, double size) = 0;
};

// A page of a document: converts to points and draws through the PDF layer. The observer,
// when there is one, sees every primitive before it is drawn.
class CPdfCanvasTarget final : public CPdfDrawTarget
{
public:
    using Observer = std::function<void(const sPdfPrimitive&)>;

    CPdfCanvasTarget(CPdfCanvas& canvas, int regularFont, int boldFont, Observer observer = {});

    void Draw(const sPdfPrimitive& primitive) override;
    double TextWidth(const QString& text, bool bold, double size) override;
    // Strokes the lines still open; call before the page's content is closed.
    void Flush();

private:
    void SelectFont(bool bold, double size);
    void StrokeLine(const sPdfPrimitive& line);
    // A solid line that starts where the open path ends, in its colour and width, continues
    // it: a curve of a thousand segments becomes one path.
    bool Continues(const sPdfPrimitive& line) const;

    CPdfCanvas& m_canvas;
    int m_regular;
    int m_bold;
    Observer m_observer;
    // The font the canvas holds, so a run of texts in one style selects it once.
    int m_font = -1;
    double m_fontSize = -1;
    // The open path of solid lines: its colour, width and end.
    bool m_pathOpen = false;
    COLORREF m_pathColour = 0;
    double m_pathWidth = 0;
    double m_pathX = 0, m_pathY = 0;
};
