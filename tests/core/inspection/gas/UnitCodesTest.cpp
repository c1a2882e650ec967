// Pressure and temperature unit codes: texts and the parsers of a meter's unit texts.
#include "core/inspection/gas/UnitCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitCodes, TextsAndKinds)
{
    struct
    {
        int code;
        const char *text, *base;
        bool gauge, psi;
    } const pressures[] = {
        {PRESSURE_UNIT_BARA, "bara", "bar", false, false}, {PRESSURE_UNIT_PSIA, "psia", "psi", false, true},
        {PRESSURE_UNIT_BARG, "barg", "bar", true, false},  {PRESSURE_UNIT_PSIG, "psig", "psi", true, true},
        {4, "bara", "bar", false, false},                  {-1, "bara", "bar", false, false},
    };
    for (const auto& p : pressures) {
        EXPECT_EQ(GetPressureUnitText(p.code), p.text) << p.code;
        EXPECT_EQ(GetPressureBaseUnitText(p.code), p.base) << p.code;
        EXPECT_EQ(IsGaugePressureUnit(p.code), p.gauge) << p.code;
        EXPECT_EQ(IsPsiPressureUnit(p.code), p.psi) << p.code;
    }
    struct
    {
        int code;
        const char* text;
    } const temperatures[] = {{TEMPERATURE_UNIT_C, "°C"}, {TEMPERATURE_UNIT_F, "°F"}, {TEMPERATURE_UNIT_K, "K"},
                              {TEMPERATURE_UNIT_R, "°R"}, {4, "°C"},                    {-1, "°C"}};
    for (const auto& t : temperatures)
        EXPECT_EQ(GetTemperatureUnitText(t.code), QString::fromUtf8(t.text)) << t.code;
}

TEST(UnitCodes, ParsersOfMeterUnitTexts)
{
    struct
    {
        const char* text;
        int code;
    } const pressures[] = {{"bar", 0}, {"BarG", 0}, {"mbar", 0}, {"psi(a)", 1}, {"PSIG", 1},
                           {"bar/psi", 0}, {"kPa", -1}, {"", -1}};
    for (const auto& p : pressures)
        EXPECT_EQ(ParsePressureUnitText(QString::fromUtf8(p.text)), p.code) << p.text;
    struct
    {
        const char* text;
        int code;
    } const temperatures[] = {{"°C", 0}, {"°F", 1}, {"K", 2}, {"Ra", 3}, {"°R", 3},
                              {"degC", -1}, {"°c", -1}, {" K", -1}, {"", -1}};
    for (const auto& t : temperatures)
        EXPECT_EQ(ParseTemperatureUnitText(QString::fromUtf8(t.text)), t.code) << t.text;
}

} // namespace
