#include "core/inspection/gas/Aga8Detail.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t N = AGA8_COMPONENTS;
constexpr int VIRIAL = AGA8_VIRIAL_TERMS;
constexpr int FIRST = AGA8_DENSITY_TERM0 - 1; // 0-based index of n = 13

// What every calculation shares and never changes: the binary parameters of every pair
// and, per pair, the composition-independent factors of the mixing rules and of B*_n.
struct sPairTables
{
    double bStar[N][N][AGA8_VIRIAL_TERMS]; // a_n·(E*ij·√(EiEj))^u_n·(KiKj)^1.5·P_nij
    double uMix[N][N];                     // (U*ij⁵ − 1)·(EiEj)^2.5
    double kMix[N][N];                     // (K*ij⁵ − 1)·(KiKj)^2.5
    double gMix[N][N];                     // (G*ij − 1)·(Gi + Gj)
};

const sAga8ComponentRow& Component(std::size_t i)
{
    return AGA8_COMPONENT_TABLE[i];
}

void BuildPairTables(sPairTables& t)
{
    // The binary matrix: 1.0 everywhere, then each listed pair in both orders.
    double eStar[N][N], uStar[N][N], kStar[N][N], gStar[N][N];
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j)
            eStar[i][j] = uStar[i][j] = kStar[i][j] = gStar[i][j] = 1.0;
    }
    for (const sAga8BinaryRow* row = AGA8_BINARY_TABLE; row->i != AGA8_TABLE_END; ++row) {
        for (const auto& [i, j] : {std::pair{row->i, row->j}, std::pair{row->j, row->i}}) {
            eStar[i][j] = row->E;
            uStar[i][j] = row->U;
            kStar[i][j] = row->K;
            gStar[i][j] = row->G;
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        const sAga8ComponentRow& a = Component(i);
        for (std::size_t j = 0; j < N; ++j) {
            const sAga8ComponentRow& b = Component(j);
            const double energy = eStar[i][j] * std::sqrt(a.E * b.E);
            const double size = std::pow(a.K * b.K, 1.5);
            for (int n = 0; n < VIRIAL; ++n) {
                const sAga8TermRow& term = AGA8_TERM_TABLE[n];
                double product = 1.0;
                if (term.g)
                    product *= gStar[i][j] * (a.G + b.G) / 2.0;
                if (term.q)
                    product *= a.Q * b.Q;
                if (term.f)
                    product *= std::sqrt(a.F * b.F);
                if (term.s)
                    product *= a.S * b.S;
                if (term.w)
                    product *= a.W * b.W;
                t.bStar[i][j][n] = term.a * std::pow(energy, term.u) * size * product;
            }
            t.uMix[i][j] = (std::pow(uStar[i][j], 5) - 1.0) * std::pow(a.E * b.E, 2.5);
            t.kMix[i][j] = (std::pow(kStar[i][j], 5) - 1.0) * std::pow(a.K * b.K, 2.5);
            t.gMix[i][j] = (gStar[i][j] - 1.0) * (a.G + b.G);
        }
    }
}

// Built on the first calculation of the program run; read-only afterwards.
const sPairTables& PairTables()
{
    static sPairTables tables;
    static const bool built = (BuildPairTables(tables), true);
    (void)built;
    return tables;
}

} // namespace

double Aga8IntPower(double x, int n)
{
    double result = 1.0;
    for (int i = std::abs(n); i > 0; --i)
        result *= x;
    return n < 0 ? 1.0 / result : result;
}

double Aga8HalfPower(double x, double u, bool whole)
{
    if (whole)
        return Aga8IntPower(x, static_cast<int>(u));
    return std::sqrt(Aga8IntPower(x, static_cast<int>(2.0 * u)));
}

void CAga8Detail::UpdateMixture(const Fractions& x, double temperature)
{
    bool changed = !m_haveMixture;
    if (changed || x != m_x) {
        m_x = x;
        m_haveMixture = true;
        changed = true;
        ComputeMixture();
    }
    if (changed || !m_haveTemperature || temperature != m_temperature) {
        m_temperature = temperature;
        m_haveTemperature = true;
        ComputeTemperatureTerms();
    }
}

void CAga8Detail::ComputeMixture()
{
    ++m_mixtureUpdates;
    const sPairTables& pairs = PairTables();
    // Components whose fraction is not above 0 take no part in any sum.
    std::array<std::size_t, N> present{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (m_x[i] > 0)
            present[count++] = i;
    }
    double f = 0, q = 0, g = 0, e25 = 0, k25 = 0, uPairs = 0, kPairs = 0, mass = 0;
    std::array<double, AGA8_VIRIAL_TERMS> bStar{};
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t i = present[a];
        const double xi = m_x[i];
        const sAga8ComponentRow& c = Component(i);
        f += xi * xi * c.F;
        q += xi * c.Q;
        g += xi * c.G;
        e25 += xi * std::pow(c.E, 2.5);
        k25 += xi * std::pow(c.K, 2.5);
        mass += xi * c.M;
        for (int n = 0; n < VIRIAL; ++n)
            bStar[static_cast<std::size_t>(n)] += xi * xi * pairs.bStar[i][i][n];
        for (std::size_t b = a + 1; b < count; ++b) {
            const std::size_t j = present[b];
            const double xij = xi * m_x[j];
            g += xij * pairs.gMix[i][j];
            uPairs += xij * pairs.uMix[i][j];
            kPairs += xij * pairs.kMix[i][j];
            // The double sum counts each unordered pair twice.
            for (int n = 0; n < VIRIAL; ++n)
                bStar[static_cast<std::size_t>(n)] += 2.0 * xij * pairs.bStar[i][j][n];
        }
    }
    m_f = f;
    m_q = q;
    m_g = g;
    m_u = std::pow(e25 * e25 + 2.0 * uPairs, 0.2);
    const double k = std::pow(k25 * k25 + 2.0 * kPairs, 0.2);
    m_k3 = k * k * k;
    m_molarMass = mass;
    for (int n = 0; n < VIRIAL; ++n)
        m_bStar[static_cast<std::size_t>(n)] = bStar[static_cast<std::size_t>(n)];
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        double c = term.a * Aga8HalfPower(m_u, term.u, term.uWhole);
        if (term.g)
            c *= m_g;
        if (term.q)
            c *= m_q * m_q;
        if (term.f)
            c *= m_f;
        m_cStar[static_cast<std::size_t>(n)] = c;
    }
}

void CAga8Detail::ComputeTemperatureTerms()
{
    ++m_virialUpdates;
    const double inverse = 1.0 / m_temperature;
    double b = 0;
    for (int n = 0; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        const auto at = static_cast<std::size_t>(n);
        m_tPower[at] = Aga8HalfPower(inverse, term.u, term.uWhole);
        if (n < VIRIAL)
            b += m_bStar[at] * m_tPower[at];
        m_cT[at] = n >= FIRST ? m_cStar[at] * m_tPower[at] : 0.0;
    }
    m_virial = b;
}

CAga8Detail::sDensityPowers CAga8Detail::Powers(double density) const
{
    sDensityPowers p;
    const double r = m_k3 * density;
    p.r[0] = 1.0;
    for (std::size_t i = 1; i < p.r.size(); ++i)
        p.r[i] = p.r[i - 1] * r;
    for (std::size_t k = 1; k < p.exps.size(); ++k)
        p.exps[k] = std::exp(-p.r[k]);
    return p;
}

double CAga8Detail::PressureAtDensity(double density) const
{
    const sDensityPowers p = Powers(density);
    double z = 1.0 + m_virial * density;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL)
            z -= p.r[1] * ct;
        const double rk = p.r[static_cast<std::size_t>(term.k)];
        z += ct * (term.b - term.c * term.k * rk) * p.r[static_cast<std::size_t>(term.b)] * p.Exp(term);
    }
    return density * AGA8_R * m_temperature * z;
}

double CAga8Detail::PressureDerivative(double density) const
{
    const sDensityPowers p = Powers(density);
    double sum = 1.0 + 2.0 * m_virial * density;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL)
            sum -= 2.0 * p.r[1] * ct;
        const double b = term.b;
        const double ckr = term.c * term.k * p.r[static_cast<std::size_t>(term.k)];
        const double bracket = b - (1.0 + term.k) * ckr + (b - ckr) * (b - ckr);
        sum += ct * p.r[static_cast<std::size_t>(term.b)] * bracket * p.Exp(term);
    }
    return sum;
}

CAga8Detail::sTemperatureSums CAga8Detail::TemperatureSums(double density) const
{
    const sDensityPowers p = Powers(density);
    sTemperatureSums sums;
    double s2Virial = 0, yVirial = 0;
    for (int n = 0; n < VIRIAL; ++n) {
        const double u = AGA8_TERM_TABLE[n].u;
        const double bt = m_bStar[static_cast<std::size_t>(n)] * m_tPower[static_cast<std::size_t>(n)];
        s2Virial += u * (u - 1.0) * bt;
        yVirial += (1.0 - u) * bt;
    }
    sums.s2 = density * s2Virial;
    sums.y = 1.0 + density * yVirial;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        const double u = term.u;
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL) {
            sums.s2 -= p.r[1] * u * (u - 1.0) * ct;
            sums.y -= p.r[1] * (1.0 - u) * ct;
        }
        const double rbExp = p.r[static_cast<std::size_t>(term.b)] * p.Exp(term);
        sums.s2 += u * (u - 1.0) * ct * rbExp;
        sums.y += (1.0 - u) * ct * rbExp * (term.b - term.c * term.k * p.r[static_cast<std::size_t>(term.k)]);
    }
    return sums;
}
