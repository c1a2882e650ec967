/*
 * Turns bar values and limits into an axis range, bar rectangles, fill colours and value texts.
 * The setters only store their input, and some mark a rescale as pending; Layout then computes the
 * range first and places the bars on the resulting axis. The range persists between layouts, so it
 * can widen at once but shrink only through a rescale.
 */
#include "core/widgets/bargraph/BarGraph.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLimitMargin = 1.05;   // limits stand a little inside the axis ends
constexpr int kBarOverhang = 5;         // bars beyond the axis stop this far past its ends
constexpr int kSymmetricTicks = 3;
constexpr int kFromZeroTicks = 5;

} // namespace

CBarGraph::CBarGraph() = default;

void CBarGraph::SetMode(int mode, double minimumSpan, const QString& valueFormat)
{
    m_mode = mode;
    m_minimumSpan = minimumSpan;
    m_valueFormat = valueFormat;
}

void CBarGraph::SetLayout(int x0, int y0, int x1, int y1, int valueX)
{
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_valueX = valueX;
}

void CBarGraph::SetBackgroundPng(int id, int x, int y)
{
    m_backgroundPng = id;
    m_backgroundX = x;
    m_backgroundY = y;
}

void CBarGraph::SetCaption(const QString& text, int x, int y)
{
    m_caption = text;
    m_captionX = x;
    m_captionY = y;
}

void CBarGraph::UpdateUnitLabel(const QString& text)
{
    // Without this return, a caller repeating the same text would force a rescale each time and
    // the axis would lose its steady range.
    if (text == m_unitLabel)
        return;
    m_unitLabel = text;
    m_rescalePending = true;
}

int CBarGraph::AddBar(const QString& label, COLORREF colour, int topY, int height)
{
    sBar bar;
    bar.colour = colour;
    bar.label = label;
    bar.topY = topY;
    bar.height = height;
    m_bars.push_back(bar);
    // The index is the bar's position, so it stays valid until RemoveAllBars.
    return static_cast<int>(m_bars.size()) - 1;
}

void CBarGraph::SetBarValue(int index, double value)
{
    if (index < 0 || index >= static_cast<int>(m_bars.size()))
        return;
    // Equal ends, as at the start, switch clamping off; otherwise min must lie below max, as
    // std::clamp requires.
    if (m_clampMin != m_clampMax)
        value = std::clamp(value, m_clampMin, m_clampMax);
    m_bars[index].value = value;
}

void CBarGraph::SetBarColor(int index, COLORREF colour)
{
    if (index >= 0 && index < static_cast<int>(m_bars.size()))
        m_bars[index].colour = colour;
}

int CBarGraph::AddLimit(COLORREF colour, bool direction)
{
    sLimit limit;
    limit.colour = colour;
    limit.direction = direction;
    m_limits.push_back(limit);
    return static_cast<int>(m_limits.size()) - 1;
}

void CBarGraph::SetLimit(int index, double value, bool enabled, COLORREF colour)
{
    if (index < 0 || index >= static_cast<int>(m_limits.size()))
        return;
    sLimit& limit = m_limits[index];
    limit.enabled = enabled;
    if (value != limit.value) {
        limit.value = value;
        m_rescalePending = true;
    }
    if (colour != static_cast<COLORREF>(-1))
        limit.colour = colour;
}

// Affects only values set afterwards; those already stored stay as they are.
void CBarGraph::SetClampRange(double min, double max)
{
    m_clampMin = min;
    m_clampMax = max;
}

void CBarGraph::UpdateRange()
{
    // Invalid values (NaN, infinite) have no place on the axis: one of them would make the
    // range unusable until the next rescale. Without a valid value the data count as 0.
    double dataLo = 0, dataHi = 0;
    bool anyValid = false;
    for (const sBar& bar : m_bars) {
        if (!std::isfinite(bar.value))
            continue;
        dataLo = anyValid ? std::min(dataLo, bar.value) : bar.value;
        dataHi = anyValid ? std::max(dataHi, bar.value) : bar.value;
        anyValid = true;
    }

    if (m_mode == MODE_FROM_ZERO) {
        // 1 means no value is negative (also when all are 0), 0 none positive, 2 mixed: -2 and 3
        // give 2. A change rescales because the axis switches between one-sided and symmetric.
        const int sign = dataLo >= 0 && dataHi >= 0 ? 1 : (dataLo <= 0 && dataHi <= 0 ? 0 : 2);
        if (sign != m_dataSign)
            m_rescalePending = true;
        m_dataSign = sign;
    }

    double lo = dataLo, hi = dataHi;
    if (!m_limits.empty()) {
        // Limits alone set the range; bars beyond them are cut off at the axis ends.
        bool first = true;
        // Disabled limits count too, so switching one on or off does not move the axis. Limits of
        // -10 and 20 give -10.5 to 21; if none is finite, the data range stays.
        for (const sLimit& limit : m_limits) {
            if (!std::isfinite(limit.value))
                continue;
            lo = first ? limit.value * kLimitMargin : std::min(lo, limit.value * kLimitMargin);
            hi = first ? limit.value * kLimitMargin : std::max(hi, limit.value * kLimitMargin);
            first = false;
        }
    } else if (Clock::NowSecs() % 60 == 0) {
        // The recorded extremes since the last check must have fallen below half the range: with a
        // high end of 100, a recorded high of 40 triggers a rescale and 60 does not. The half
        // keeps small dips from moving the axis.
        const bool highShrank = m_rangeHi / 2 > m_recordedHi;
        const bool lowShrank = m_recordedLo > m_rangeLo / 2;
        // One-sided data is tested only at the end that moves, as the other end of that axis is
        // fixed at 0.
        if (m_dataSign == 1 ? highShrank : m_dataSign == 0 ? lowShrank : highShrank || lowShrank)
            m_rescalePending = true;
        m_recordedLo = dataLo;
        m_recordedHi = dataHi;
    } else {
        m_recordedLo = std::min(m_recordedLo, dataLo);
        m_recordedHi = std::max(m_recordedHi, dataHi);
    }

    // A rescale drops the history and starts again from the present values; otherwise the old
    // range can only grow.
    if (m_rescalePending) {
        m_rangeLo = m_recordedLo = lo;
        m_rangeHi = m_recordedHi = hi;
    } else {
        m_rangeLo = std::min(m_rangeLo, lo);
        m_rangeHi = std::max(m_rangeHi, hi);
    }
    m_rescalePending = false;

    double axisLo = 0, axisHi = 0;
    int ticks = kSymmetricTicks;
    const auto symmetric = [&] {
        // The larger magnitude serves both sides, so -3 to 8 becomes -8 to 8. An all-zero range
        // would have no width, so it gets half the minimum span each way.
        double m = std::max(std::fabs(m_rangeLo), std::fabs(m_rangeHi));
        if (m == 0)
            m = m_minimumSpan / 2;
        axisLo = -m;
        axisHi = m;
        ticks = kSymmetricTicks;
    };
    m_referenceValue = 0;
    if (m_mode == MODE_SYMMETRIC) {
        symmetric();
    } else if (m_mode == MODE_FROM_ZERO) {
        if (m_dataSign == 1) {
            // The low end stays 0; a high of 7 with a minimum span of 10 gives 0 to 10.
            axisHi = std::max(m_minimumSpan, m_rangeHi);
            ticks = kFromZeroTicks;
        } else if (m_dataSign == 0) {
            axisLo = std::min(-m_minimumSpan, m_rangeLo);
            ticks = kFromZeroTicks;
        } else {
            symmetric();
        }
    } else {
        axisLo = m_rangeLo;
        axisHi = m_rangeHi;
        if (axisHi - axisLo < m_minimumSpan) {
            const double centre = (axisLo + axisHi) / 2;
            axisLo = centre - m_minimumSpan;
            axisHi = centre + m_minimumSpan;
        }
        ticks = kFromZeroTicks;
        // Bars grow from the low end of the range, which lies inside the axis when the axis was
        // widened above.
        m_referenceValue = m_rangeLo;
    }
    m_axis.SetTicks(true, ticks);
    m_axis.SetRange(axisLo, axisHi);
    // Must follow SetRange, since the pixels are mapped to the ends set there.
    m_axis.SetPixelRangeInt(m_x0, m_x1);
}

void CBarGraph::PlaceBars()
{
    const int ref = m_axis.ValueToPixelInt(m_referenceValue);
    for (sBar& bar : m_bars) {
        if (!std::isfinite(bar.value)) {
            bar.rect = QRect();
            continue;
        }
        const int px = m_axis.ValueToPixelInt(bar.value);
        // With limits setting the range, a value can lie far outside the axis: for m_x1 = 300, a
        // bar reaching pixel 350 stops at 305. A bar without width gets an empty rectangle.
        const int left = std::max(std::min(ref, px), m_x0 - kBarOverhang);
        const int right = std::min(std::max(ref, px), m_x1 + kBarOverhang);
        bar.rect = right > left ? QRect(left, bar.topY, right - left, bar.height) : QRect();
    }
}

bool CBarGraph::Layout()
{
    if (m_bars.empty())
        return false;
    UpdateRange();
    PlaceBars();
    return true;
}

COLORREF CBarGraph::BarFillColour(int index) const
{
    const sBar& bar = m_bars.at(static_cast<std::size_t>(index));
    // The order of AddLimit decides when several limits are violated, so the more severe one has
    // to be added first. A value equal to its limit, or NaN, violates nothing.
    for (const sLimit& limit : m_limits)
        if (limit.enabled && (limit.direction ? bar.value < limit.value : bar.value > limit.value))
            return limit.colour;
    return bar.colour;
}

QString CBarGraph::ValueText(int index) const
{
    const double value = m_bars.at(static_cast<std::size_t>(index)).value;
    // The format receives one double. The sign is removed from the finished text because only
    // rounding reveals the zero, as for -0.04 with one decimal.
    return std::isfinite(value) ? WithoutSignOfZero(Sprintf(m_valueFormat, value)) : QString();
}
