/*
 * Fits the correction to the calibration points and derives the corrected errors, the weighted
 * mean error and the report texts from the result. Fit sorts the points and stores the
 * coefficients, which CorrectedError, ComputeWme and GetReportItem then read. The method and units
 * decide which flow enters each computation, so coefficients hold only for the settings they were
 * fitted under.
 */
#include "core/config/curvecorr/CurveCorrection.h"

#include "core/platform/Format.h"

namespace {

const QString COEFFICIENT_ITEMS[TERM_COUNT] = {QStringLiteral("am2"), QStringLiteral("am1"), QStringLiteral("am0"),
                                               QStringLiteral("a1"), QStringLiteral("a2")};

// A report's number; one that rounds to zero has no minus, as in the window.
QString Number(QStringView format, double value)
{
    return WithoutSignOfZero(Sprintf(format, value));
}

} // namespace

void CCurveCorrection::ResetFit()
{
    coefficients = {};
    chiSquare = 0;
    wme = 0;
    // This status is 0, below the 1 from which IsUsableFit accepts a fit.
    status = FIT_INPUT_ERROR;
    curveShown = false;
    fitInput = {};
}

sCurveFitInput CCurveCorrection::InputOf(const QStringList& cells, const CurveTerms& boxes) const
{
    // Interpolation runs through the points: the term boxes take no part in it.
    return {cells, interpolation ? CurveTerms{} : boxes, interpolation, inputAcfh, CalcInAcfh()};
}

void CCurveCorrection::Fit()
{
    // Fit itself sets neither curveShown nor fitInput; until both are set, IsFitOf does not
    // recognise the new result.
    SortByFlow(points);
    std::vector<double> q, e;
    q.reserve(points.size());
    e.reserve(points.size());
    for (const sMp& point : points) {
        q.push_back(Flow(point));
        e.push_back(point.e);
    }
    const sCurveFitResult result = FitCorrection(q, e, terms);
    coefficients = result.coefficients;
    chiSquare = result.chiSquare;
    status = result.status;
    // Must follow the assignment of the coefficients, which the corrected errors are computed
    // from. After a fit that left them all 0, this is the mean of the raw errors.
    wme = ComputeWme(true);
}

double CCurveCorrection::CorrectedError(const sMp& point) const
{
    return interpolation ? 0.0 : point.e + Correction(Flow(point));
}

double CCurveCorrection::ComputeWme(bool apply)
{
    if (points.empty() || interpolation)
        return 0;
    SortByFlow(points);
    // The sort puts the largest flow last; it divides the other flows below, hence the test for 0.
    const double qMax = Flow(points.back());
    if (qMax == 0)
        return 0;
    double weighted = 0, weights = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Flows 100, 500 and 1000 weigh 0.1, 0.5 and 0.4. With errors 1, 0.5 and 0.2 the sum is
        // 0.1 + 0.25 + 0.08 = 0.43, divided by weights of 1.0. Only the last point gets the fixed
        // weight: another one with the same flow weighs 1.0.
        const double w = i + 1 == points.size() ? LAST_POINT_WEIGHT : Flow(points[i]) / qMax;
        const double v = apply ? CorrectedError(points[i]) : points[i].e;
        weighted += w * v;
        weights += w;
    }
    return weights == 0 ? 0 : weighted / weights;
}

QString CCurveCorrection::GetReportItem(const QString& item, int row) const
{
    if (row < 0)
        return QStringLiteral("???");
    // Coefficients, chi-square and WME belong to the whole curve and ignore the row, apart from
    // the refusal of a negative one above.
    for (int t = 0; t < TERM_COUNT; ++t) {
        if (item == COEFFICIENT_ITEMS[t])
            return Number(u"%.5e", coefficients[static_cast<std::size_t>(t)]);
    }
    if (item == u"chi2")
        return Number(u"%g", chiSquare);
    if (item == u"WME")
        return Number(u"%.2f", wme);
    // A row after the last point reads as a point of zeros, so a longer report table shows 0
    // there.
    const bool inside = row < static_cast<int>(points.size());
    const sMp point = inside ? points[static_cast<std::size_t>(row)] : sMp();
    if (item == u"qm3ph")
        return Number(u"%g", point.qm3h);
    if (item == u"qacfh")
        return Number(u"%g", point.qacfh);
    if (item == u"f")
        return Number(u"%.2f", point.e);
    // The default point must not go through CorrectedError: at flow 0 the polynomial would give a0
    // or, with 1/Q terms, a non-finite number.
    if (item == u"fk")
        return Number(u"%.2f", inside ? CorrectedError(point) : 0.0);
    return Sprintf(u"%s ???", item);
}

QStringList GetCurveReportItems()
{
    QStringList items(std::begin(COEFFICIENT_ITEMS), std::end(COEFFICIENT_ITEMS));
    items << QStringLiteral("chi2") << QStringLiteral("WME") << QStringLiteral("qm3ph") << QStringLiteral("qacfh")
          << QStringLiteral("f") << QStringLiteral("fk");
    return items;
}
