/*
 * Formats values and derives ratios and counter differences for the report; a missing result of
 * CounterDifference prints as a dash when given to FormatReportNumber.
 */
#include "core/inspection/report/ReportNumbers.h"

#include "core/meter/values/ValueSlots.h"
#include "core/platform/Format.h"
#include "core/util/Numbers.h"

#include <cmath>

QString FormatReportNumber(QStringView format, double value)
{
    if (!HasValue(value) || !std::isfinite(value))
        return QStringLiteral("-");
    // The sign can only be judged after rounding: -0.004 with two decimals first becomes "-0.00".
    return WithoutSignOfZero(Sprintf(format, value));
}

double Ratio(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

double CounterDifference(const QString& start, const QString& end)
{
    double first = 0, last = 0;
    // The texts carry the runtime decimal point: a German counter reads "1234,56".
    if (!ParseDouble(start, first) || !ParseDouble(end, last) || !HasValue(first) || !HasValue(last))
        return NO_VALUE;
    return last - first;
}
