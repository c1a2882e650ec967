/*
 * Chooses the ticks and labels of a linear or time axis and maps values to pixels. SetTicks comes
 * before SetRange or SetTimeRange, which use its count and snap flag to fix the step, the first
 * tick and the limits. SetPixelRange comes after them, because it reads limits that snapping may
 * have widened. The ticks are then fetched one by one, first with restart set, until a call
 * returns false. The walk's position is kept in the axis itself, where GetTickValue and IsLastTick
 * read it, so one axis serves one walk at a time.
 */
#include "core/widgets/axis/ChartAxis.h"
#include "core/platform/Format.h"
#include "core/widgets/axis/ChartNiceStep.h"
#include "core/widgets/axis/ChartTimeFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace {

constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kWeek = 604800;
// Average lengths in seconds; the year is exactly twelve of these months. Multiples of them land
// near calendar starts, not on them, which Align partly corrects.
constexpr double kMonth = 2629800;   // 30.4375 days
constexpr double kYear = 31557600;   // 365.25 days
constexpr int kMaxDecimals = 14;

// Local calendar fields of a time in seconds; the fraction is cut off.
std::tm LocalFields(double t)
{
    const std::time_t secs = static_cast<std::time_t>(t);
    std::tm fields{};
    localtime_r(&secs, &fields);
    return fields;
}

} // namespace

// Takes effect at the next SetRange or SetTimeRange; the current ticks stay as they are.
void CChartAxis::SetTicks(bool snap, int ticks)
{
    m_snap = snap;
    m_ticks = ticks;
}

// Keeps SetRange from choosing the decimals itself. SetTimeRange builds its own format regardless.
void CChartAxis::SetLabelFormat(const QString& format)
{
    m_labelFormat = format;
    m_formatSet = true;
}

void CChartAxis::SetRange(double a, double b)
{
    // A single value gets a range of width one around it, so 5..5 becomes 4.5..5.5 and a step can
    // be found.
    if (a == b) {
        a -= 0.5;
        b += 0.5;
    }
    m_kind = kLinear;
    m_min = a;
    m_max = b;
    m_step = ChartNiceStep(b - a, m_ticks);
    // Reversed or non-finite ends make the axis invalid, and NextValue then gives no ticks.
    m_valid = std::isfinite(a) && std::isfinite(b) && a < b && std::isfinite(m_step) && m_step > 0;
    if (!m_valid) {
        m_minorStep = 0;
        return;
    }
    // The multiple of the step at or below a. With step 5, the range 13..42 starts at 10; snapping
    // widens it to 10..45, otherwise the limits stay and NextValue skips the ticks before 13.
    m_firstTick = std::floor(a / m_step) * m_step;
    if (m_snap) {
        m_min = m_firstTick;
        m_max = std::ceil(b / m_step) * m_step;
    }
    // Two minor intervals for steps of 2·10^n, five otherwise. The mantissa is rounded,
    // since 0.03 / 0.01 is a hair below 3.
    const double mantissa = m_step / std::pow(10.0, std::floor(std::log10(m_step)));
    m_minorStep = static_cast<int>(mantissa + 1e-9) == 2 ? m_step * 0.5 : m_step * 0.2;
    if (!m_formatSet) {
        // As many decimals as the step's leading digit needs: 0.05 gives 2 and the format "%.2f",
        // 20 gives 0.
        const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(m_step))), 0, kMaxDecimals);
        m_labelFormat = SprintfC(u"%%.%df", decimals);
    }
}

// Moves a time lying just before a full local unit onto it and drops the smaller fields. At level
// 3, 13:57:58 first becomes minute 58, then 14:00:00. Higher levels also push hour 23 to the next
// day, and from level 6 on, days after the 25th to the first of the next month.
double CChartAxis::Align(double t) const
{
    if (m_unitLevel < 2)
        return t;
    std::tm f = LocalFields(t);
    if (f.tm_sec > 55)
        ++f.tm_min;
    f.tm_sec = 0;
    if (m_unitLevel >= 3) {
        if (f.tm_min > 55)
            ++f.tm_hour;
        f.tm_min = 0;
    }
    if (m_unitLevel >= 4 && f.tm_hour > 22) {
        ++f.tm_mday;
        f.tm_hour = 0;
    }
    if (m_unitLevel >= 6 && f.tm_mday > 25) {
        ++f.tm_mon;
        f.tm_mday = 1;
    }
    // Lets mktime decide whether summer time applies at the new time. It also carries overflowing
    // fields, such as minute 60 into the next hour.
    f.tm_isdst = -1;
    return static_cast<double>(std::mktime(&f));
}

void CChartAxis::SetTimeRange(std::int64_t t0, std::int64_t t1)
{
    m_min = static_cast<double>(t0);
    m_max = static_cast<double>(t1);
    m_kind = kTime;
    // Equal ends are moved one second apart on each side.
    if (m_min == m_max) {
        m_min -= 1;
        m_max += 1;
    }
    const double span = m_max - m_min;
    m_valid = span > 0;
    m_labelFormat.clear();
    if (!m_valid) {
        m_step = m_minorStep = 0;
        return;
    }
    m_step = ChartNiceStep(span, m_ticks);
    // The unit level runs from 1 for seconds through minutes, hours, days, weeks and months to 7
    // for years. The step is tried in ever coarser units, each test starting from the step the one
    // before left.
    m_unitLevel = 1;
    const int m = (3 * m_ticks) / 5;
    // ChartNiceStep12 may return a part of the unit: 0.5 means a step of 30 seconds and keeps
    // level 1. The hour, day and year trials below work the same way.
    if (m_step > 5) {
        m_step = kMinute * ChartNiceStep12(span / kMinute, m);
        if (m_step >= kMinute)
            m_unitLevel = 2;
    }
    if (m_step > 300) {
        m_step = kHour * ChartNiceStep12(span / kHour, m);
        if (m_step >= kHour) {
            m_unitLevel = 3;
            if (m_step > kHour) {
                m_step = kDay * ChartNiceStep12(span / kDay, m);
                if (m_step >= kDay)
                    m_unitLevel = 4;
            }
        }
    }
    // From here std::max keeps the step at one whole week, or one whole month below, so no
    // fraction of these units arises.
    if (m_step > 2 * kDay) {
        m_step = std::max(kWeek, kWeek * ChartNiceStep(span / kWeek, m_ticks));
        m_unitLevel = 5;
    }
    if (m_step > 3 * kWeek) {
        m_step = std::max(kMonth, kMonth * ChartNiceStep(span / kMonth, m_ticks));
        m_unitLevel = 6;
    }
    if (m_step > kMonth) {
        m_step = kYear * ChartNiceStep12(span / kYear, m);
        if (m_step >= kYear)
            m_unitLevel = 7;
    }
    if (m_snap) {
        // Multiples count from the epoch in UTC, while Align works in local time. Taking the
        // smaller start and the larger end lets aligning widen the range but not cut into it.
        const double f = std::floor(m_min / m_step) * m_step;
        m_firstTick = m_min = std::min(f, Align(f));
        const double e = std::ceil(m_max / m_step) * m_step;
        m_max = std::max(e, Align(e));
    } else {
        m_firstTick = std::floor(m_min / m_step) * m_step;
    }
    m_minorStep = ChartTimeMinorStep(m_unitLevel, m_step);

    const std::tm a = LocalFields(Align(m_min));
    const std::tm b = LocalFields(Align(m_max));
    // Within one day the labels show only the time: 10:00 to 14:00 gives "%H:%M" at level 3, and a
    // span inside one hour gives "%M:%S" at level 2. Across days the date leads, with the time
    // added only for steps below weeks.
    if (a.tm_year == b.tm_year && a.tm_yday == b.tm_yday) {
        if (a.tm_hour != b.tm_hour)
            m_labelFormat = QStringLiteral("%H");
        if (m_unitLevel < 4) {
            if (!m_labelFormat.isEmpty())
                m_labelFormat += QLatin1Char(':');
            m_labelFormat += QStringLiteral("%M");
        }
        if (m_unitLevel < 3)
            m_labelFormat += QStringLiteral(":%S");
    } else {
        m_labelFormat = QStringLiteral("%x");
        if (m_unitLevel < 5)
            m_labelFormat += QStringLiteral(" %H:%M");
    }
}

void CChartAxis::SetPixelRange(double p0, double p1)
{
    // Puts m_min on p0 and m_max on p1: 0..10 on 100..300 gives scale 20 and offset 100. p0 may be
    // the larger, as on an upward axis. Call it again after each change of range.
    m_scale = m_max > m_min ? (p1 - p0) / (m_max - m_min) : 0;
    m_offset = p1 - m_scale * m_max;
}

int CChartAxis::ValueToPixelInt(double v) const
{
    const double p = ValueToPixel(v);
    // Converting NaN or a number beyond int is undefined, so NaN becomes 0 and the rest is clamped
    // first.
    if (std::isnan(p))
        return 0;
    return static_cast<int>(std::clamp(p, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

double CChartAxis::MajorAt(std::int64_t index) const
{
    // Multiplied from the first tick instead of added up, so rounding errors do not grow along the
    // axis.
    const double v = m_firstTick + static_cast<double>(index) * m_step;
    // A tick meant to be zero shows as "0", not as "-0" or 1e-17.
    return std::fabs(v) < Tolerance() ? 0.0 : v;
}

QString CChartAxis::Label(double value) const
{
    if (m_kind == kTime)
        return FormatChartTime(m_labelFormat, static_cast<std::int64_t>(value));
    return Sprintf(m_labelFormat, value);
}

// Gives the next tick in rising order, majors with their text and minors with an empty label.
// Without restart it goes on from the stored major and minor index. At the end it returns false
// and leaves value and label untouched.
bool CChartAxis::NextValue(bool restart, double* value, QString* label)
{
    if (!m_valid)
        return false;
    const double tol = Tolerance();
    bool isMajor = restart;
    if (restart) {
        m_majorIndex = 0;
        m_currentMajor = MajorAt(0);
        m_insideMinors = false;
    }
    for (;;) {
        if (!isMajor) {
            if (m_insideMinors) {
                const double v = m_currentMajor + ++m_minorIndex * m_minorStep;
                if (v > m_max + tol)
                    return false;
                // A minor falling on the next major is dropped, so that the major comes with its
                // label. With major step 5 and minor step 1, the walk after 10 gives 11 to 14,
                // then 15 as a major.
                if (v >= m_currentMajor + m_step - tol) {
                    m_insideMinors = false;
                    continue;
                }
                if (v < m_min - tol)
                    continue;
                *value = v;
                label->clear();
                return true;
            }
            m_currentMajor = MajorAt(++m_majorIndex);
        }
        isMajor = false;
        if (m_currentMajor > m_max + tol)
            return false;
        // Set up before the test against m_min, because a major below the range can still have
        // minors inside it: with 10 outside 13..42, the minors 13 and 14 are still found.
        if (m_minorStep != 0) {
            m_insideMinors = true;
            m_minorIndex = 0;
        }
        if (m_currentMajor < m_min - tol)
            continue;
        *value = m_currentMajor;
        *label = Label(m_currentMajor);
        return true;
    }
}

bool CChartAxis::NextTick(bool restart, double* pixel, QString* label)
{
    double value = 0;
    if (!NextValue(restart, &value, label))
        return false;
    *pixel = ValueToPixel(value);
    return true;
}

bool CChartAxis::NextTickInt(bool restart, int* pixel, QString* label)
{
    double value = 0;
    if (!NextValue(restart, &value, label))
        return false;
    *pixel = ValueToPixelInt(value);
    return true;
}

// Right after a major the minor index is 0, so the sum is the major itself.
double CChartAxis::GetTickValue() const
{
    return m_insideMinors ? m_currentMajor + m_minorIndex * m_minorStep : m_currentMajor;
}

// Looks one minor step ahead, or one major step when there are no minors, without moving the walk.
bool CChartAxis::IsLastTick() const
{
    const double next = m_insideMinors ? m_currentMajor + (m_minorIndex + 1) * m_minorStep
                                       : m_currentMajor + m_step;
    return next > m_max + Tolerance();
}
