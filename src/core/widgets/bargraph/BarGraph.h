#pragma once
// A horizontal bar chart: one value axis, a bar per path or plane growing from a
// reference value, dotted limit lines, caption, unit label and a background picture.
// The range follows the data: it widens at once and shrinks only at whole minutes.
// The range and the bar geometry are computed here; Draw (in the user-interface
// library) only paints them.
#include "core/platform/Colour.h"
#include "core/widgets/axis/ChartAxis.h"

#include <QRect>
#include <QString>
#include <limits>
#include <vector>

class CScreenDC;

struct sBar
{
    double value = 0;
    COLORREF colour = 0;
    QString label;
    int topY = 0;
    int height = 0;
    QRect rect; // computed at each draw
};

struct sLimit
{
    double value = 0;
    COLORREF colour = 0;
    bool direction = false; // true: a value below the limit violates it; false: above
    bool enabled = false;
};

class CBarGraph
{
public:
    // Range modes: symmetric around 0, from zero, from the smallest value.
    enum { MODE_SYMMETRIC = 0, MODE_FROM_ZERO = 1, MODE_FROM_MINIMUM = 2 };

    CBarGraph();

    void SetMode(int mode, double minimumSpan, const QString& valueFormat);
    void SetLayout(int x0, int y0, int x1, int y1, int valueX);
    void SetBackgroundPng(int id, int x, int y);
    void SetTextStyle(int style) { m_textStyle = style; }
    // The caption's right and bottom edge; x is also the right edge of the bar labels.
    void SetCaption(const QString& text, int x, int y);
    void SetUnitLabel(const QString& text) { m_unitLabel = text; }
    // Replaces the unit label; a different text rescales the axis at the next draw.
    void UpdateUnitLabel(const QString& text);

    int AddBar(const QString& label, COLORREF colour, int topY, int height);
    void RemoveAllBars() { m_bars.clear(); }
    // Both ignore an index outside the bars. NO_BAR_VALUE (or any value that is not finite)
    // draws neither a bar nor a value text.
    static constexpr double NO_BAR_VALUE = std::numeric_limits<double>::quiet_NaN();
    void SetBarValue(int index, double value);
    void SetBarColor(int index, COLORREF colour);

    // A disabled limit at 0; returns its index.
    int AddLimit(COLORREF colour, bool direction);
    static constexpr COLORREF KEEP_COLOUR = static_cast<COLORREF>(-1);
    // KEEP_COLOUR keeps the colour; a changed value rescales the axis at the next draw.
    void SetLimit(int index, double value, bool enabled, COLORREF colour);
    // Bar values are clamped into [min, max] unless the two are equal.
    void SetClampRange(double min, double max);
    void Rescale() { m_rescalePending = true; }

    // Computes the range and draws everything; nothing at all without bars.
    void Draw(CScreenDC& dc);

    // The range computation and bar geometry of a draw; false without bars. Draw calls it.
    bool Layout();
    const CChartAxis& Axis() const { return m_axis; }
    const std::vector<sBar>& Bars() const { return m_bars; }
    double ReferenceValue() const { return m_referenceValue; }
    // The colour of the first enabled limit the bar violates, else the bar's own colour.
    COLORREF BarFillColour(int index) const;
    // The value text beside a bar; one that rounds to zero without a minus; empty for a bar
    // without a value.
    QString ValueText(int index) const;

    static constexpr COLORREF kLineColour = 0x483F33;
    static constexpr COLORREF kGridColour = 0xD4D4D4;

private:
    void UpdateRange();
    void PlaceBars();

    int m_mode = MODE_FROM_MINIMUM;
    CChartAxis m_axis{true, 3};
    QString m_valueFormat;
    QString m_unitLabel;
    QString m_caption;
    int m_captionX = 0, m_captionY = 0;
    int m_valueX = 0;
    std::vector<sBar> m_bars;
    std::vector<sLimit> m_limits;
    int m_backgroundPng = -1, m_backgroundX = 0, m_backgroundY = 0;
    int m_textStyle = 0;
    int m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
    double m_rangeLo = 0, m_rangeHi = 0;
    double m_recordedLo = 0, m_recordedHi = 0;
    double m_minimumSpan = 10.0;
    double m_clampMin = 0, m_clampMax = 0;
    double m_referenceValue = 0;
    bool m_rescalePending = true;
    // Until mode 1 first sees the data, the whole-minute shrink looks at both sides.
    int m_dataSign = 2;
};
