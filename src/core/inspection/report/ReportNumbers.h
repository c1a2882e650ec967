#pragma once
// Numbers of the inspection report: printed, divided and read back from the meter's texts.
#include <QString>
#include <QStringView>

// A number by a printf format of one conversion; "-" for a missing (-1e22) or non-finite
// value, so no "inf" or "nan" reaches the report; no minus on a value that rounds to zero.
QString FormatReportNumber(QStringView format, double value);
// a / b; 0 when b is 0.
double Ratio(double a, double b);
// end - start of two counter readings printed by the meter (either decimal separator);
// missing (-1e22) when either text is not a number.
double CounterDifference(const QString& start, const QString& end);
