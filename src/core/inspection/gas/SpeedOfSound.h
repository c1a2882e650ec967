#pragma once
// The theoretical speed of sound of a natural gas by AGA Report No. 10 on the AGA 8 detail
// characterisation, with the ideal-gas heat capacities of AGA 10 or of ISO 20765-1.
// Inputs are held in single precision, the arithmetic in double precision, and the speed
// of sound leaves in single precision. User-interface thread only: the program shares one
// calculator state.
#include "core/inspection/gas/Aga8Detail.h"

#include <QString>

struct sGasComposition;

// Heat-capacity methods.
constexpr int SOS_METHOD_AGA10 = 0;
constexpr int SOS_METHOD_ISO20765 = 1;

// Why a calculation gave no speed of sound (which is then 0).
enum class ESosResult {
    Ok,
    NoComposition,   // no composition given
    BadComposition,  // a negative, infinite or undefined component
    BadPressure,     // at or below zero absolute after conversion, or undefined
    BadTemperature,  // at or below 0 K after conversion, or undefined
    NoDensity,       // the density search found no gas root (liquid, two phases, limits)
    NoSpeed,         // the squared speed came out negative or undefined
};

// One speed-of-sound calculation with its origin, filled by the caller and completed by
// the calculation; the texts are for the report.
struct sAga10Input
{
    int method = SOS_METHOD_AGA10;
    QString sourceText;
    int source = 1; // 0 typed in, 1 calculated by the program, 2 calculated by the meter
    bool showInput = true;
    const sGasComposition* composition = nullptr; // mol %
    QString pressureText;
    double pressure = 0;
    double ambientPressure = 0; // same unit, added for gauge units
    int pressureUnit = 0;       // pressure unit code
    QString temperatureText;
    double temperature = 0;
    int temperatureUnit = 0; // temperature unit code
    QString speedUnitText;   // the meter's velocity unit in the catalogue's first language
    double speedOfSound = 0; // m/s, or ft/s when the speed unit text is "ft/s"
    ESosResult result = ESosResult::Ok;
};

// Converts the inputs, calculates and writes speedOfSound and result, with the program's
// calculator state or with the given one.
ESosResult CalcAga10SpeedOfSound(sAga10Input& input);
ESosResult CalcAga10SpeedOfSound(CAga8Detail& calculator, sAga10Input& input);

// Only method 1 takes the heat capacities of ISO 20765-1; any other value is AGA 10, as
// its name says.
bool IsIso20765Method(int method);
// "ISO20765" for method 1, "AGA10" for any other.
QString GetSosMethodName(int method);

// The input conversions, each rounded to single precision: a temperature to °C, a
// pressure to bar absolute (unknown unit codes leave the value as it is).
float TemperatureToCelsius(double temperature, int unitCode);
float PressureToBarAbsolute(double pressure, double ambientPressure, int unitCode);
// The 21 AGA 8 mole fractions of a composition in mol % (single-precision inputs);
// a composition without any positive sum is pure methane.
CAga8Detail::Fractions Aga10BuildComposition(const sGasComposition& gas);
// The speed of sound in m/s at a temperature in °C and a pressure in bar absolute.
ESosResult Aga10Calculate(CAga8Detail& calculator, int method, const CAga8Detail::Fractions& x,
                          double celsius, double bar, float& speed);
