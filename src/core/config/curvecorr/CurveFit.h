#pragma once
// The correction polynomial of a flow error curve and its least-squares fit:
//   f(Q) = a-2/Q^2 + a-1/Q + a0 + a1*Q + a2*Q^2,
// over the terms whose flags are set. The fit makes f(Q) ~ -E(Q): the polynomial is the
// correction that, added to the meter's error, brings it to zero.
//
// The solver is MINPACK's Levenberg-Marquardt (cminpack's lmdif) run with the defaults of
// the classic MPFIT driver: tolerances 1e-10, 200 iterations, start at 0, and MPFIT's
// input checks and status numbers.
#include <QString>
#include <array>
#include <vector>

// The terms in their fixed order.
enum ECurveTerm { TERM_AM2 = 0, TERM_AM1, TERM_A0, TERM_A1, TERM_A2, TERM_COUNT };

using CurveTerms = std::array<bool, TERM_COUNT>;
using CurveCoefficients = std::array<double, TERM_COUNT>;

// The solver's statuses that its callers meet by name.
constexpr int FIT_INPUT_ERROR = 0;
constexpr int FIT_NON_FINITE = -16;
constexpr int FIT_NO_POINTS = -18;
constexpr int FIT_NO_FREE_PARAMETERS = -19;
constexpr int FIT_TOO_FEW_POINTS = -24;

// MPFIT's defaults.
constexpr double FIT_TOLERANCE = 1e-10;
constexpr int FIT_MAX_ITERATIONS = 200;

// f(Q) over the set terms.
double CorrectionAt(const CurveTerms& terms, const CurveCoefficients& coefficients, double q);

struct sCurveFitResult
{
    CurveCoefficients coefficients{}; // 0 for a term that takes no part
    double chiSquare = 0;             // sum of the squared residuals at the solution
    int status = FIT_INPUT_ERROR;
};

// Fits the set terms to the points (flows q in the calculation unit, errors e in per cent;
// equal lengths). Too few points or no term: the status says so and everything stays 0.
sCurveFitResult FitCorrection(const std::vector<double>& q, const std::vector<double>& e, const CurveTerms& terms);

// The text of a status in the program's language; 1 or more counts as a usable fit.
QString FitStatusText(int status);
inline bool IsUsableFit(int status) { return status >= 1; }
