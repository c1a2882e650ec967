/*
 * Fits the correction polynomial by handing its residuals to cminpack's lmdif, and evaluates it
 * for given flows. The solver sees only the set terms, packed without gaps, and Unpack spreads
 * them over the five fixed slots, both for every residual evaluation and for the final result.
 * FitCorrection first turns away input that cannot be fitted, with a status of its own; otherwise
 * the status is what lmdif returns, and FitStatusText puts either kind into words.
 */
#include "core/config/curvecorr/CurveFit.h"

#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/CurvecorrTextIds.h"

#include <cminpack.h>
#include <cmath>

namespace {

// Travels through lmdif as its untyped user pointer. It only borrows the vectors and flags, which
// must outlive the solver call.
struct sFitData
{
    const std::vector<double>* q;
    const std::vector<double>* e;
    const CurveTerms* terms;
};

// The parameters packed in term order over the set terms only.
CurveCoefficients Unpack(const CurveTerms& terms, const double* x)
{
    CurveCoefficients coefficients{};
    int next = 0;
    for (int t = 0; t < TERM_COUNT; ++t) {
        // With only a0 and a2 set, x = {0.5, 2e-6} becomes {0, 0, 0.5, 0, 2e-6}. x must hold one
        // value per set term.
        if (terms[static_cast<std::size_t>(t)])
            coefficients[static_cast<std::size_t>(t)] = x[next++];
    }
    return coefficients;
}

// r_i = E_i + f(Q_i). A non-finite residual stops the solver with MPFIT's status.
int FitResiduals(void* p, int m, int, const double* x, double* fvec, int)
{
    const auto& data = *static_cast<const sFitData*>(p);
    const CurveCoefficients coefficients = Unpack(*data.terms, x);
    for (int i = 0; i < m; ++i) {
        const auto k = static_cast<std::size_t>(i);
        fvec[i] = (*data.e)[k] + CorrectionAt(*data.terms, coefficients, (*data.q)[k]);
        // A negative return makes lmdif stop and hand the same number back. A flow of 0 with a 1/Q
        // term ends here: the start at 0 still passes, as CorrectionAt skips zero coefficients,
        // but the first derivative step makes the coefficient nonzero and the product infinite.
        if (!std::isfinite(fvec[i]))
            return FIT_NON_FINITE;
    }
    return 0;
}

} // namespace

double CorrectionAt(const CurveTerms& terms, const CurveCoefficients& a, double q)
{
    // In the order of ECurveTerm, which indexes the coefficients as well. For a0 = 0.5, a1 = 0.001
    // and Q = 200 the sum is 0.5 + 0.2 = 0.7.
    const double powers[TERM_COUNT] = {1.0 / (q * q), 1.0 / q, 1.0, q, q * q};
    double f = 0;
    for (int t = 0; t < TERM_COUNT; ++t) {
        // A term with no coefficient adds nothing, also where its power is not finite (a
        // failed fit leaves every coefficient 0).
        if (terms[static_cast<std::size_t>(t)] && a[static_cast<std::size_t>(t)] != 0)
            f += a[static_cast<std::size_t>(t)] * powers[t];
    }
    return f;
}

sCurveFitResult FitCorrection(const std::vector<double>& q, const std::vector<double>& e, const CurveTerms& terms)
{
    sCurveFitResult result;
    const int m = static_cast<int>(std::min(q.size(), e.size()));
    int n = 0;
    for (bool set : terms)
        n += set ? 1 : 0;
    // MPFIT checks its input before it starts.
    if (m <= 0) {
        result.status = FIT_NO_POINTS;
        return result;
    }
    if (n <= 0) {
        result.status = FIT_NO_FREE_PARAMETERS;
        return result;
    }
    // Least squares needs at least one point per unknown: three terms fit three points, but not
    // two.
    if (m < n) {
        result.status = FIT_TOO_FEW_POINTS;
        return result;
    }

    // The sizes are lmdif's contract: m values for fvec and wa4, m * n for the Jacobian, n for the
    // rest. x starts at 0.
    std::vector<double> x(static_cast<std::size_t>(n), 0.0), fvec(static_cast<std::size_t>(m)),
        diag(static_cast<std::size_t>(n)), fjac(static_cast<std::size_t>(m * n)), qtf(static_cast<std::size_t>(n)),
        wa1(static_cast<std::size_t>(n)), wa2(static_cast<std::size_t>(n)), wa3(static_cast<std::size_t>(n)),
        wa4(static_cast<std::size_t>(m));
    std::vector<int> ipvt(static_cast<std::size_t>(n));
    sFitData data{&q, &e, &terms};
    int evaluations = 0;
    // lmdif counts evaluations, not iterations: each iteration costs n + 1 of them.
    const int maxEvaluations = FIT_MAX_ITERATIONS * (n + 1);
    constexpr double STEP_FACTOR = 100.0;
    constexpr int SCALE_INTERNALLY = 1;
    // Three terms allow 200 * 4 = 800 evaluations. The 0.0 lets lmdif take its difference step
    // from machine precision, and the 0 after STEP_FACTOR turns off its progress calls, which
    // FitResiduals does not tell apart from real ones.
    const int info = lmdif(FitResiduals, &data, m, n, x.data(), fvec.data(), FIT_TOLERANCE, FIT_TOLERANCE,
                           FIT_TOLERANCE, maxEvaluations, 0.0, diag.data(), SCALE_INTERNALLY, STEP_FACTOR, 0,
                           &evaluations, fjac.data(), m, ipvt.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(),
                           wa4.data());
    result.status = info;
    // Stopped by the callback: x may hold a half-way state, so the coefficients and chi-square
    // stay 0.
    if (info < 0)
        return result;
    result.coefficients = Unpack(terms, x.data());
    // On return fvec holds the residuals at the final x, so they need no new evaluation.
    for (double r : fvec)
        result.chiSquare += r * r;
    return result;
}

QString FitStatusText(int status)
{
    // 1 to 8 are lmdif's own results, and IsUsableFit accepts them all, including 5, where the
    // evaluations ran out. A number without a text of its own is shown as such.
    switch (status) {
    case 0:
    case -23: return LoadLangString(IDS_FIT_INPUT_ERROR);
    case 1: return LoadLangString(IDS_FIT_CONVERGED_CHI);
    case 2: return LoadLangString(IDS_FIT_CONVERGED_PAR);
    case 3: return LoadLangString(IDS_FIT_CONVERGED_BOTH);
    case 4: return LoadLangString(IDS_FIT_CONVERGED_ORTHO);
    case 5: return LoadLangString(IDS_FIT_MAX_ITERATIONS);
    case 6: return LoadLangString(IDS_FIT_FTOL_SMALL);
    case 7: return LoadLangString(IDS_FIT_XTOL_SMALL);
    case 8: return LoadLangString(IDS_FIT_GTOL_SMALL);
    case -16: return LoadLangString(IDS_FIT_NON_FINITE);
    case -17: return LoadLangString(IDS_FIT_NO_FUNCTION);
    case -18: return LoadLangString(IDS_FIT_NO_POINTS);
    case -19: return LoadLangString(IDS_FIT_NO_FREE_PARAMETERS);
    case -20: return LoadLangString(IDS_FIT_MEMORY);
    case -21: return LoadLangString(IDS_FIT_VALUES_CONSTRAINTS);
    case -22: return LoadLangString(IDS_FIT_CONSTRAINTS);
    case -24: return LoadLangString(IDS_FIT_FREEDOM);
    default: return Sprintf(LoadLangString(IDS_FIT_UNKNOWN), status);
    }
}
