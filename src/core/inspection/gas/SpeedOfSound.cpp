/*
 * Turns a gas composition, a pressure and a temperature in user units into a speed of sound. The
 * inputs are checked and converted first, then the composition becomes mole fractions, the
 * calculator finds the density, and its derivatives combine with the ideal-gas heat capacities
 * into the squared speed. A failed step ends the calculation with its own result code and a speed
 * of 0. Two states outlive a call: the program's calculator and a per-thread cache of heat
 * capacities.
 */
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/IdealGasTables.h"
#include "core/inspection/gas/UnitCodes.h"

#include <array>
#include <cmath>

// Aga10BuildComposition walks the fractions and GAS_AGA8_ORDER with one index, so the two counts
// must agree.
static_assert(AGA8_COMPONENTS == GAS_AGA8_COMPONENTS);

namespace {

constexpr double CELSIUS_ZERO = 273.15;      // K
constexpr double RANKINE_ZERO = 459.67;      // °R at 0 °F
constexpr double FAHRENHEIT_ZERO = 32.0;     // °F at 0 °C
constexpr double FAHRENHEIT_PER_KELVIN = 1.8;
constexpr double BAR_PER_PSI = 0.06894757293168362;
constexpr double BAR_PER_MPA = 10.0;
constexpr double FRACTION_PER_PERCENT = 0.01;
constexpr double JOULE_PER_CALORIE = 4.184;
constexpr double JOULE_PER_KILOJOULE = 1000.0;
// 1000 for kJ to J times 1000 for g to kg.
constexpr double SPEED_SCALE = 1e6; // R in kJ/(mol·K) over M in g/mol to m²/s²
constexpr double METRES_PER_FOOT = 12 * 0.0254;
const QString FEET_PER_SECOND = QStringLiteral("ft/s");

// Built at the first call and then shared by every calculation that brings no calculator of its
// own, so such calculations must not overlap.
CAga8Detail& ProgramCalculator()
{
    static CAga8Detail calculator;
    return calculator;
}

// The components' cp0 from one table at one temperature, each worked out when first asked
// for: a gas recalculated at the same temperature, or another gas at it, takes them from
// here instead of from four hyperbolic functions per component. The values depend on the
// table and the temperature alone.
class CComponentHeatCapacities
{
public:
    double At(const sIdealGasRow* table, int firstTerm, double kelvin, std::size_t component)
    {
        // The temperature is compared exactly, so the smallest change empties the cache. firstTerm
        // is not compared, so a table must come with the same firstTerm each time.
        if (table != m_table || kelvin != m_kelvin) {
            m_table = table;
            m_kelvin = kelvin;
            // Clearing the flags is enough: a value in m_cp is read only after its flag is set
            // again.
            m_known = {};
        }
        if (!m_known[component]) {
            // The row is picked by position, not by its index field, so the table rows must stand
            // in the order of the fractions.
            m_cp[component] = IdealGasHeatCapacity(table[component], firstTerm, kelvin);
            m_known[component] = true;
        }
        return m_cp[component];
    }

private:
    const sIdealGasRow* m_table = nullptr;
    double m_kelvin = 0;
    std::array<bool, AGA8_COMPONENTS> m_known{};
    std::array<double, AGA8_COMPONENTS> m_cp{};
};

// cp0/R of the mixture.
double IdealHeatCapacityRatio(int method, const CAga8Detail::Fractions& x, double kelvin)
{
    thread_local CComponentHeatCapacities capacities;
    const bool aga10 = !IsIso20765Method(method);
    const sIdealGasRow* table = aga10 ? AGA10_IDEAL_GAS_TABLE : ISO20765_IDEAL_GAS_TABLE;
    const int firstTerm = aga10 ? AGA10_B : ISO20765_B;
    // The sum is cp0/R with the ISO table but cal/(mol·K) with the AGA 10 one: there 8 cal/(mol·K)
    // is 33.472 J/(mol·K), about 4.03 times R.
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] > 0)
            sum += x[i] * capacities.At(table, firstTerm, kelvin, i);
    }
    // The AGA 10 table gives cal/(mol·K).
    return aga10 ? sum * JOULE_PER_CALORIE / (AGA8_R * JOULE_PER_KILOJOULE) : sum;
}

bool HasBadComponent(const sGasComposition& gas)
{
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        if (!sGasComposition::IsUsed(i))
            continue;
        // Tested in the single precision the calculation uses, so a value too large for a float
        // becomes infinite and is refused too.
        const float value = static_cast<float>(gas[i]);
        if (!std::isfinite(value) || value < 0)
            return true;
    }
    return false;
}

double Celsius(double temperature, int unitCode)
{
    switch (unitCode) {
    case TEMPERATURE_UNIT_F:
        temperature = (temperature - FAHRENHEIT_ZERO) / FAHRENHEIT_PER_KELVIN;
        break;
    case TEMPERATURE_UNIT_K:
        temperature -= CELSIUS_ZERO;
        break;
    case TEMPERATURE_UNIT_R:
        // 671.67 °R less 459.67 is 212 °F, less 32 is 180, and over 1.8 gives 100 °C.
        temperature = (temperature - RANKINE_ZERO - FAHRENHEIT_ZERO) / FAHRENHEIT_PER_KELVIN;
        break;
    default:
        break;
    }
    return temperature;
}

double BarAbsolute(double pressure, double ambientPressure, int unitCode)
{
    // The ambient pressure is in the input's unit, so it must be added before the conversion: 100
    // psig at 14.7 psi ambient is 114.7 psi, about 7.908 bar.
    if (IsGaugePressureUnit(unitCode))
        pressure += ambientPressure;
    if (IsPsiPressureUnit(unitCode))
        pressure *= BAR_PER_PSI;
    return pressure;
}

} // namespace

bool IsIso20765Method(int method)
{
    return method == SOS_METHOD_ISO20765;
}

QString GetSosMethodName(int method)
{
    return IsIso20765Method(method) ? QStringLiteral("ISO20765") : QStringLiteral("AGA10");
}

float TemperatureToCelsius(double temperature, int unitCode)
{
    return static_cast<float>(Celsius(temperature, unitCode));
}

float PressureToBarAbsolute(double pressure, double ambientPressure, int unitCode)
{
    return static_cast<float>(BarAbsolute(pressure, ambientPressure, unitCode));
}

CAga8Detail::Fractions Aga10BuildComposition(const sGasComposition& gas)
{
    CAga8Detail::Fractions x{};
    double sum = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const EGasComponent component = GAS_AGA8_ORDER[k];
        float value = static_cast<float>(gas[component]);
        if (component == GAS_NC5)
            value += static_cast<float>(gas[GAS_NEOC5]);
        x[k] = value * FRACTION_PER_PERCENT;
        sum += x[k];
    }
    // Dividing by the sum makes the fractions add up to 1 whatever the entered total: 49 mol % in
    // a composition of 98 ends as 0.5.
    if (sum > 0) {
        for (double& fraction : x)
            fraction /= sum;
    } else {
        x = {};
        x[AGA8_METHANE] = 1.0;
    }
    return x;
}

ESosResult Aga10Calculate(CAga8Detail& calculator, int method, const CAga8Detail::Fractions& x, double celsius,
                          double bar, float& speed)
{
    speed = 0;
    const double kelvin = celsius + CELSIUS_ZERO;
    const double mpa = bar / BAR_PER_MPA;
    // Must come first: the calls below pass at most a pressure or a density and rely on the
    // mixture and temperature set here.
    calculator.UpdateMixture(x, kelvin);
    double density = 0;
    if (!calculator.DensityFromPressure(mpa, density))
        return ESosResult::NoDensity;
    const double z = mpa / (density * AGA8_R * kelvin);
    const double molarMass = calculator.MolarMass();
    const double rMass = AGA8_R * JOULE_PER_KILOJOULE / molarMass; // kJ/(kg·K)
    const CAga8Detail::sTemperatureSums sums = calculator.TemperatureSums(density);
    // The ideal-gas cv is cp0 less R, hence the 1; s2 brings in the real-gas part.
    const double cv = rMass * (IdealHeatCapacityRatio(method, x, kelvin) - 1.0 - sums.s2);
    const double dPdD = calculator.PressureDerivative(density);
    const double cp = cv + rMass * sums.y * sums.y / dPdD;
    // The division by z is undone in the next line, so the squared speed is cp/cv · dPdD · R·T/M,
    // with dPdD relative to R·T.
    const double kappa = cp * dPdD / (cv * z);
    const double squared = kappa * z * AGA8_R * SPEED_SCALE * kelvin / molarMass;
    // Written as a negation so that an undefined value fails as well; an infinite one passes and
    // is caught after the root.
    if (!(squared >= 0))
        return ESosResult::NoSpeed;
    speed = static_cast<float>(std::sqrt(squared));
    if (!std::isfinite(speed)) {
        speed = 0;
        return ESosResult::NoSpeed;
    }
    return ESosResult::Ok;
}

ESosResult CalcAga10SpeedOfSound(sAga10Input& input)
{
    return CalcAga10SpeedOfSound(ProgramCalculator(), input);
}

ESosResult CalcAga10SpeedOfSound(CAga8Detail& calculator, sAga10Input& input)
{
    input.speedOfSound = 0;
    // Stores the result in the input and returns it, so both agree at each exit.
    auto finish = [&input](ESosResult result) { return input.result = result; };
    if (!input.composition)
        return finish(ESosResult::NoComposition);
    if (HasBadComponent(*input.composition))
        return finish(ESosResult::BadComposition);
    // Judged before the rounding, which would lift absolute zero a few micro-kelvin.
    const float celsius = TemperatureToCelsius(input.temperature, input.temperatureUnit);
    if (!std::isfinite(celsius) || !(Celsius(input.temperature, input.temperatureUnit) + CELSIUS_ZERO > 0)
        || !(celsius + CELSIUS_ZERO > 0))
        return finish(ESosResult::BadTemperature);
    const float bar = PressureToBarAbsolute(input.pressure, input.ambientPressure, input.pressureUnit);
    // Only the absolute pressure counts: -0.5 barg at 1.013 bar ambient is 0.513 bar and passes.
    if (!std::isfinite(bar) || !(bar > 0))
        return finish(ESosResult::BadPressure);
    float speed = 0;
    const ESosResult result =
        Aga10Calculate(calculator, input.method, Aga10BuildComposition(*input.composition), celsius, bar, speed);
    input.speedOfSound = speed;
    // A failed calculation stays at 0 here; 400 m/s becomes about 1312.3 ft/s.
    if (input.speedUnitText == FEET_PER_SECOND)
        input.speedOfSound /= METRES_PER_FOOT;
    return finish(result);
}
