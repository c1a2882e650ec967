// The speed of sound: a published reference value, the unit conversions, the composition
// rules, both heat-capacity tables and the inputs that give no result.
#include "core/inspection/AgaPresets.h"
#include "core/inspection/gas/GasComposition.h"
#include "core/inspection/gas/IdealGasTables.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/inspection/gas/UnitCodes.h"
#include "core/util/textids/InspectionTextIds.h"
#include "ReferenceGases.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr double SPEED_TOLERANCE = 0.001; // m/s
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double NO_VALUE = -1e22;

sGasComposition Amarillo()
{
    return BuiltInPresetComposition(IDS_PRESET_AMARILLO);
}

struct sCase
{
    double pressure = 40.0, ambient = 1.013;
    int pressureUnit = PRESSURE_UNIT_BARA;
    double temperature = 10.0;
    int temperatureUnit = TEMPERATURE_UNIT_C;
    int method = SOS_METHOD_AGA10;
    QString speedUnit = QStringLiteral("m/s");
};

sAga10Input Calculate(const sGasComposition* gas, const sCase& c = {})
{
    sAga10Input input;
    input.composition = gas;
    input.pressure = c.pressure;
    input.ambientPressure = c.ambient;
    input.pressureUnit = c.pressureUnit;
    input.temperature = c.temperature;
    input.temperatureUnit = c.temperatureUnit;
    input.method = c.method;
    input.speedUnitText = c.speedUnit;
    CAga8Detail calculator;
    CalcAga10SpeedOfSound(calculator, input);
    return input;
}

double Speed(const sGasComposition& gas, const sCase& c = {})
{
    return Calculate(&gas, c).speedOfSound;
}

TEST(SpeedOfSound, Iso20765MatchesThePublishedReferencePoint)
{
    // The published speed of sound of the AGA 8 Part 1 test mixture (ReferenceGases.h),
    // whose ideal-gas part is that of ISO 20765-1.
    const sGasComposition gas = Aga8Part1TestGas();
    const sAga10Input input = Calculate(&gas, {.pressure = 500.0, .temperature = 400.0,
                                               .temperatureUnit = TEMPERATURE_UNIT_K, .method = SOS_METHOD_ISO20765});
    EXPECT_EQ(input.result, ESosResult::Ok);
    EXPECT_NEAR(input.speedOfSound, 712.6393684057903, SPEED_TOLERANCE);
}

TEST(SpeedOfSound, Aga10MatchesAPublishedSpeedTableToTheLastDigit)
{
    // J. Clancy (CEESI), "Calculating the Speed of Sound in Natural Gas - AGA Report No. 10
    // to AGA Report No. 8", Table 2: speeds of sound in ft/s by AGA Report No. 10 for the
    // Gulf Coast gas (the example gas of AGA Report No. 8, our preset), gauge pressures in
    // psig, here over one standard atmosphere. The figures are rounded to 0.1 ft/s; ours lie
    // within 0.06 ft/s of every one (the rounding and the table's own spread), while a
    // figure of the heat-capacity table wrong in its leading digits moves them by tenths.
    const sGasComposition gas = BuiltInPresetComposition(IDS_PRESET_GULF_COAST);
    const double fahrenheit[] = {30, 31, 35, 40, 60, 70, 90, 100, 120};
    const struct { double psig; double speed[9]; } rows[] = {
        {200, {1351.1, 1352.6, 1358.5, 1365.9, 1394.4, 1408.3, 1435.1, 1448.1, 1473.4}},
        {210, {1350.0, 1351.5, 1357.5, 1364.9, 1393.6, 1407.5, 1434.4, 1447.5, 1472.9}},
        {500, {1321.6, 1323.4, 1330.4, 1339.1, 1372.4, 1388.4, 1418.9, 1433.6, 1461.9}},
    };
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < std::size(fahrenheit); ++i) {
            const sCase c{.pressure = row.psig, .ambient = 14.696, .pressureUnit = PRESSURE_UNIT_PSIG,
                          .temperature = fahrenheit[i], .temperatureUnit = TEMPERATURE_UNIT_F,
                          .speedUnit = QStringLiteral("ft/s")};
            EXPECT_NEAR(Speed(gas, c), row.speed[i], 0.06) << row.psig << " psig, " << fahrenheit[i] << " °F";
        }
    }
}

TEST(SpeedOfSound, MethodsDifferOnlyInTheIdealGasHeatCapacity)
{
    const sGasComposition gas = Aga8Part1TestGas();
    const sCase iso{.pressure = 500.0, .temperature = 400.0, .temperatureUnit = TEMPERATURE_UNIT_K,
                    .method = SOS_METHOD_ISO20765};
    sCase aga10 = iso;
    aga10.method = SOS_METHOD_AGA10;
    const double isoSpeed = Speed(gas, iso), aga10Speed = Speed(gas, aga10);
    EXPECT_NE(isoSpeed, aga10Speed);
    EXPECT_NEAR(isoSpeed, aga10Speed, 0.05);
}

TEST(SpeedOfSound, TheMethodNamedIsTheMethodCalculated)
{
    // Only 1 is ISO 20765; every other value is AGA 10, in the name as in the calculation.
    const sGasComposition gas = Aga8Part1TestGas();
    const sCase base{.pressure = 500.0, .temperature = 400.0, .temperatureUnit = TEMPERATURE_UNIT_K};
    sCase iso = base;
    iso.method = SOS_METHOD_ISO20765;
    const double isoSpeed = Speed(gas, iso), aga10Speed = Speed(gas, base);
    const struct { int method; const char* name; double speed; } cases[] = {
        {-1, "AGA10", aga10Speed}, {0, "AGA10", aga10Speed}, {1, "ISO20765", isoSpeed}, {2, "AGA10", aga10Speed}};
    for (const auto& c : cases) {
        sCase method = base;
        method.method = c.method;
        EXPECT_EQ(GetSosMethodName(c.method), c.name) << c.method;
        EXPECT_EQ(Speed(gas, method), c.speed) << c.method;
    }
}

TEST(SpeedOfSound, AResultIsTheSameWhateverWasCalculatedBefore)
{
    // The calculation keeps what it worked out for a temperature and a method (in this
    // thread): the same cases in the opposite order give the same speeds, bit for bit.
    const sGasComposition gases[] = {Amarillo(), Aga8Part1TestGas()};
    std::vector<sCase> cases;
    for (const double celsius : {-10.0, 10.0, 60.0})
        for (const int method : {SOS_METHOD_AGA10, SOS_METHOD_ISO20765})
            cases.push_back({.temperature = celsius, .method = method});
    std::vector<double> forward, backward(cases.size() * 2);
    for (const sCase& c : cases)
        for (const sGasComposition& gas : gases)
            forward.push_back(Speed(gas, c));
    for (std::size_t i = cases.size(); i-- > 0;)
        for (std::size_t g = 2; g-- > 0;)
            backward[2 * i + g] = Speed(gases[g], cases[i]);
    EXPECT_EQ(forward, backward);
}

TEST(SpeedOfSound, HeatCapacityTablesAgreeComponentByComponent)
{
    // Two independent published fits of the same ideal-gas heat capacities agree within
    // 0.3 % from 300 to 400 K (they part at lower temperatures): a figure copied wrong
    // into either table shows as a larger gap.
    for (int i = 0; i < AGA8_COMPONENTS; ++i) {
        ASSERT_EQ(AGA10_IDEAL_GAS_TABLE[i].index, i);
        ASSERT_EQ(ISO20765_IDEAL_GAS_TABLE[i].index, i);
        for (double kelvin : {300.0, 350.0, 400.0}) {
            const double aga10 =
                IdealGasHeatCapacity(AGA10_IDEAL_GAS_TABLE[i], AGA10_B, kelvin) * 4.184 / (AGA8_R * 1000.0);
            const double iso = IdealGasHeatCapacity(ISO20765_IDEAL_GAS_TABLE[i], ISO20765_B, kelvin);
            EXPECT_NEAR(aga10, iso, 0.004 * iso) << "component " << i << " at " << kelvin << " K";
        }
    }
    EXPECT_EQ(AGA10_IDEAL_GAS_TABLE[AGA8_COMPONENTS].index, AGA8_TABLE_END);
    EXPECT_EQ(ISO20765_IDEAL_GAS_TABLE[AGA8_COMPONENTS].index, AGA8_TABLE_END);
}

TEST(SpeedOfSound, UnitConversions)
{
    struct
    {
        double value;
        int code;
        float celsius;
    } const temperatures[] = {
        {10.0, TEMPERATURE_UNIT_C, 10.0f},  {50.0, TEMPERATURE_UNIT_F, 10.0f},  {283.15, TEMPERATURE_UNIT_K, 10.0f},
        {509.67, TEMPERATURE_UNIT_R, 10.0f}, {-40.0, TEMPERATURE_UNIT_F, -40.0f}, {10.0, 9, 10.0f},
    };
    for (const auto& t : temperatures)
        EXPECT_FLOAT_EQ(TemperatureToCelsius(t.value, t.code), t.celsius) << t.value << " code " << t.code;
    struct
    {
        double value, ambient;
        int code;
        float bar;
    } const pressures[] = {
        {40.0, 1.013, PRESSURE_UNIT_BARA, 40.0f},
        {40.0, 1.013, PRESSURE_UNIT_BARG, 41.013f},
        {40.0, 14.7, PRESSURE_UNIT_PSIA, static_cast<float>(40.0 * 0.06894757293168362)},
        {40.0, 14.7, PRESSURE_UNIT_PSIG, static_cast<float>(54.7 * 0.06894757293168362)},
        {40.0, 1.013, -1, 40.0f},
    };
    for (const auto& p : pressures)
        EXPECT_EQ(PressureToBarAbsolute(p.value, p.ambient, p.code), p.bar) << p.value << " code " << p.code;

    const sGasComposition gas = Amarillo();
    EXPECT_EQ(Speed(gas, {.pressure = 40.0, .ambient = 1.013, .pressureUnit = PRESSURE_UNIT_BARG}),
              Speed(gas, {.pressure = 41.013}));
    const double celsius = Speed(gas);
    EXPECT_NEAR(Speed(gas, {.temperature = 50.0, .temperatureUnit = TEMPERATURE_UNIT_F}), celsius, SPEED_TOLERANCE);
    EXPECT_NEAR(Speed(gas, {.temperature = 283.15, .temperatureUnit = TEMPERATURE_UNIT_K}), celsius, SPEED_TOLERANCE);
    EXPECT_NEAR(Speed(gas, {.temperature = 509.67, .temperatureUnit = TEMPERATURE_UNIT_R}), celsius, SPEED_TOLERANCE);
}

TEST(SpeedOfSound, FeetPerSecondOnlyForTheExactText)
{
    const sGasComposition gas = Amarillo();
    const double metres = Speed(gas);
    EXPECT_DOUBLE_EQ(Speed(gas, {.speedUnit = QStringLiteral("ft/s")}), metres / 0.3048);
    for (const char* other : {"FT/S", "ft/s ", "", "m/s"})
        EXPECT_EQ(Speed(gas, {.speedUnit = QString::fromUtf8(other)}), metres) << other;
}

TEST(SpeedOfSound, CompositionRules)
{
    sGasComposition methane;
    methane[GAS_C1] = 100.0;
    // Nothing to normalise is pure methane, whatever the C6+ value says.
    sGasComposition empty;
    EXPECT_EQ(Speed(empty), Speed(methane));
    empty[GAS_C6PLUS] = 5.0;
    EXPECT_EQ(Speed(empty), Speed(methane));
    // Fractions are normalised: the same gas at twice the values.
    sGasComposition doubled;
    doubled[GAS_C1] = 200.0;
    EXPECT_EQ(Speed(doubled), Speed(methane));
    // Neo-pentane is calculated as n-pentane.
    sGasComposition neo, normal;
    neo[GAS_C1] = normal[GAS_C1] = 95.0;
    neo[GAS_NEOC5] = normal[GAS_NC5] = 5.0;
    EXPECT_EQ(Speed(neo), Speed(normal));
    // C6+ alone has no effect.
    sGasComposition plus = Amarillo();
    plus[GAS_C6PLUS] = 3.0;
    EXPECT_EQ(Speed(plus), Speed(Amarillo()));
}

TEST(SpeedOfSound, NonPhysicalInputsGiveNoResult)
{
    const sGasComposition gas = Amarillo();
    sGasComposition negative = gas, undefined = gas, infinite = gas;
    negative[GAS_C2] = -1.0;
    undefined[GAS_N2] = NAN_VALUE;
    infinite[GAS_CO2] = 1e300;
    struct
    {
        const char* what;
        const sGasComposition* gas;
        sCase input;
        ESosResult result;
    } const cases[] = {
        {"no composition", nullptr, {}, ESosResult::NoComposition},
        {"negative component", &negative, {}, ESosResult::BadComposition},
        {"undefined component", &undefined, {}, ESosResult::BadComposition},
        {"component beyond single precision", &infinite, {}, ESosResult::BadComposition},
        {"zero absolute", &gas, {.pressure = 0.0}, ESosResult::BadPressure},
        {"negative absolute", &gas, {.pressure = -5.0}, ESosResult::BadPressure},
        {"gauge below the ambient", &gas, {.pressure = -2.0, .pressureUnit = PRESSURE_UNIT_BARG}, ESosResult::BadPressure},
        {"missing pressure", &gas, {.pressure = NO_VALUE}, ESosResult::BadPressure},
        {"undefined pressure", &gas, {.pressure = NAN_VALUE}, ESosResult::BadPressure},
        {"undefined ambient", &gas, {.ambient = NAN_VALUE, .pressureUnit = PRESSURE_UNIT_PSIG}, ESosResult::BadPressure},
        {"absolute zero", &gas, {.temperature = -273.15}, ESosResult::BadTemperature},
        {"zero kelvin", &gas, {.temperature = 0.0, .temperatureUnit = TEMPERATURE_UNIT_K}, ESosResult::BadTemperature},
        {"below absolute zero", &gas, {.temperature = -500.0, .temperatureUnit = TEMPERATURE_UNIT_F},
         ESosResult::BadTemperature},
        {"missing temperature", &gas, {.temperature = NO_VALUE}, ESosResult::BadTemperature},
        {"undefined temperature", &gas, {.temperature = NAN_VALUE}, ESosResult::BadTemperature},
    };
    for (const auto& c : cases) {
        const sAga10Input input = Calculate(c.gas, c.input);
        EXPECT_EQ(input.result, c.result) << c.what;
        EXPECT_EQ(input.speedOfSound, 0.0) << c.what;
    }
}

TEST(SpeedOfSound, ExtremeInputsGiveASpeedOrNone)
{
    // Far outside the range of the equation: either a finite positive speed or no result.
    const sGasComposition gas = Amarillo();
    for (double bar : {1e-30, 1e-6, 1e3, 1e6, 1e30, 3e38}) {
        for (double celsius : {-273.0, -200.0, 1e3, 1e6, 1e30}) {
            const sAga10Input input = Calculate(&gas, {.pressure = bar, .temperature = celsius});
            const bool none = input.result != ESosResult::Ok;
            EXPECT_TRUE(none ? input.speedOfSound == 0 : std::isfinite(input.speedOfSound) && input.speedOfSound > 0)
                << bar << " bar " << celsius << " °C: " << input.speedOfSound;
        }
    }
}

TEST(SpeedOfSound, DensitySearchWithoutGasRootIsReported)
{
    // Pure propane at -23.15 °C and 50 bar is a liquid.
    sGasComposition propane;
    propane[GAS_C3] = 100.0;
    const sAga10Input input = Calculate(&propane, {.pressure = 50.0, .temperature = -23.15});
    EXPECT_EQ(input.result, ESosResult::NoDensity);
    EXPECT_EQ(input.speedOfSound, 0.0);
}

TEST(SpeedOfSound, ProgramCalculatorKeepsItsState)
{
    const sGasComposition gas = Amarillo();
    sAga10Input input;
    input.composition = &gas;
    input.pressure = 40.0;
    input.temperature = 10.0;
    EXPECT_EQ(CalcAga10SpeedOfSound(input), ESosResult::Ok);
    const double first = input.speedOfSound;
    EXPECT_EQ(CalcAga10SpeedOfSound(input), ESosResult::Ok);
    EXPECT_EQ(input.speedOfSound, first);
    EXPECT_EQ(first, Speed(gas));
}

} // namespace
