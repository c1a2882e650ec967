#pragma once
// Drawing on one page of a document, in points from the page's top-left corner with y
// growing downwards. Texts are placed by the top-left corner of their line: the baseline
// lies one ascent of the current font below y. Angles are degrees, counter-clockwise.
#include <QString>
#include <hpdf.h>

class CPdfDocument;

enum EPdfColorKind { PDF_COLOR_GRAY = 1, PDF_COLOR_RGB = 3, PDF_COLOR_CMYK = 4 };

// A colour: its kind and up to four fractions from 0 to 1.
struct sPdfColor
{
    int kind = PDF_COLOR_RGB;
    double value[4] = {0, 0, 0, 0};
};

class CPdfCanvas
{
public:
    // Opens the page for drawing (72 units per inch: the units are points).
    CPdfCanvas(CPdfDocument& document, int page);
    ~CPdfCanvas();
    CPdfCanvas(const CPdfCanvas&) = delete;
    CPdfCanvas& operator=(const CPdfCanvas&) = delete;

    // Completes the page's content; drawing afterwards is an error.
    void Close();

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // The rectangle between two opposite corners, in any order.
    void Rectangle(double x1, double y1, double x2, double y2);
    // A closed circle of four Bézier arcs.
    void Circle(double x, double y, double radius);
    void Stroke();
    void Fill();

    void SetFillColor(const sPdfColor& color);
    void SetStrokeColor(const sPdfColor& color);
    void SetColors(const sPdfColor& color);
    void SetLineWidth(double width);
    // The dash pattern "[2 2] 0": 2 on, 2 off, phase 0.
    void SetDash();
    // The pattern "[] 0": solid lines again.
    void SetSolid();

    void SelectFont(int font, double size);
    void ShowText(double x, double y, double angle, const QString& text);
    // The advance width of the text for the current font and size, in points.
    double TextWidth(const QString& text);

    // Draws the picture into the rectangle whose top-left corner is x, y; PDF_NO_IMAGE
    // draws nothing.
    void PlaceImage(int image, double x, double y, double width, double height);

    double GetPageHeight() const { return m_height; }

private:
    HPDF_Page Page();
    void Check();
    template <typename Gray, typename Rgb, typename Cmyk>
    void SetColor(const sPdfColor& c, Gray gray, Rgb rgb, Cmyk cmyk);
    // Page y for a top-down y.
    double Flip(double y) const { return m_height - y; }

    CPdfDocument& m_doc;
    HPDF_Page m_page;
    double m_height;
    HPDF_Font m_font = nullptr;
    double m_size = 0;
    bool m_open = true;
};
