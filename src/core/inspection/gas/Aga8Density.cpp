// The density search: a bracket from the ideal gas density upwards, then a variant of
// Brent's method inside it.
#include "core/inspection/gas/Aga8Detail.h"

#include <cmath>

namespace {

constexpr int BRACKET_STEPS = 200;
constexpr int ROOT_ITERATIONS = 150;
// Above this multiple of the energy parameter U the density cap is raised twentyfold.
constexpr double HIGH_TEMPERATURE_FACTOR = 1.2593;
constexpr double HIGH_TEMPERATURE_CAP = 20.0;
// The start: 0.95/(v + B) while |B| is small against the ideal volume v, else 1.15/v.
constexpr double VIRIAL_START_LIMIT = 0.167;
constexpr double VIRIAL_START = 0.95;
constexpr double IDEAL_START = 1.15;
constexpr double FIRST_STEP_DIVISOR = 20.0;
constexpr double CAPPED_STEP_SHARE = 0.01;
// The root search: minimum step relative to the density, and the convergence limits on
// the pressure residual and on the last step.
constexpr double MIN_STEP = 1e-7;
constexpr double PRESSURE_TOLERANCE = 1e-6;
constexpr double DENSITY_TOLERANCE = 1e-6;
constexpr double MIN_STEP_WIDENING = 1.0000009;

} // namespace

bool CAga8Detail::Bracket(double pressure, double& low, double& lowPressure, double& high, double& highPressure) const
{
    double cap = 1.0 / m_k3;
    if (m_temperature > HIGH_TEMPERATURE_FACTOR * m_u)
        cap *= HIGH_TEMPERATURE_CAP;
    const double idealVolume = AGA8_R * m_temperature / pressure;
    high = VIRIAL_START_LIMIT * idealVolume > std::fabs(m_virial) ? VIRIAL_START / (idealVolume + m_virial)
                                                                    : IDEAL_START / idealVolume;
    double step = high / FIRST_STEP_DIVISOR;
    low = 0;
    lowPressure = 0;
    bool capped = false;
    for (int i = 0; i < BRACKET_STEPS; ++i) {
        if (!capped && high > cap) {
            // Past the density cap the search goes on in even steps.
            capped = true;
            step = CAPPED_STEP_SHARE * (cap - low) + pressure / (AGA8_R * m_temperature) / FIRST_STEP_DIVISOR;
            high = low + step;
            continue;
        }
        highPressure = PressureAtDensity(high);
        if (highPressure > pressure)
            return true;
        // A pressure that no longer rises with density: liquid or two phases, no gas root.
        if (!(highPressure > lowPressure))
            return false;
        low = high;
        lowPressure = highPressure;
        if (!capped)
            step *= 2.0;
        high = low + step;
    }
    return false;
}

bool CAga8Detail::DensityFromPressure(double pressure, double& density) const
{
    double a = 0, fa = 0, b = 0, fb = 0;
    if (!Bracket(pressure, a, fa, b, fb)) {
        density = b;
        return false;
    }
    fa -= pressure;
    fb -= pressure;
    double c = a, fc = fa;
    double d = a - b, e = d;
    for (int i = 0; i < ROOT_ITERATIONS; ++i) {
        // Keep the root between b and c, with b the better estimate.
        if (fb * fc > 0) {
            c = a;
            fc = fa;
            d = e = a - b;
        }
        if (std::fabs(fb) > std::fabs(fc)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = MIN_STEP * std::fabs(b);
        const double half = (c - b) / 2.0;
        if (std::fabs(e) < tolerance || std::fabs(fb) > std::fabs(fa)) {
            d = e = half;
        } else {
            double numerator = 0, denominator = 0;
            if (c == a) {
                numerator = (b - a) * fb;
                denominator = fa - fb;
            } else {
                denominator = -(fa - fb) * (fb - fc) * (fc - fa);
                numerator = fc * b * fa * (fc - fa) + fb * a * fc * (fb - fc) + fa * c * fb * (fa - fb) - denominator * b;
            }
            if (std::fabs(denominator * e) > 2.0 * std::fabs(numerator)) {
                e = d;
                d = numerator / denominator;
            } else {
                d = e = half;
            }
        }
        if (std::fabs(fb) < PRESSURE_TOLERANCE * pressure && std::fabs(d) < DENSITY_TOLERANCE * std::fabs(b)) {
            density = b + d;
            return true;
        }
        if (std::fabs(d) < tolerance)
            d = e = std::copysign(MIN_STEP_WIDENING * tolerance, half);
        if ((b + d - c) * d > 0)
            d = e = half;
        a = b;
        fa = fb;
        b += d;
        fb = PressureAtDensity(b) - pressure;
    }
    density = b;
    return false;
}
