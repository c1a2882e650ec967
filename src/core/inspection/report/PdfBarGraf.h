#pragma once
// A horizontal bar graph of the report's second page: bars stacked downwards from the top of
// the plot rectangle, growing along the value axis at its bottom, with dashed limit lines
// and a background picture. Every bar and limit widens the value range.
#include "core/inspection/report/PdfPage.h"

#include <QString>
#include <vector>

class CPdfBarGraf
{
public:
    // Range modes: symmetric about zero, anchored at zero; any other value runs from the
    // smallest to the largest value.
    enum { MODE_SYMMETRIC = 0, MODE_FROM_ZERO = 1 };

    struct sBar
    {
        double value = 0; // NO_VALUE: the label only
        QString label;
        COLORREF colour = 0; // white: no bar is filled
        double position = 0; // the bar's top below the plot's top, mm
        QString valueText;
    };
    struct sLimit
    {
        double value = 0;
        COLORREF colour = 0;
    };

    CPdfBarGraf(CPdfPage& page, double x1, double y1, double x2, double y2, int mode, double thickness);

    void AddBar(double value, const QString& valueText, const QString& label, COLORREF colour, double position);
    void AddLimit(double value, COLORREF colour);
    // The picture placed so that its source rectangle (pixels) fills the plot rectangle.
    void DrawImage(int image, int left, int top, int right, int bottom, int width, int height);
    void Draw(const QString& unit, const QString& axisTitle);

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }

private:
    void Widen(double value);

    CPdfPage& m_page;
    double m_x1, m_y1, m_x2, m_y2;
    double m_thickness;
    int m_mode;
    std::vector<sBar> m_bars;
    std::vector<sLimit> m_limits;
    bool m_rangeSet = false;
    double m_min = 0, m_max = 0;
    bool m_negative = false;
};
