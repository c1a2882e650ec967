// The plot's one-second work: moving the window on, the axis mode (common unit or per
// cent), the ranges and the new points.
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/PlotsTextIds.h"
#include "core/widgets/plot/PlotRange.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/plot/WidgetPEPlot.h"

#include <QCursor>
#include <algorithm>

namespace {

// What the unit reads as while it is not known; it is compared here but not shown as an axis
// title.
const QString UNKNOWN_UNIT = QStringLiteral("???");
constexpr double PERCENT_MAX = 100.0;
constexpr std::int64_t SECONDS_PER_MINUTE = 60;

// The range over every value given, widened as each value arrives; false when none.
bool RangeOver(const std::vector<double>& values, double& minimum, double& maximum, bool seeded)
{
    for (double v : values) {
        if (v == PLOT_NULL_VALUE)
            continue;
        // The first real value replaces the caller's starting zeros. Otherwise 50 and 60 would
        // give a range reaching down to 0.
        if (!seeded) {
            minimum = maximum = v;
            seeded = true;
        }
        ExpandPlotRange(v, minimum, maximum);
    }
    // Handed back in by ApplyCommonMode for the next curve, so that one range grows over all of
    // them.
    return seeded;
}

} // namespace

void CWidgetPEPlot::MoveWindowOn(std::int64_t now)
{
    // Needs a time at or past the window's end. At 600 seconds after the start this gives 1 step,
    // at 719 still 1, at 720 it gives 2. After the move the current time lies at point 480 to 599.
    const std::int64_t steps = (now - m_windowStart - WINDOW_SECONDS) / STEP_SECONDS + 1;
    // True from 5 steps on, that is from 1080 seconds after the start, when a shift would leave no
    // old point in the window.
    if (steps * STEP_SECONDS >= WINDOW_SECONDS) {
        // Away for longer than a window (a suspended laptop): start a new one.
        m_chart->ShiftLeft(POINTS);
        m_windowStart = now - now % SECONDS_PER_MINUTE;
    } else {
        // One point is one second, so the shift in points and the new start in seconds must use
        // the same number of steps.
        m_chart->ShiftLeft(static_cast<int>(steps) * STEP_POINTS);
        m_windowStart += steps * STEP_SECONDS;
    }
    m_firstValueTime = m_windowStart;
    m_chart->SetXRange({Ole(m_windowStart), Ole(m_windowStart + WINDOW_SECONDS)});
    m_firstValidPoint = 0;
    m_chart->EndUpdate();
}

void CWidgetPEPlot::Tick(std::int64_t now)
{
    // UpdateAxisMode takes the front of the unit list and so needs at least one curve. A time
    // before the window would give a negative point.
    if (m_subs.empty() || now < m_windowStart)
        return;
    m_lastTick = now;
    // Moved before the point is worked out, which keeps the index below POINTS.
    if (now - m_windowStart >= WINDOW_SECONDS)
        MoveWindowOn(now);
    m_currentPoint = static_cast<int>(now - m_windowStart);
    // Comes before the readings, because the mode decides whether they are stored as values or per
    // cents and may rewrite the older points.
    UpdateAxisMode(m_firstValueTime == 0);
    const bool firstSample = m_firstValueTime == 0;
    const double x = Ole(now);
    bool anyRead = false;
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        const int curve = static_cast<int>(i);
        sSubs& s = m_subs[i];
        double value = PLOT_NULL_VALUE;
        const bool read = ReadCurveValue(i, value);
        // A failed read may have left something in the variable.
        if (!read)
            value = PLOT_NULL_VALUE;
        double stored = value;
        if (m_percent) {
            if (m_autoscale && read) {
                // On the first sample the range starts at the value itself, not at the range in
                // the definition.
                double minimum = firstSample ? value : s.minimum;
                double maximum = firstSample ? value : s.maximum;
                const bool widened = ExpandPlotRange(value, minimum, maximum);
                // The points so far are kept in per cent of the new range.
                std::vector<double> values;
                // Reads the old points back while the curve still has its old range. A value of 50
                // is stored as 50 per cent of 0 to 100; if the range becomes 0 to 200, it has to
                // be stored again as 25.
                if (widened && !firstSample)
                    values = StoredValues(curve);
                s.minimum = minimum;
                s.maximum = maximum;
                if (!values.empty())
                    StoreValues(curve, values, true);
            }
            stored = ToPlotPercent(value, s.minimum, s.maximum);
        } else if (m_autoscale && read) {
            // In common mode the first curve's range collects the readings of all curves and is
            // copied to the others after the loop.
            sSubs& first = m_subs.front();
            // Seeds the range with the first reading that succeeds, whichever curve it comes from;
            // first readings of 20 and 35 start at 20 and then widen for 35.
            if (firstSample && !anyRead)
                first.minimum = first.maximum = value;
            ExpandPlotRange(value, first.minimum, first.maximum);
        }
        anyRead = anyRead || read;
        // Also written after a failed read: the second keeps its time and has a null value.
        m_chart->SetPoint(curve, m_currentPoint, x, stored);
    }
    // Set after the loop, so all curves of this tick see the same firstSample. While nothing could
    // be read it stays 0 and the next tick counts as first again.
    if (m_firstValueTime == 0 && anyRead)
        m_firstValueTime = now;
    if (!m_percent) {
        const sChartRange range{m_subs.front().minimum, m_subs.front().maximum};
        // A zoomed view is left as the user chose it, and an empty range is not passed to the
        // chart.
        if (range.min < range.max && m_chart->GetVisibleYRange() != range && !m_chart->IsZoomed())
            m_chart->SetYRange(range);
        // The off-scale marks and a later change of mode look at each curve's own range, so all
        // must carry the common one.
        for (sSubs& s : m_subs) {
            s.minimum = range.min;
            s.maximum = range.max;
        }
    }
    // While the mouse is over the graph the cursor stays with it; otherwise it follows the newest
    // point. SetCursorTime ends the chart update itself when the cursor moves.
    if (InsideGraph())
        m_chart->EndUpdate();
    else
        SetCursorTime(x);
}

bool CWidgetPEPlot::InsideGraph() const
{
    // The chart also has its axes and table under the mouse, hence the second test against the
    // graph alone.
    return m_chart->underMouse() && m_chart->GetGraphRect().contains(m_chart->mapFromGlobal(QCursor::pos()));
}

std::vector<double> CWidgetPEPlot::StoredValues(int curve) const
{
    std::vector<double> values(static_cast<std::size_t>(POINTS), PLOT_NULL_VALUE);
    // Goes by m_storedAsPercent, not m_percent: during a change of mode m_percent already names
    // the new mode while the points are still in the old form.
    for (int p = m_firstValidPoint; p < POINTS; ++p)
        values[static_cast<std::size_t>(p)] = GetPointValue(p, curve, m_storedAsPercent);
    return values;
}

void CWidgetPEPlot::StoreValues(int curve, const std::vector<double>& values, bool asPercent)
{
    const sSubs& s = m_subs[static_cast<std::size_t>(curve)];
    CChartData& data = m_chart->Data();
    for (int p = m_firstValidPoint; p < POINTS; ++p) {
        const double v = values[static_cast<std::size_t>(p)];
        // Uses the curve's range as it is now, so a new range has to be in place before this call.
        // The times stay, and m_storedAsPercent is left to the caller.
        data.SetY(curve, p, asPercent ? ToPlotPercent(v, s.minimum, s.maximum) : v);
    }
}

double CWidgetPEPlot::GetPointValue(int point, int curve, bool inPercent) const
{
    const double y = m_chart->Data().GetY(curve, point);
    if (!inPercent || curve < 0 || curve >= static_cast<int>(m_subs.size()))
        return y;
    const sSubs& s = m_subs[static_cast<std::size_t>(curve)];
    // Right only while the points are per cents of this same range; whoever changes the range must
    // read the points first.
    return FromPlotPercent(y, s.minimum, s.maximum);
}

bool CWidgetPEPlot::UpdateAxisMode(bool firstSample)
{
    QString common, commonFixed;
    bool allKnown = true;
    std::vector<QString> units, fixedUnits;
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        units.push_back(ReadCurveUnit(i));
        fixedUnits.push_back(m_subs[i].definition->GetFixedUnit(m_subs[i].meter));
        allKnown = allKnown && units.back() != UNKNOWN_UNIT;
    }
    // A unit not known yet keeps the mode once all were known.
    if (!allKnown && m_unitsKnown)
        return false;
    common = units.front();
    commonFixed = fixedUnits.front();
    for (std::size_t i = 1; i < units.size(); ++i) {
        if (common == UNKNOWN_UNIT && units[i] != UNKNOWN_UNIT && fixedUnits[i] == commonFixed)
            common = units[i];
    }
    bool differ = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A known unit is compared with the common one; for an unknown one the fixed unit decides,
        // so a unit still to come need not force percent mode.
        if (units[i] != UNKNOWN_UNIT ? units[i] != common : fixedUnits[i] != commonFixed)
            differ = true;
    }
    bool apply = false;
    bool result = false;
    if (firstSample || differ != m_percent) {
        m_percent = differ;
        apply = result = true;
    } else if (allKnown && !m_unitsKnown) {
        // Applies the mode once more when the last unit has become known, since the axis title may
        // have been left empty until then.
        m_unitsKnown = true;
        apply = result = true;
    } else if (m_autoscaleChanged) {
        // Only the ranges and stored points need renewal here, so the result stays false.
        apply = true;
    }
    if (apply) {
        if (m_percent)
            ApplyPercentMode(firstSample);
        else
            ApplyCommonMode(firstSample, common);
    }
    if (result || m_newPlot) {
        for (std::size_t i = 0; i < m_subs.size(); ++i) {
            for (int column = 0; column < TABLE_COLUMNS_PERCENT; ++column)
                m_chart->SetTableCellColor(static_cast<int>(i), column, m_subs[i].colour);
        }
    }
    m_autoscaleChanged = m_newPlot = false;
    return result;
}

void CWidgetPEPlot::ApplyCommonMode(bool firstSample, const QString& unit)
{
    if (!firstSample) {
        // All curves are read back before any range changes, because per cents can be decoded only
        // with the range they were stored under.
        std::vector<std::vector<double>> values;
        for (int i = 0; i < static_cast<int>(m_subs.size()); ++i)
            values.push_back(StoredValues(i));
        if (m_autoscale) {
            double minimum = 0, maximum = 0;
            bool seeded = false;
            for (const auto& v : values)
                seeded = RangeOver(v, minimum, maximum, seeded);
            // Without a stored value the ranges stay as they are, not at 0 to 0.
            if (seeded) {
                for (sSubs& s : m_subs) {
                    s.minimum = minimum;
                    s.maximum = maximum;
                }
            }
        }
        // Per cents the chart held become values again, with or without autoscale.
        for (int i = 0; i < static_cast<int>(m_subs.size()); ++i)
            StoreValues(i, values[static_cast<std::size_t>(i)], false);
    }
    // Changed after the points were read and rewritten, as StoredValues depends on the old
    // setting.
    m_storedAsPercent = false;
    m_chart->SetAxisTitles(QString(), unit == UNKNOWN_UNIT ? QString() : unit);
    m_chart->SetTableSize(static_cast<int>(m_subs.size()), TABLE_COLUMNS_COMMON);
    // Curves that are all points in time get a y axis of dates and times.
    const bool times = std::all_of(m_subs.begin(), m_subs.end(), [](const sSubs& s) {
        return s.definition->GetType(s.meter) == TYPE_UNIXTIME;
    });
    m_chart->SetYAxisFormat(times ? CChart::Y_AXIS_DATE_TIME : CChart::Y_AXIS_NUMBERS);
}

void CWidgetPEPlot::ApplyPercentMode(bool firstSample)
{
    if (!firstSample) {
        for (int i = 0; i < static_cast<int>(m_subs.size()); ++i) {
            sSubs& s = m_subs[static_cast<std::size_t>(i)];
            const std::vector<double> values = StoredValues(i);
            // In common mode Tick had overwritten this with the shared range, so the definition's
            // own range comes back first; with autoscale the stored values then replace it, if
            // there are any.
            s.minimum = s.ownMinimum;
            s.maximum = s.ownMaximum;
            if (m_autoscale) {
                double minimum = 0, maximum = 0;
                if (RangeOver(values, minimum, maximum, false)) {
                    s.minimum = minimum;
                    s.maximum = maximum;
                }
            }
            StoreValues(i, values, true);
        }
    }
    m_storedAsPercent = true;
    // Stays fixed in this mode: Tick widens the curves' own ranges and rewrites their points
    // instead of moving the axis.
    m_chart->SetYRange(sChartRange{0.0, PERCENT_MAX});
    m_chart->SetYAxisFormat(CChart::Y_AXIS_NUMBERS);
    m_chart->SetAxisTitles(QString(), LoadLangString(IDS_PLOT_PERCENT));
    m_chart->SetTableSize(static_cast<int>(m_subs.size()), TABLE_COLUMNS_PERCENT);
}
