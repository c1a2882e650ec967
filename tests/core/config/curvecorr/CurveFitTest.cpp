// The correction polynomial's fit, its figures of merit and the solver's statuses.
#include "core/config/curvecorr/CurveCorrection.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// (Q, E) = (100, -0.5), (500, 0.2), (1000, 0.4) in m3/h, in an order the fit must sort.
CCurveCorrection ThreePoints(CurveTerms terms)
{
    CCurveCorrection curve;
    // The flow of 100 stands second, so a fit that did not sort would fail the check on the first
    // point.
    curve.points = {PointFromM3h(500, 0.2), PointFromM3h(100, -0.5), PointFromM3h(1000, 0.4)};
    curve.terms = terms;
    return curve;
}

// Five decimals in exponent form compare six significant digits whatever the coefficient's size,
// which a fixed absolute tolerance could not do.
QString Coefficient(const CCurveCorrection& curve, int term)
{
    return SprintfC(u"%.5e", curve.coefficients[static_cast<std::size_t>(term)]);
}

TEST(CurveFit, ThreePointsAsWorkedOut)
{
    SelectRuntimeLocale(1);
    // With a0 alone the fit is the negated mean error, -(-0.5 + 0.2 + 0.4) / 3 = -0.0333. The
    // corrected errors -0.5333, 0.1667 and 0.3667 have squares adding up to 0.446667, and weighted
    // they give 0.176667. With three terms for three points the curve meets each point, so both
    // figures are 0.
    struct sCase
    {
        CurveTerms terms;
        const char* coefficients[TERM_COUNT];
        double chiSquare;
        double wme;
        const char* corrected[3];
    } cases[] = {
        {{false, false, true, false, false},
         {"0.00000e+00", "0.00000e+00", "-3.33333e-02", "0.00000e+00", "0.00000e+00"}, 0.446667, 0.176667,
         {"-0.53", " 0.17", " 0.37"}},
        {{false, false, true, true, false},
         {"0.00000e+00", "0.00000e+00", "4.86885e-01", "-9.75410e-04", "0.00000e+00"}, 0.0597541, 0.053115,
         {"-0.11", " 0.20", "-0.09"}},
        {{false, true, true, true, false},
         {"0.00000e+00", "7.50000e+01", "-2.25000e-01", "-2.50000e-04", "0.00000e+00"}, 0, 0,
         {"-0.00", " 0.00", "-0.00"}},
    };
    for (const sCase& c : cases) {
        CCurveCorrection curve = ThreePoints(c.terms);
        // Fit sorts the points and sets coefficients, status, chi-square and the corrected WME, so
        // the checks below depend on this call.
        curve.Fit();
        EXPECT_TRUE(IsUsableFit(curve.status)) << curve.status;
        for (int t = 0; t < TERM_COUNT; ++t)
            EXPECT_EQ(Coefficient(curve, t), c.coefficients[t]) << t;
        EXPECT_NEAR(curve.chiSquare, c.chiSquare, 1e-6);
        EXPECT_NEAR(curve.wme, c.wme, 1e-6);
        ASSERT_EQ(curve.points.front().qm3h, 100); // sorted by the fit
        // The texts as the grid shows them; an exact fit leaves signs of rounding noise.
        for (int i = 0; i < 3; ++i) {
            const double corrected = curve.CorrectedError(curve.points[static_cast<std::size_t>(i)]);
            if (c.chiSquare > 0)
                EXPECT_EQ(Sprintf(u"% .2f", corrected), c.corrected[i]) << i;
            else
                EXPECT_NEAR(corrected, 0, 1e-9) << i;
        }
        // Uncorrected, the weights 0.1, 0.5 and 0.4 give 0.21 whatever the terms.
        EXPECT_NEAR(curve.ComputeWme(false), 0.21, 1e-12);
    }
    CCurveCorrection a0 = ThreePoints({false, false, true, false, false});
    a0.Fit();
    // The two figures are rounded differently: chi-square keeps six decimals here, while the WME
    // of 0.176667 is shown with two.
    EXPECT_EQ(a0.GetReportItem("chi2", 0), "0.446667");
    EXPECT_EQ(a0.GetReportItem("WME", 0), "0.18");
}

TEST(CurveFit, StopsAtItsInputChecksWithEverythingAtZero)
{
    // The cases are no term at all, two points for three terms, and no points. The last also has
    // fewer points than terms, yet it must report the missing points, so that check has to win.
    struct sCase
    {
        int points;
        CurveTerms terms;
        int status;
    } cases[] = {
        {3, {}, FIT_NO_FREE_PARAMETERS},
        {2, {false, true, true, true, false}, FIT_TOO_FEW_POINTS},
        {0, {false, false, true, false, false}, FIT_NO_POINTS},
    };
    for (const sCase& c : cases) {
        CCurveCorrection curve = ThreePoints(c.terms);
        curve.points.resize(static_cast<std::size_t>(c.points));
        // Coefficients other than zero stand in for an earlier fit: a refused fit must clear them,
        // or the old curve would still be applied.
        curve.coefficients = {1, 1, 1, 1, 1};
        curve.Fit();
        EXPECT_EQ(curve.status, c.status);
        EXPECT_FALSE(IsUsableFit(curve.status));
        EXPECT_EQ(curve.coefficients, CurveCoefficients{});
        EXPECT_EQ(curve.chiSquare, 0);
    }
    // A residual that is not a number stops the solver.
    const sCurveFitResult broken = FitCorrection({100, 200}, {NAN, 0.1}, {false, false, true, false, false});
    EXPECT_EQ(broken.status, FIT_NON_FINITE);
    EXPECT_EQ(broken.coefficients, CurveCoefficients{});
}

TEST(CurveFit, AFitThatFailsOnPowersBeyondRangeLeavesTheErrorsAsTheyAre)
{
    SelectRuntimeLocale(1);
    // A power of a flow beyond a double's range stops the solver with every coefficient at
    // 0: what the grid, the chart and the report show is the error itself, never "nan".
    const struct
    {
        // The square of 1e-200 underflows to 0, which makes 1/Q^2 infinite, and the square of
        // 1e200 overflows to infinity.
        const char* name;
        double q;
        CurveTerms terms;
    } cases[] = {
        {"1/Q^2 of a tiny flow", 1e-200, {true, false, true, false, false}},
        {"Q^2 of a huge flow", 1e200, {false, false, true, false, true}},
    };
    for (const auto& c : cases) {
        CCurveCorrection curve;
        // Two points for two terms are just enough to pass the count check, so the failure comes
        // from the powers.
        curve.points = {PointFromM3h(c.q, 0.5), PointFromM3h(2 * c.q, -0.25)};
        curve.terms = c.terms;
        curve.Fit();
        EXPECT_EQ(curve.status, FIT_NON_FINITE) << c.name;
        for (const sMp& point : curve.points) {
            // The comparison is exact on purpose. Zero times infinity is NaN, so a coefficient of
            // 0 must drop its term instead of being multiplied by the power.
            EXPECT_EQ(curve.CorrectedError(point), point.e) << c.name;
            EXPECT_EQ(curve.ModelledError(curve.Flow(point)), 0) << c.name;
        }
        EXPECT_TRUE(std::isfinite(curve.wme)) << c.name;
        EXPECT_EQ(curve.GetReportItem("fk", 0), "0.50") << c.name;
        EXPECT_EQ(curve.GetReportItem("fk", 1), "-0.25") << c.name;
        // With no correction in effect, the reported WME has to match the uncorrected one.
        EXPECT_EQ(curve.GetReportItem("WME", 0), Sprintf(u"%.2f", curve.ComputeWme(false))) << c.name;
    }
}

TEST(CurveFit, OnePointIsCorrectedToItsOwnError)
{
    CCurveCorrection curve;
    curve.points = {PointFromM3h(800, 0.35)};
    curve.terms = {false, false, true, false, false};
    curve.Fit();
    // The correction is added to the error, so the constant that cancels 0.35 is -0.35.
    EXPECT_NEAR(curve.coefficients[TERM_A0], -0.35, 1e-9);
    // The one weight is 0.4 and the only one: the WME is the point's error.
    EXPECT_NEAR(curve.ComputeWme(false), 0.35, 1e-12);
    EXPECT_NEAR(curve.wme, curve.CorrectedError(curve.points[0]), 1e-12);
}

TEST(CurveFit, RecoversAKnownPolynomialInEveryTerm)
{
    // Errors that the correction (a-2 .. a2) below brings exactly to zero.
    const CurveCoefficients known = {2.0e4, -60.0, 0.25, -4.0e-4, 1.5e-7};
    const CurveTerms all = {true, true, true, true, true};
    std::vector<double> q, e;
    // Twelve flows for five terms leave the fit overdetermined, and their spread from 80 to 5000
    // lets both the inverse and the positive powers show.
    for (double flow : {80.0, 150.0, 300.0, 500.0, 800.0, 1200.0, 1600.0, 2000.0, 2500.0, 3000.0, 4000.0, 5000.0}) {
        q.push_back(flow);
        // The error is the negated correction, so adding the correction at the same flow leaves
        // zero.
        e.push_back(-CorrectionAt(all, known, flow));
    }
    const sCurveFitResult fit = FitCorrection(q, e, all);
    ASSERT_TRUE(IsUsableFit(fit.status)) << fit.status;
    // The ratio to the known value is compared because the coefficients range from 2e4 down to
    // 1.5e-7, where one absolute tolerance could not serve them all.
    for (int t = 0; t < TERM_COUNT; ++t)
        EXPECT_NEAR(fit.coefficients[static_cast<std::size_t>(t)] / known[static_cast<std::size_t>(t)], 1.0, 1e-5) << t;
    EXPECT_LT(fit.chiSquare, 1e-12);
}

TEST(CurveFit, FlowsInAcfhOnlyWhereTheMeterTakesThem)
{
    CCurveCorrection curve = ThreePoints({false, false, true, true, false});
    curve.inputAcfh = true;
    EXPECT_FALSE(curve.CalcInAcfh()); // a polynomial for a meter without a calibration unit
    curve.meterHasCalibUnit = true;
    EXPECT_TRUE(curve.CalcInAcfh());
    curve.Fit();
    // The same fit over flows 35.3 times larger: a1 shrinks by that factor.
    EXPECT_NEAR(curve.coefficients[TERM_A1] * M3H_TO_ACFH, -9.75410e-04, 1e-8);
    // Interpolation takes acfh even without a calibration unit, unlike the polynomial above.
    curve.meterHasCalibUnit = false;
    curve.interpolation = true;
    EXPECT_TRUE(curve.CalcInAcfh());
    // Interpolation runs through every point: nothing is left to correct.
    EXPECT_EQ(curve.ComputeWme(true), 0);
    // The coefficients of the fit above are still set, so interpolation has to ignore them for the
    // error to come out as exactly 0.
    EXPECT_EQ(curve.CorrectedError(curve.points[0]), 0);
    EXPECT_EQ(curve.GetReportItem("fk", 0), "0.00");
}

TEST(CurveFit, ReportItemsByNameAndRow)
{
    SelectRuntimeLocale(1);
    CCurveCorrection curve = ThreePoints({false, false, true, false, false});
    curve.Fit();
    const struct
    {
        const char* item;
        int row;
        const char* text;
    } cases[] = {
        {"am0", 0, "-3.33333e-02"}, {"am2", 5, "0.00000e+00"}, {"qm3ph", 1, "500"}, {"qacfh", 0, "3531.47"},
        {"f", 0, "-0.50"},          {"fk", 2, "0.37"},          {"qm3ph", 3, "0"},   {"fk", 3, "0.00"},
        {"Q", 0, "Q ???"},          {"f", -1, "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(curve.GetReportItem(c.item, c.row), c.text) << c.item << " " << c.row;
    // The order of the names is part of the check, not only their presence.
    EXPECT_EQ(GetCurveReportItems(),
              QStringList({"am2", "am1", "am0", "a1", "a2", "chi2", "WME", "qm3ph", "qacfh", "f", "fk"}));
}

TEST(CurveFit, StatusTexts)
{
    // 0 and -23 share one text. The codes 9 and -25 have no text of their own and come back with
    // their number, so an unexpected status can still be identified.
    const struct
    {
        int status;
        const char* text;
    } cases[] = {
        {0, "General input parameter error"}, {-23, "General input parameter error"},
        {1, "Convergence in chi-square value"}, {3, "Both MP_OK_PAR and MP_OK_CHI hold"},
        {5, "Maximum number of iterations reached"}, {8, "gtol is too small; no further improvement"},
        {-16, "User function produced non-finite values"}, {-19, "No free parameters"},
        {-24, "Not enough degrees of freedom"}, {9, "unknown status 9"}, {-25, "unknown status -25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitStatusText(c.status), c.text) << c.status;
}

} // namespace
