#pragma once
// A value or time axis: a pleasant tick step, the range optionally widened to whole
// steps, tick labels, ascending iteration over major and minor ticks, and the mapping
// of values to pixels. It draws nothing.
#include <QString>
#include <cstdint>

class CChartAxis
{
public:
    CChartAxis() = default;
    CChartAxis(bool snap, int ticks) : m_snap(snap), m_ticks(ticks) {}

    void SetTicks(bool snap, int ticks);
    // Linear axis over [min, max]. A reversed or non-finite range gives an axis without ticks.
    void SetRange(double min, double max);
    // Time axis over [t0, t1], seconds since 1970; labels in local time.
    void SetTimeRange(std::int64_t t0, std::int64_t t1);
    // A caller's label format: printf on a linear axis (kept by SetRange), strftime on a
    // time axis (replaced by SetTimeRange, so set it afterwards).
    void SetLabelFormat(const QString& format);

    // The pixels of min and max; call after the range is set.
    void SetPixelRange(double p0, double p1);
    void SetPixelRangeInt(int p0, int p1) { SetPixelRange(p0, p1); }
    double ValueToPixel(double v) const { return v * m_scale + m_offset; }
    // Truncated toward zero; values beyond the int range stay at its ends, NaN gives 0.
    int ValueToPixelInt(double v) const;

    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    double GetStep() const { return m_step; }
    double GetMinorStep() const { return m_minorStep; }
    int GetUnitLevel() const { return m_unitLevel; }
    const QString& GetLabelFormat() const { return m_labelFormat; }

    // The next tick in ascending order (the first with restart): its pixel and its label,
    // empty for a minor tick. False when there is none left.
    bool NextTick(bool restart, double* pixel, QString* label);
    bool NextTickInt(bool restart, int* pixel, QString* label);
    // The value of the tick last returned.
    double GetTickValue() const;
    // True when the next tick would lie above max.
    bool IsLastTick() const;

private:
    enum { kLinear = 0, kTime = 1 };

    bool NextValue(bool restart, double* value, QString* label);
    double MajorAt(std::int64_t index) const;
    double Tolerance() const { return m_step * 1e-9; }
    double Align(double t) const;
    QString Label(double value) const;

    int m_kind = kLinear;
    int m_unitLevel = 1;
    bool m_snap = false;
    int m_ticks = 0;
    double m_min = 0, m_max = 0;
    double m_firstTick = 0;
    double m_step = 0, m_minorStep = 0;
    QString m_labelFormat;
    bool m_formatSet = false;
    bool m_valid = false; // a finite, ordered range with a positive step
    // Iterator: ticks are counted from the first tick rather than summed, so rounding
    // never pushes the last major tick past max.
    std::int64_t m_majorIndex = 0;
    double m_currentMajor = 0;
    int m_minorIndex = 0;
    bool m_insideMinors = false;
    double m_scale = 0, m_offset = 0;
};
