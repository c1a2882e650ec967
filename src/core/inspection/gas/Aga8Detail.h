#pragma once
// The AGA 8 detail characterisation: from 21 mole fractions, a temperature and a pressure
// the molar density, the compressibility and the derivatives the speed of sound needs.
// Units: T in K, p in MPa, D in mol/dm³, M in g/mol, R in kJ/(mol·K).
//
// One object holds the state of one calculator: the composition and temperature last used
// with what was computed from them, so that a repeated calculation for the same gas costs
// only the density search. Not for use from two threads at once.
#include "core/inspection/gas/Aga8Tables.h"

#include <array>

// The gas constant as the calculation holds it: 8.31451 J/(mol·K) in single precision.
constexpr float AGA8_GAS_CONSTANT = 8.31451f;
// The same in kJ/(mol·K), the unit of the equation.
constexpr double AGA8_R = static_cast<double>(AGA8_GAS_CONSTANT) / 1000.0;

class CAga8Detail
{
public:
    using Fractions = std::array<double, AGA8_COMPONENTS>;

    // The residual temperature sums of the speed of sound at one density.
    struct sTemperatureSums
    {
        double s2 = 0; // the second temperature derivative term
        double y = 0;  // the mixed temperature and density derivative term
    };

    // Brings the state up to date for the fractions and T (K): the mixture parameters only
    // when a fraction differs from the last call, the second virial coefficient only when
    // the fractions or T differ. Call before the operations below, which all work at this T.
    void UpdateMixture(const Fractions& x, double temperature);

    double PressureAtDensity(double density) const;
    // The density at the pressure: a bracketing search from the ideal gas density, then a
    // root search. False when no root was found (the pressure stopped rising with density,
    // or a step limit ran out); density then holds the last trial as the search left it.
    bool DensityFromPressure(double pressure, double& density) const;
    // ∂(D·Z)/∂D at constant T, dimensionless.
    double PressureDerivative(double density) const;
    sTemperatureSums TemperatureSums(double density) const;

    double Temperature() const { return m_temperature; }
    double MolarMass() const { return m_molarMass; }
    double ReducedDensityFactor() const { return m_k3; } // K³: reduced density = K³·D
    double SecondVirial() const { return m_virial; }     // B in dm³/mol
    double EnergyParameter() const { return m_u; }       // U in K

    // How often the mixture parameters and the virial coefficient were computed.
    int MixtureUpdates() const { return m_mixtureUpdates; }
    int VirialUpdates() const { return m_virialUpdates; }

private:
    void ComputeMixture();
    void ComputeTemperatureTerms();
    // r^b, exp(-r^k) for the reduced density r = K³·D: the powers every sum needs.
    struct sDensityPowers
    {
        std::array<double, 10> r{};   // r^0 .. r^9
        std::array<double, 5> exps{}; // exp(-r^k), k = 1..4; 1 at 0, for the terms without
    };
    sDensityPowers Powers(double density) const;
    bool Bracket(double pressure, double& low, double& lowPressure, double& high, double& highPressure) const;

    Fractions m_x{};
    bool m_haveMixture = false;
    double m_f = 0, m_q = 0, m_g = 0, m_u = 0, m_k3 = 0, m_molarMass = 0;
    std::array<double, AGA8_TERMS> m_bStar{}; // B*_n, n = 1..18
    std::array<double, AGA8_TERMS> m_cStar{}; // C*_n, n = 13..58

    double m_temperature = 0;
    bool m_haveTemperature = false;
    double m_virial = 0;
    std::array<double, AGA8_TERMS> m_tPower{}; // T^(-u_n)
    std::array<double, AGA8_TERMS> m_cT{};     // C*_n·T^(-u_n), n = 13..58

    int m_mixtureUpdates = 0;
    int m_virialUpdates = 0;
};

// x^u_n for the temperature exponent u_n of every term n (a multiple of 0.5) and x > 0: a
// whole power by repeated multiplication (a negative one as the reciprocal of the positive
// one), a half power as the square root of the whole power x^(2u). The powers are taken
// from one table of x^0 .. x^m per call, not multiplied out term by term.
void Aga8TermPowers(double x, std::array<double, AGA8_TERMS>& powers);
