#pragma once
// The constants of the AGA 8 (1992/1994) detail characterisation: the parameters of its
// 21 components, the binary interaction parameters of the pairs that differ from 1, and
// the 58 terms of the equation. Values as published with AGA Report No. 8; indexes are
// 0-based positions in the component order below.

// Component order of the equation.
enum EAga8Component : int {
    AGA8_METHANE,
    AGA8_NITROGEN,
    AGA8_CARBON_DIOXIDE,
    AGA8_ETHANE,
    AGA8_PROPANE,
    AGA8_WATER,
    AGA8_HYDROGEN_SULFIDE,
    AGA8_HYDROGEN,
    AGA8_CARBON_MONOXIDE,
    AGA8_OXYGEN,
    AGA8_ISOBUTANE,
    AGA8_N_BUTANE,
    AGA8_ISOPENTANE,
    AGA8_N_PENTANE,
    AGA8_N_HEXANE,
    AGA8_N_HEPTANE,
    AGA8_N_OCTANE,
    AGA8_N_NONANE,
    AGA8_N_DECANE,
    AGA8_HELIUM,
    AGA8_ARGON,
    AGA8_COMPONENTS
};

constexpr int AGA8_TERMS = 58;        // terms of the equation, n = 1..58
constexpr int AGA8_VIRIAL_TERMS = 18; // n = 1..18 make up the second virial coefficient
constexpr int AGA8_DENSITY_TERM0 = 13; // n = 13..58 depend on density
constexpr int AGA8_TABLE_END = -1;    // index of the row that ends a table

// Molar mass M (g/mol), energy E (K), size K ((m³/kmol)^(1/3)), orientation G,
// quadrupole Q, high-temperature F, dipole S and association W parameter.
struct sAga8ComponentRow
{
    int index;
    double M, E, K, G, Q, F, S, W;
};

// E*ij, U*ij, K*ij, G*ij of one unordered pair i < j; every pair not listed has 1.0.
struct sAga8BinaryRow
{
    int i, j;
    double E, U, K, G;
};

// One term n: coefficient a, density exponent b, exponential flag c, exponent k of the
// reduced density inside the exponential, temperature exponent u (a multiple of 0.5,
// whole when uWhole is set), and the flags of the mixture parameters G, Q², F, S, W.
struct sAga8TermRow
{
    double a;
    int b, c, k;
    double u;
    bool uWhole;
    int g, q, f, s, w;
};

extern const sAga8ComponentRow AGA8_COMPONENT_TABLE[];
extern const sAga8BinaryRow AGA8_BINARY_TABLE[];
extern const sAga8TermRow AGA8_TERM_TABLE[AGA8_TERMS]; // [n - 1]
