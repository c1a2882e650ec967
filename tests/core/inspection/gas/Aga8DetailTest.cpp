// The AGA 8 detail characterisation: published reference points, the tables, the cache
// and the density search at its edges.
#include "core/inspection/AgaPresets.h"
#include "core/inspection/gas/Aga8Detail.h"
#include "core/inspection/gas/SpeedOfSound.h"
#include "core/util/textids/InspectionTextIds.h"
#include "ReferenceGases.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr double RELATIVE = 2e-6;

CAga8Detail::Fractions Preset(unsigned nameId)
{
    return Aga10BuildComposition(BuiltInPresetComposition(nameId));
}

double Compressibility(double pressure, double density, double temperature)
{
    return pressure / (density * AGA8_R * temperature);
}

TEST(Aga8Detail, MatchesThePublishedReferencePointOfAllComponents)
{
    // The published density and compressibility of the AGA 8 Part 1 test mixture at 400 K
    // and 50 MPa (ReferenceGases.h).
    CAga8Detail aga8;
    aga8.UpdateMixture(Aga10BuildComposition(Aga8Part1TestGas()), 400.0);
    double density = 0;
    ASSERT_TRUE(aga8.DensityFromPressure(50.0, density));
    EXPECT_NEAR(aga8.MolarMass(), 20.54333051, RELATIVE * 20.54333051);
    EXPECT_NEAR(density, 12.80792403648801, RELATIVE * 12.80792403648801);
    EXPECT_NEAR(Compressibility(50.0, density, 400.0), 1.173801364147326, RELATIVE);
}

TEST(Aga8Detail, GulfCoastGasMatchesTheReportsExample)
{
    // AGA Report No. 8 (1994), Table A.3-1: Gulf Coast gas at 65 °F and 750 psia,
    // 2.49294 lbm/ft³ (given to six digits).
    constexpr double KG_M3_PER_LBM_FT3 = 16.01846337;
    const double kelvin = (65.0 + 459.67) / 1.8;
    const double mpa = 750.0 * 0.006894757293168362;
    CAga8Detail aga8;
    aga8.UpdateMixture(Preset(IDS_PRESET_GULF_COAST), kelvin);
    double density = 0;
    ASSERT_TRUE(aga8.DensityFromPressure(mpa, density));
    EXPECT_NEAR(density * aga8.MolarMass() / KG_M3_PER_LBM_FT3, 2.49294, 0.000005);
}

TEST(Aga8Detail, TablesHoldEveryComponentInOrder)
{
    for (int i = 0; i < AGA8_COMPONENTS; ++i)
        EXPECT_EQ(AGA8_COMPONENT_TABLE[i].index, i);
    EXPECT_EQ(AGA8_COMPONENT_TABLE[AGA8_COMPONENTS].index, AGA8_TABLE_END);
    // The published anchors of the tables.
    EXPECT_EQ(AGA8_COMPONENT_TABLE[AGA8_WATER].S, 1.5822);
    EXPECT_EQ(AGA8_COMPONENT_TABLE[AGA8_HYDROGEN].F, 1.0);
    EXPECT_EQ(AGA8_TERM_TABLE[0].a, 0.1538326);
    EXPECT_EQ(AGA8_TERM_TABLE[12].a, 2.29129e-9);
    EXPECT_EQ(AGA8_TERM_TABLE[57].a, 0.002850908);
    for (const sAga8BinaryRow* row = AGA8_BINARY_TABLE; row->i != AGA8_TABLE_END; ++row)
        EXPECT_LT(row->i, row->j) << row->i << "," << row->j;
}

TEST(Aga8Detail, UnlistedPairsActAsOneAndListedPairsCount)
{
    // With K*ij = 1 the size parameter is K = (Σ x·K_i^2.5)^0.4, so K³ = (Σ x·K_i^2.5)^1.2.
    const auto k3OfIdealMix = [](int a, int b) {
        return std::pow(0.5 * std::pow(AGA8_COMPONENT_TABLE[a].K, 2.5) + 0.5 * std::pow(AGA8_COMPONENT_TABLE[b].K, 2.5),
                        1.2);
    };
    const auto k3 = [](int a, int b) {
        CAga8Detail::Fractions x{};
        x[static_cast<std::size_t>(a)] = 0.5;
        x[static_cast<std::size_t>(b)] = 0.5;
        CAga8Detail aga8;
        aga8.UpdateMixture(x, 300.0);
        return aga8.ReducedDensityFactor();
    };
    EXPECT_NEAR(k3(AGA8_HELIUM, AGA8_ARGON), k3OfIdealMix(AGA8_HELIUM, AGA8_ARGON), 1e-15);
    EXPECT_NEAR(k3(AGA8_PROPANE, AGA8_N_BUTANE), k3OfIdealMix(AGA8_PROPANE, AGA8_N_BUTANE), 1e-15);
    // Methane and nitrogen have K*ij = 1.00363.
    EXPECT_GT(std::fabs(k3(AGA8_METHANE, AGA8_NITROGEN) - k3OfIdealMix(AGA8_METHANE, AGA8_NITROGEN)), 1e-4);
}

TEST(Aga8Detail, UpdatesOnlyWhatChanged)
{
    CAga8Detail aga8;
    const CAga8Detail::Fractions gas = Preset(IDS_PRESET_AMARILLO);
    aga8.UpdateMixture(gas, 300.0);
    EXPECT_EQ(aga8.MixtureUpdates(), 1);
    EXPECT_EQ(aga8.VirialUpdates(), 1);
    aga8.UpdateMixture(gas, 300.0);
    EXPECT_EQ(aga8.MixtureUpdates(), 1);
    EXPECT_EQ(aga8.VirialUpdates(), 1);
    const double before = aga8.SecondVirial();
    aga8.UpdateMixture(gas, 310.0);
    EXPECT_EQ(aga8.MixtureUpdates(), 1);
    EXPECT_EQ(aga8.VirialUpdates(), 2);
    EXPECT_NE(aga8.SecondVirial(), before);
    CAga8Detail::Fractions other = gas;
    other[AGA8_METHANE] += 1e-12;
    aga8.UpdateMixture(other, 310.0);
    EXPECT_EQ(aga8.MixtureUpdates(), 2);
    EXPECT_EQ(aga8.VirialUpdates(), 3);
}

TEST(Aga8Detail, FoundDensityReproducesThePressure)
{
    CAga8Detail aga8;
    for (unsigned id : {IDS_PRESET_GULF_COAST, IDS_PRESET_AMARILLO, IDS_PRESET_EKOFISK, IDS_PRESET_HIGH_N2,
                        IDS_PRESET_HIGH_CO2, IDS_PRESET_AIR}) {
        for (const auto& [kelvin, mpa] : {std::pair{250.0, 0.1}, {283.15, 4.1}, {320.0, 10.0}, {400.0, 30.0}}) {
            aga8.UpdateMixture(Preset(id), kelvin);
            double density = 0;
            ASSERT_TRUE(aga8.DensityFromPressure(mpa, density)) << id << " " << kelvin << " K " << mpa << " MPa";
            EXPECT_LT(std::fabs(aga8.PressureAtDensity(density) - mpa), 1e-6 * mpa) << id;
            // The derivative agrees with a difference quotient of D·Z.
            const double h = density * 1e-6;
            const auto dz = [&](double d) { return aga8.PressureAtDensity(d) / (AGA8_R * kelvin); };
            EXPECT_NEAR(aga8.PressureDerivative(density), (dz(density + h) - dz(density - h)) / (2 * h), 1e-6) << id;
        }
    }
}

TEST(Aga8Detail, SearchFailsWhenThePressureStopsRising)
{
    // Pure propane at 250 K and 5 MPa is a liquid: no gas root.
    CAga8Detail::Fractions propane{};
    propane[AGA8_PROPANE] = 1.0;
    CAga8Detail aga8;
    aga8.UpdateMixture(propane, 250.0);
    double density = 0;
    EXPECT_FALSE(aga8.DensityFromPressure(5.0, density));
    EXPECT_GT(density, 0.0);
}

TEST(Aga8Detail, DensitiesBeyondTheCapAreFound)
{
    // Above 1.2593·U the cap is 20/K³ and the search keeps doubling its step; below, the
    // cap is 1/K³ and the search goes on past it in even steps.
    CAga8Detail::Fractions methane{};
    methane[AGA8_METHANE] = 1.0;
    for (const auto& [x, kelvin, hot] : {std::tuple{methane, 300.0, true}, {Preset(IDS_PRESET_AMARILLO), 195.0, false}}) {
        CAga8Detail aga8;
        aga8.UpdateMixture(x, kelvin);
        ASSERT_EQ(kelvin > 1.2593 * aga8.EnergyParameter(), hot);
        const double wanted = 1.5 / aga8.ReducedDensityFactor();
        double density = 0;
        ASSERT_TRUE(aga8.DensityFromPressure(aga8.PressureAtDensity(wanted), density)) << kelvin;
        EXPECT_NEAR(density, wanted, 1e-6 * wanted) << kelvin;
    }
}

TEST(Aga8Detail, TermPowersAreThoseOfEveryTermsExponent)
{
    // Powers of two are exact products; a half power of four is a whole power of two.
    for (const double x : {2.0, 0.5, 4.0}) {
        std::array<double, AGA8_TERMS> powers{};
        Aga8TermPowers(x, powers);
        for (int n = 0; n < AGA8_TERMS; ++n) {
            const double u = AGA8_TERM_TABLE[n].u;
            if (AGA8_TERM_TABLE[n].uWhole || x == 4.0)
                EXPECT_EQ(powers[static_cast<std::size_t>(n)], std::pow(x, u)) << x << "^" << u;
            else
                EXPECT_DOUBLE_EQ(powers[static_cast<std::size_t>(n)], std::pow(x, u)) << x << "^" << u;
        }
    }
}

} // namespace
