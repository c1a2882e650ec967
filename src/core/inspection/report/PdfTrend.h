#pragma once
// A time trend of log values on the report's second page: value axis with grid, time axis,
// one curve per slot in the colours of the curve table, legend and frame. Samples that hold
// no value are left out of the range and leave gaps in their curve.
#include "core/inspection/report/PdfPage.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CChartAxis;
class CLogData;

// The curve colours by curve index; a trend has at most seven curves.
constexpr std::array<COLORREF, 7> TREND_CURVE_COLOURS = {0x00BD84, 0xD2C246, 0x764B16, 0x0000FF,
                                                         0x9F52AA, 0x00CCFF, 0x00FF00};
// Curve lines and legend lines in points: 0.3 mm.
constexpr double TREND_LINE_WIDTH = 0.850395;

class CPdfTrend
{
public:
    struct sCurve
    {
        int slot = 0;
        COLORREF colour = 0;
    };

    // The rectangle is the area below the frame's title.
    CPdfTrend(CPdfPage& page, double x1, double y1, double x2, double y2, const CLogData& log, const QString& title);

    // A curve in the next colour; its samples widen the value range.
    void AddCurve(int slot);
    // Nothing without curves.
    void Draw();

    // The seconds between two drawn points: the samples / 1000, at least 1.
    int GetStep() const;
    // Empty while min is greater than max.
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }

private:
    // The log's first and last second; both the newest time for a log without samples.
    std::int64_t Oldest() const;
    std::int64_t Newest() const;
    void DrawCurve(const sCurve& curve, const CChartAxis& timeAxis, const CChartAxis& valueAxis);

    CPdfPage& m_page;
    double m_x1, m_y1, m_x2, m_y2;
    const CLogData& m_log;
    QString m_title;
    double m_min = 0, m_max = -1;
    std::vector<sCurve> m_curves;
};
