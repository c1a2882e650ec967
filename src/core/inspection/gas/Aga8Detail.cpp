/*
 * Reduces a gas to a few mixture numbers and coefficients, then evaluates sums over the equation's
 * terms at a given density. UpdateMixture drives two cached stages: the composition gives U, K³,
 * B*_n and C*_n, and the temperature turns these into m_virial and m_cT. The pressure, its
 * derivative and the temperature sums only read that state, so UpdateMixture has to come first.
 * Tables that depend on neither gas nor temperature are built once, on first use, and shared by
 * all objects.
 */
#include "core/inspection/gas/Aga8Detail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t N = AGA8_COMPONENTS;
constexpr int VIRIAL = AGA8_VIRIAL_TERMS;
// Indexes 12 to 17 belong to both the virial part and the density part, which is why the density
// loops start here and still test n < VIRIAL inside.
constexpr int FIRST = AGA8_DENSITY_TERM0 - 1; // 0-based index of n = 13

// What every calculation shares and never changes: the binary parameters of every pair
// and, per pair, the composition-independent factors of the mixing rules and of B*_n.
struct sPairTables
{
    double bStar[N][N][AGA8_VIRIAL_TERMS]; // a_n·(E*ij·√(EiEj))^u_n·(KiKj)^1.5·P_nij
    double uMix[N][N];                     // (U*ij⁵ − 1)·(EiEj)^2.5
    double kMix[N][N];                     // (K*ij⁵ − 1)·(KiKj)^2.5
    double gMix[N][N];                     // (G*ij − 1)·(Gi + Gj)
    double e25[N];                         // Ei^2.5
    double k25[N];                         // Ki^2.5
};

// Where each term's power of U or 1/T stands in the table of whole powers: x^index, its
// reciprocal for a negative exponent, its square root for a half one.
struct sTermExponents
{
    // For a half exponent this is |2u|, not |u|: u = 12.5 is stored as index 25 with root set.
    int index[AGA8_TERMS];
    bool reciprocal[AGA8_TERMS];
    bool root[AGA8_TERMS];
    int highest = 0;
};

// The highest whole power any term needs: x^25 for the half power 12.5.
constexpr int MAX_WHOLE_POWER = 25;

// A term's numbers in the form the density sums use them, converted once instead of in
// every sum: the same values, so the sums come out the same to the last bit.
struct sTermNumbers
{
    double b;            // b_n
    double ck;           // c_n·k_n
    double onePlusK;     // 1 + k_n
    double u;            // u_n
    double uLessOne;     // u_n − 1
    double uTimesULess;  // u_n·(u_n − 1)
    double oneLessU;     // 1 − u_n
    std::size_t rb;      // where r^b_n stands among the density powers
    std::size_t rk;      // where r^k_n and exp(−r^k_n) stand; 0 (r^0 = 1, no exponential) without c_n
};

const std::array<sTermNumbers, AGA8_TERMS>& TermNumbers()
{
    static const std::array<sTermNumbers, AGA8_TERMS> numbers = [] {
        std::array<sTermNumbers, AGA8_TERMS> all{};
        for (int n = 0; n < AGA8_TERMS; ++n) {
            const sAga8TermRow& term = AGA8_TERM_TABLE[n];
            sTermNumbers& t = all[static_cast<std::size_t>(n)];
            t.b = term.b;
            t.ck = term.c * term.k;
            t.onePlusK = 1.0 + term.k;
            t.u = term.u;
            t.uLessOne = term.u - 1.0;
            t.uTimesULess = term.u * (term.u - 1.0);
            t.oneLessU = 1.0 - term.u;
            // Used as an index without a check: b has to stay within 0..9 and k within 0..4, the
            // sizes of the arrays in sDensityPowers.
            t.rb = static_cast<std::size_t>(term.b);
            // With c = 0 the product ck is 0 as well, so b − ck·r^k shrinks to b and the
            // exponential factor to 1. The sums therefore need no branch for terms without an
            // exponential.
            t.rk = static_cast<std::size_t>(term.c ? term.k : 0);
        }
        return all;
    }();
    return numbers;
}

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
    // The loop stops only at the row whose i is AGA8_TABLE_END, so that row has to stay last in
    // the table.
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
                // A flag of 0 leaves its factor out, the same as raising the factor to the power
                // 0.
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
            // A pair whose interaction parameters are 1.0 gets exactly 0 here and in the next two
            // lines, so unlisted pairs add nothing to the mixing sums.
            t.uMix[i][j] = (std::pow(uStar[i][j], 5) - 1.0) * std::pow(a.E * b.E, 2.5);
            t.kMix[i][j] = (std::pow(kStar[i][j], 5) - 1.0) * std::pow(a.K * b.K, 2.5);
            t.gMix[i][j] = (gStar[i][j] - 1.0) * (a.G + b.G);
        }
        t.e25[i] = std::pow(a.E, 2.5);
        t.k25[i] = std::pow(a.K, 2.5);
    }
}

// Built on the first calculation of the program run; read-only afterwards.
const sPairTables& PairTables()
{
    static sPairTables tables;
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together. It fills the table in place, so no large temporary is put on the stack.
    static const bool built = (BuildPairTables(tables), true);
    (void)built;
    return tables;
}

const sTermExponents& TermExponents()
{
    static const sTermExponents exponents = [] {
        sTermExponents e{};
        for (int n = 0; n < AGA8_TERMS; ++n) {
            const sAga8TermRow& term = AGA8_TERM_TABLE[n];
            const int power = static_cast<int>(term.uWhole ? term.u : 2.0 * term.u);
            e.index[n] = std::abs(power);
            e.reciprocal[n] = power < 0;
            e.root[n] = !term.uWhole;
            // The highest index bounds the fill loop in Aga8TermPowers and must not exceed
            // MAX_WHOLE_POWER, or that loop would write past its array.
            e.highest = std::max(e.highest, e.index[n]);
        }
        return e;
    }();
    return exponents;
}

} // namespace

void Aga8TermPowers(double x, std::array<double, AGA8_TERMS>& powers)
{
    const sTermExponents& e = TermExponents();
    std::array<double, MAX_WHOLE_POWER + 1> whole{};
    whole[0] = 1.0;
    for (int k = 1; k <= e.highest; ++k)
        whole[static_cast<std::size_t>(k)] = whole[static_cast<std::size_t>(k) - 1] * x;
    for (int n = 0; n < AGA8_TERMS; ++n) {
        // The reciprocal comes before the root. For x = 4 and u = −0.5 the index is 1: 4 becomes
        // 1/4, and its root 0.5 is 4^−0.5. For u = 1.5 the index is 3: 64, then 8.
        double power = whole[static_cast<std::size_t>(e.index[n])];
        if (e.reciprocal[n])
            power = 1.0 / power;
        if (e.root[n])
            power = std::sqrt(power);
        powers[static_cast<std::size_t>(n)] = power;
    }
}

void CAga8Detail::UpdateMixture(const Fractions& x, double temperature)
{
    bool changed = !m_haveMixture;
    // The comparison is exact, so the smallest difference in one fraction recomputes everything.
    // m_x is stored first because ComputeMixture reads it.
    if (changed || x != m_x) {
        m_x = x;
        m_haveMixture = true;
        changed = true;
        ComputeMixture();
    }
    // A new mixture forces this stage even at the same temperature, because m_virial and m_cT are
    // products of the B*_n and C*_n just replaced.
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
        // F is weighted with the square of the fraction, while Q, G and the mass take the fraction
        // itself.
        f += xi * xi * c.F;
        q += xi * c.Q;
        g += xi * c.G;
        e25 += xi * pairs.e25[i];
        k25 += xi * pairs.k25[i];
        mass += xi * c.M;
        for (int n = 0; n < VIRIAL; ++n)
            bStar[static_cast<std::size_t>(n)] += xi * xi * pairs.bStar[i][i][n];
        // Visiting each pair once is enough because the pair tables are symmetric: BuildPairTables
        // enters every listed pair in both orders.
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
    // The sum is U⁵, hence the power 0.2. For a single component with fraction 1 there are no
    // pairs, e25² is E⁵ and U comes out as E. At least one fraction has to be above 0, since
    // Aga8TermPowers needs U above 0.
    m_u = std::pow(e25 * e25 + 2.0 * uPairs, 0.2);
    const double k = std::pow(k25 * k25 + 2.0 * kPairs, 0.2);
    m_k3 = k * k * k;
    m_molarMass = mass;
    for (int n = 0; n < VIRIAL; ++n)
        m_bStar[static_cast<std::size_t>(n)] = bStar[static_cast<std::size_t>(n)];
    // C*_n needs the finished U, G, Q and F, so it comes after the mixing sums. The S and W flags
    // play no part here; they enter only through B*_n.
    std::array<double, AGA8_TERMS> uPowers;
    Aga8TermPowers(m_u, uPowers);
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sAga8TermRow& term = AGA8_TERM_TABLE[n];
        double c = term.a * uPowers[static_cast<std::size_t>(n)];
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
    // Raising 1/T to u_n gives T^(−u_n), so one power routine serves both U and the temperature. T
    // has to be above 0.
    Aga8TermPowers(1.0 / m_temperature, m_tPower);
    double b = 0;
    for (int n = 0; n < AGA8_TERMS; ++n) {
        const auto at = static_cast<std::size_t>(n);
        if (n < VIRIAL)
            b += m_bStar[at] * m_tPower[at];
        // C*_n is not computed below FIRST, so those places are held at 0; the density sums never
        // read them.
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
    // Set by hand because exp(−r^0) would be 1/e, while terms without an exponential need a factor
    // of 1.
    p.exps[0] = 1.0;
    for (std::size_t k = 1; k < p.exps.size(); ++k)
        p.exps[k] = std::exp(-p.r[k]);
    return p;
}

// Builds the compressibility Z and returns D·R·T·Z. Z is 1 for an ideal gas, plus B·D, minus r
// times the C terms shared with the virial part, plus all density terms. Both the bracketing and
// the root search call this for every trial density, so it relies on the prepared m_cT.
double CAga8Detail::PressureAtDensity(double density) const
{
    const sDensityPowers p = Powers(density);
    const auto& terms = TermNumbers();
    double z = 1.0 + m_virial * density;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sTermNumbers& t = terms[static_cast<std::size_t>(n)];
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL)
            z -= p.r[1] * ct;
        z += ct * (t.b - t.ck * p.r[t.rk]) * p.r[t.rb] * p.exps[t.rk];
    }
    return density * AGA8_R * m_temperature * z;
}

// Differentiates D·Z term by term with the same powers as PressureAtDensity. The parts of Z linear
// in D become quadratic in D·Z, hence the factor 2 on B and on the r correction. A term without an
// exponential and with b = 2 contributes 2·D·r² to D·Z; its bracket is 2 + 2² = 6, matching the
// derivative 6·r².
double CAga8Detail::PressureDerivative(double density) const
{
    const sDensityPowers p = Powers(density);
    const auto& terms = TermNumbers();
    double sum = 1.0 + 2.0 * m_virial * density;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sTermNumbers& t = terms[static_cast<std::size_t>(n)];
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL)
            sum -= 2.0 * p.r[1] * ct;
        const double ckr = t.ck * p.r[t.rk];
        const double bracket = t.b - t.onePlusK * ckr + (t.b - ckr) * (t.b - ckr);
        sum += ct * p.r[t.rb] * bracket * p.exps[t.rk];
    }
    return sum;
}

// Weights each term by what differentiating T^(−u) brings down. y repeats the sum for Z with the
// factor 1 − u, which makes it ∂(T·Z)/∂T at constant density; s2 uses u·(u − 1). A term with u = 2
// thus counts −1 times in y and twice in s2, and one with u = 1 drops out of both.
CAga8Detail::sTemperatureSums CAga8Detail::TemperatureSums(double density) const
{
    const sDensityPowers p = Powers(density);
    const auto& terms = TermNumbers();
    sTemperatureSums sums;
    double s2Virial = 0, yVirial = 0;
    for (int n = 0; n < VIRIAL; ++n) {
        const sTermNumbers& t = terms[static_cast<std::size_t>(n)];
        // The single products are needed again here, as m_virial holds only their unweighted sum.
        const double bt = m_bStar[static_cast<std::size_t>(n)] * m_tPower[static_cast<std::size_t>(n)];
        s2Virial += t.uTimesULess * bt;
        yVirial += t.oneLessU * bt;
    }
    sums.s2 = density * s2Virial;
    sums.y = 1.0 + density * yVirial;
    for (int n = FIRST; n < AGA8_TERMS; ++n) {
        const sTermNumbers& t = terms[static_cast<std::size_t>(n)];
        const double ct = m_cT[static_cast<std::size_t>(n)];
        if (n < VIRIAL) {
            // Multiplied factor by factor on purpose of rounding: taking uTimesULess instead could
            // change the last bit of the result.
            sums.s2 -= p.r[1] * t.u * t.uLessOne * ct;
            sums.y -= p.r[1] * t.oneLessU * ct;
        }
        const double rbExp = p.r[t.rb] * p.exps[t.rk];
        sums.s2 += t.uTimesULess * ct * rbExp;
        sums.y += t.oneLessU * ct * rbExp * (t.b - t.ck * p.r[t.rk]);
    }
    return sums;
}
