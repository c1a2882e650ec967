// Derived values of a meter's samples.
#include "core/meter/values/DerivedValues.h"

#include "core/meter/values/UsmLimits.h"
#include "core/meter/values/ValueSlots.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/ValuesTextIds.h"

#include <cmath>

namespace {

constexpr double FLOW_CLASS_BOUNDS[] = {0.2, 2, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40};

double Ratio(double a, double b)
{
    // A zero divisor yields a missing value instead of infinity, and a missing operand carries
    // through to the result.
    if (!HasValue(a) || !HasValue(b) || b == 0.0)
        return NO_VALUE;
    return a / b;
}

} // namespace

double Turbulence(const double* newestFirst, int n)
{
    // At least two samples are needed because the spread is divided by n - 1, and the newest one
    // is the divisor of the percentage.
    if (n < 2 || !HasValue(newestFirst[0]) || newestFirst[0] == 0.0)
        return NO_VALUE;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (HasValue(newestFirst[i]))
            sum += newestFirst[i];
    }
    const double mean = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = mean - newestFirst[i];
        squares += d * d;
    }
    const double s = std::sqrt(squares / (n - 1));
    // The standard deviation is related to the newest sample, not to the mean. Samples 10 and 12
    // have mean 11 and squares 1 + 1, so s is 1.414 and the result 14.14 per cent. The absolute
    // value keeps it positive for reverse flow.
    return std::fabs(s * 100.0 / newestFirst[0]);
}

sLevelValues ComputeLevels(const std::array<double, 6>& vk, bool threePath)
{
    sLevelValues out{};
    for (int i = 0; i < 3; ++i) {
        // With three paths each of the first three velocities is a level of its own. Otherwise
        // neighbours pair up, 0 with 1, 2 with 3 and 4 with 5, and a level needs both of its
        // velocities.
        if (threePath) {
            out.ve[i] = vk[i];
            out.ratio[i] = 1.0;
            continue;
        }
        const double a = vk[2 * i];
        const double b = vk[2 * i + 1];
        if (!HasValue(a) || !HasValue(b)) {
            out.ve[i] = NO_VALUE;
            out.ratio[i] = NO_VALUE;
            continue;
        }
        out.ve[i] = (a + b) * 0.5;
        out.ratio[i] = Ratio(a, b);
    }
    // Missing levels need no test here, as Ratio passes them on. Levels 8, 10 and 9 give 0.8, 0.9
    // and 0.889.
    out.ratio12 = Ratio(out.ve[0], out.ve[1]);
    out.ratio32 = Ratio(out.ve[2], out.ve[1]);
    out.ratio13 = Ratio(out.ve[0], out.ve[2]);
    return out;
}

double SwirlAverage(const std::array<double, 3>& swirl)
{
    double sum = 0.0;
    int n = 0;
    for (double angle : swirl) {
        if (HasValue(angle)) {
            sum += angle;
            ++n;
        }
    }
    return n > 0 ? sum / n : NO_VALUE;
}

double AgcDeviation(int path, const double agc[6], int direction)
{
    if (direction != 0 && direction != 1)
        return 0.0;
    // For readings 40, 44, 50, 54, 42, 46 the outer mean is 43 and the inner 52, so path index 0
    // deviates by -3 and index 3 by +2.
    const double outer = (agc[0] + agc[1] + agc[4] + agc[5]) / 4;
    const double inner = (agc[2] + agc[3]) / 2;
    switch (path) {
    case 0: case 1: case 4: case 5: return agc[path] - outer;
    case 2: case 3: return agc[path] - inner;
    default: return 0.0;
    }
}

void AgcDeviationFormula(QString& out, int path, int direction)
{
    // The order and grouping must follow AgcDeviation, because CheckAgcValues shows this text as
    // the reason for the value computed there.
    static const char16_t* const formulas[] = {
        u"AGC1 - (AGC1+AGC2+AGC5+AGC6)/4", u"AGC2 - (AGC1+AGC2+AGC5+AGC6)/4", u"AGC3 - (AGC3+AGC4)/2",
        u"AGC4 - (AGC3+AGC4)/2",           u"AGC5 - (AGC1+AGC2+AGC5+AGC6)/4", u"AGC6 - (AGC1+AGC2+AGC5+AGC6)/4",
    };
    if (direction != 0 && direction != 1)
        out = QStringLiteral("???");
    else if (path >= 0 && path < 6)
        out = QString::fromUtf16(formulas[path]);
    else
        out.clear();
    out.replace(QStringLiteral("AGC"), LoadLangString(IDS_AGC));
}

int CheckAgcValues(int path, bool up, const double agc[6], const sUsmLimits& limits, QString* text, int direction)
{
    // All six readings must be present, even those outside the path's own group; this comes first
    // so that no deviation is computed from a missing one.
    for (int i = 0; i < 6; ++i) {
        if (!HasValue(agc[i])) {
            if (text)
                *text = LoadLangString(IDS_VALUES_MISSING);
            return AGC_MISSING;
        }
    }
    const double d = std::fabs(AgcDeviation(path, agc, direction));
    int severity = AGC_OK;
    unsigned limitText = 0;
    // The alarm limit is tested first, since a deviation above both limits would otherwise stop at
    // the warning. A deviation equal to a limit does not exceed it, and with agcUsed off the
    // result stays AGC_OK.
    if (limits.agcUsed && d > limits.agcDeviationAlarm) {
        severity = AGC_ALARM;
        limitText = IDS_ALARM_LIMIT;
    } else if (limits.agcUsed && d > limits.agcDeviationWarning) {
        severity = AGC_WARNING;
        limitText = IDS_WARNING_LIMIT;
    }
    if (text) {
        if (severity == AGC_OK) {
            text->clear();
        } else {
            QString formula;
            AgcDeviationFormula(formula, path, direction);
            *text = Sprintf(u"%s %d %s: |%s|>%s", LoadLangString(IDS_PATH), path + 1,
                            up ? QStringLiteral("up      ") : QStringLiteral("down"), formula,
                            LoadLangString(limitText));
        }
    }
    return severity;
}

int GetFlowClass(double velocity)
{
    const double magnitude = std::fabs(velocity);
    if (!HasValue(velocity) || magnitude < FLOW_CLASS_BOUNDS[0])
        return -1;
    for (int i = 1; i < 12; ++i) {
        // The first bound above the magnitude sets the class, mirrored around standstill: 3 m/s
        // stops at i = 2 and gives 12, while -3 m/s gives 9.
        if (magnitude < FLOW_CLASS_BOUNDS[i])
            return velocity >= 0 ? i + 10 : 11 - i;
    }
    // Reached from 40 m/s upwards, which has no class, just like speeds below 0.2 m/s.
    return -1;
}
