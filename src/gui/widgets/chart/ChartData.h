#pragma once
// The points of a chart: a fixed number of points per curve, each an x and a y, where the
// null value stands for "no point" (x) or "no value" (y, drawn as a gap). It remembers
// which points changed since the chart last took them, so that appending a point costs
// only that point.
#include <limits>
#include <vector>

class CChartData
{
public:
    static constexpr double DEFAULT_NULL = -9999.0;
    static constexpr int NO_CHANGE = std::numeric_limits<int>::max();

    // Resizes to curves x points, keeping the points that remain; new points are null.
    void SetCurveCount(int curves);
    void SetPointCount(int points);
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    int GetPointCount() const { return m_points; }
    // Every point of every curve null.
    void Clear();

    void SetNullValue(double value) { m_null = value; }
    double GetNullValue() const { return m_null; }
    bool IsNull(double value) const { return value == m_null; }

    // Points outside the curves and points are ignored, or read as null.
    void SetX(int curve, int point, double x);
    void SetY(int curve, int point, double y);
    double GetX(int curve, int point) const;
    double GetY(int curve, int point) const;

    // Every curve drops its n oldest points and gains n null points at its end.
    void ShiftLeft(int n);

    // The lowest point changed since the last TakeChanges, NO_CHANGE when none; a change
    // that is not a change of single points (a shift, a resize) reads as 0.
    int GetChangedFrom(int curve) const;
    void TakeChanges();
    void MarkAllChanged();

private:
    struct sCurve
    {
        std::vector<double> x, y;
        int changedFrom = 0;
    };

    void Resize(sCurve& curve);
    sCurve* Curve(int curve, int point);

    std::vector<sCurve> m_curves;
    int m_points = 0;
    double m_null = DEFAULT_NULL;
};
