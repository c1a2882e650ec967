#pragma once
// Where a chart's coordinates fall in pixels, with an axis's constants taken once per draw
// instead of asked of the axis per point. Every answer is the one the axis itself gives:
// a linear axis maps by the axis's own arithmetic; the half pixel column of a coordinate is
// found by one multiplication and addition, and by that arithmetic only where the two could
// part (a hair from a column's edge); any other scale asks the axis.
#include <algorithm>
#include <qcustomplot.h>

class CChartPixelMap
{
public:
    explicit CChartPixelMap(const QCPAxis& axis);

    // The pixel of a coordinate, as QCPAxis::coordToPixel gives it.
    double Pixel(double coordinate) const
    {
        if (!m_linear)
            return m_axis.coordToPixel(coordinate);
        const double share = (m_reversed ? m_upper - coordinate : coordinate - m_lower) / m_size;
        return m_vertical ? m_origin - share * m_length : share * m_length + m_origin;
    }

    // floor(2 · pixel), clamped to first .. last: the half pixel column of a coordinate.
    int Half(double coordinate, int first, int last) const
    {
        if (m_fast) {
            const double twice = 2 * ((coordinate - m_base) * m_scale + m_origin);
            const int half = ClampedFloor(twice, first, last);
            const double within = twice - half;
            if (within > EDGE_MARGIN && within < 1 - EDGE_MARGIN)
                return half;
        }
        return ClampedFloor(2 * Pixel(coordinate), first, last);
    }
    // Whether the pixels keep the order of the coordinates (or reverse it) point by point,
    // so that the lowest and highest coordinate of a set give its lowest and highest pixel.
    bool IsMonotonic() const { return m_linear; }

private:
    // How far from a half column's edge the one multiplication and addition may be trusted:
    // its error is a few units in the last place of a pixel position of some thousands.
    static constexpr double EDGE_MARGIN = 1e-7;

    // floor(v) clamped to first .. last, for any v (the clamp comes first; not a number
    // gives first).
    static int ClampedFloor(double v, int first, int last)
    {
        const double clamped = v >= first ? std::min(v, last + 0.5) : first;
        const int i = static_cast<int>(clamped);
        return i > clamped ? i - 1 : i;
    }

    const QCPAxis& m_axis;
    bool m_linear;
    bool m_reversed;
    bool m_vertical;
    double m_lower, m_upper, m_size;
    double m_length = 0, m_origin = 0;
    // pixel ≈ (coordinate − m_base) · m_scale + m_origin
    double m_base = 0, m_scale = 0;
    bool m_fast = false;
};
