#pragma once
// The ideal-gas heat capacities of the 21 AGA 8 components, in two published forms that
// share one equation (D … J as below, T in K):
//   cp0 = B + C·[(D/T)/sinh(D/T)]² + E·[(F/T)/cosh(F/T)]² + G·[(H/T)/sinh(H/T)]²
//           + I·[(J/T)/cosh(J/T)]²
// AGA Report No. 10 gives cp0 in cal/(mol·K) with the constants A … K; ISO 20765-1 gives
// cp0/R with two integration constants ahead of B … J. Only B … J enter the speed of
// sound; the other constants are kept with them. A term without coefficient carries the
// placeholder 100 as its temperature, so that it stays finite.
#include "core/inspection/gas/Aga8Tables.h"

#include <array>

constexpr int IDEAL_GAS_CONSTANTS = 11;
// Where B stands in a row: after A in the AGA 10 table, after the two integration
// constants in the ISO 20765-1 table.
constexpr int AGA10_B = 1;
constexpr int ISO20765_B = 2;

struct sIdealGasRow
{
    int index; // the AGA 8 component, AGA8_TABLE_END for the row that ends the table
    std::array<double, IDEAL_GAS_CONSTANTS> c;
};

extern const sIdealGasRow AGA10_IDEAL_GAS_TABLE[];
extern const sIdealGasRow ISO20765_IDEAL_GAS_TABLE[];

// cp0 of one component by the table's equation, in the table's unit; firstTerm is where B
// stands in the row.
double IdealGasHeatCapacity(const sIdealGasRow& row, int firstTerm, double temperature);
