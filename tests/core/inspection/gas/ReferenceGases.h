#pragma once
// The 21-component test mixture of AGA Report No. 8 Part 1 (2017), in mol %, as published
// with NIST's reference code of that report (usnistgov/AGA8, Detail_test.cpp). At 400 K
// and 50 MPa it has D = 12.80792403648801 mol/dm³, Z = 1.173801364147326,
// M = 20.54333051 g/mol and, with the ideal-gas part of ISO 20765-1,
// w = 712.6393684057903 m/s.
#include "core/inspection/gas/GasComposition.h"

inline sGasComposition Aga8Part1TestGas()
{
    sGasComposition gas;
    gas[GAS_C1] = 77.824;
    gas[GAS_N2] = 2.0;
    gas[GAS_CO2] = 6.0;
    gas[GAS_C2] = 8.0;
    gas[GAS_C3] = 3.0;
    gas[GAS_IC4] = 0.15;
    gas[GAS_NC4] = 0.3;
    gas[GAS_IC5] = 0.05;
    gas[GAS_NC5] = 0.165;
    gas[GAS_C6] = 0.215;
    gas[GAS_C7] = 0.088;
    gas[GAS_C8] = 0.024;
    gas[GAS_C9] = 0.015;
    gas[GAS_C10] = 0.009;
    gas[GAS_H2] = 0.4;
    gas[GAS_O2] = 0.5;
    gas[GAS_CO] = 0.2;
    gas[GAS_H2O] = 0.01;
    gas[GAS_H2S] = 0.25;
    gas[GAS_HE] = 0.7;
    gas[GAS_AR] = 0.1;
    return gas;
}
