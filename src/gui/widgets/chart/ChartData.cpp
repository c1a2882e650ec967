/*
 * Holds the x and y values of the curves, all with one shared point count, and tracks for each
 * curve the lowest point index changed. Writes lower that mark, and operations that touch whole
 * curves set it to 0. A reader asks GetChangedFrom, rebuilds from there, and then calls
 * TakeChanges to start afresh.
 */
#include "gui/widgets/chart/ChartData.h"

#include <algorithm>

void CChartData::Resize(sCurve& curve)
{
    // Points that remain keep their values and only added ones get the null value, yet the whole
    // curve counts as changed, even at an unchanged size.
    curve.x.resize(static_cast<std::size_t>(m_points), m_null);
    curve.y.resize(static_cast<std::size_t>(m_points), m_null);
    curve.changedFrom = 0;
}

void CChartData::SetCurveCount(int curves)
{
    m_curves.resize(static_cast<std::size_t>(std::max(curves, 0)));
    for (sCurve& curve : m_curves)
        Resize(curve);
}

void CChartData::SetPointCount(int points)
{
    m_points = std::max(points, 0);
    for (sCurve& curve : m_curves)
        Resize(curve);
}

void CChartData::Clear()
{
    for (sCurve& curve : m_curves)
    {
        std::fill(curve.x.begin(), curve.x.end(), m_null);
        std::fill(curve.y.begin(), curve.y.end(), m_null);
        curve.changedFrom = 0;
    }
}

CChartData::sCurve* CChartData::Curve(int curve, int point)
{
    // Checking against m_points is enough for both arrays, because Resize keeps each of them at
    // that length.
    if (curve < 0 || curve >= GetCurveCount() || point < 0 || point >= m_points)
        return nullptr;
    return &m_curves[static_cast<std::size_t>(curve)];
}

void CChartData::SetX(int curve, int point, double x)
{
    if (sCurve* c = Curve(curve, point))
    {
        c->x[static_cast<std::size_t>(point)] = x;
        c->changedFrom = std::min(c->changedFrom, point);
    }
}

void CChartData::SetY(int curve, int point, double y)
{
    if (sCurve* c = Curve(curve, point))
    {
        c->y[static_cast<std::size_t>(point)] = y;
        c->changedFrom = std::min(c->changedFrom, point);
    }
}

double CChartData::GetX(int curve, int point) const
{
    // An index out of range reads as the null value, just like an empty point.
    if (curve < 0 || curve >= GetCurveCount() || point < 0 || point >= m_points)
        return m_null;
    return m_curves[static_cast<std::size_t>(curve)].x[static_cast<std::size_t>(point)];
}

double CChartData::GetY(int curve, int point) const
{
    if (curve < 0 || curve >= GetCurveCount() || point < 0 || point >= m_points)
        return m_null;
    return m_curves[static_cast<std::size_t>(curve)].y[static_cast<std::size_t>(point)];
}

void CChartData::ShiftLeft(int n)
{
    // A shift by more than the point count empties the curves; a shift by 0 or less leaves even
    // the change marks alone.
    n = std::clamp(n, 0, m_points);
    if (n == 0)
        return;
    for (sCurve& curve : m_curves)
    {
        for (std::vector<double>* values : {&curve.x, &curve.y})
        {
            // With 5 points and n = 2, values 1 2 3 4 5 become 3 4 5 and two nulls. Moving
            // forwards is sound here because the target starts before the source.
            std::move(values->begin() + n, values->end(), values->begin());
            std::fill(values->end() - n, values->end(), m_null);
        }
        curve.changedFrom = 0;
    }
}

int CChartData::GetChangedFrom(int curve) const
{
    return curve >= 0 && curve < GetCurveCount() ? m_curves[static_cast<std::size_t>(curve)].changedFrom : NO_CHANGE;
}

// Call this only after the changes of every curve have been read, since it resets all the marks at
// once.
void CChartData::TakeChanges()
{
    for (sCurve& curve : m_curves)
        curve.changedFrom = NO_CHANGE;
}

void CChartData::MarkAllChanged()
{
    for (sCurve& curve : m_curves)
        curve.changedFrom = 0;
}
