#pragma once
// The pressure and temperature units of the inspection, shared by the calculator, the
// wizard pages and the report, with their texts and the parsers of a meter's unit texts.
#include <QString>

enum EPressureUnit : int { PRESSURE_UNIT_BARA, PRESSURE_UNIT_PSIA, PRESSURE_UNIT_BARG, PRESSURE_UNIT_PSIG };
enum ETemperatureUnit : int { TEMPERATURE_UNIT_C, TEMPERATURE_UNIT_F, TEMPERATURE_UNIT_K, TEMPERATURE_UNIT_R };

// Gauge units: the ambient pressure is added. Psi units: converted to bar.
bool IsGaugePressureUnit(int code);
bool IsPsiPressureUnit(int code);
// "bara", "psia", "barg", "psig"; any other code shows "bara".
QString GetPressureUnitText(int code);
// "bar" or "psi".
QString GetPressureBaseUnitText(int code);
// "°C", "°F", "K", "°R"; any other code shows "°C".
QString GetTemperatureUnitText(int code);

// 0 when the text contains "bar", else 1 when it contains "psi" (both in any letter case),
// else -1.
int ParsePressureUnitText(const QString& text);
// 0 "°C", 1 "°F", 2 "K", 3 "Ra" or "°R" (the whole text, exactly), else -1.
int ParseTemperatureUnitText(const QString& text);
