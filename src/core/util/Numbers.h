#pragma once
// Numbers under several decimal separators at once, axis rounding, colour texts and the
// check of display formats. The runtime decimal point is the runtime locale's.
#include "core/platform/Colour.h"

#include <QString>
#include <QStringView>

// True when the text (at most its first 199 characters), with either '.' or ',' as the
// decimal separator, scans as a double like "%lf"; leading white space is skipped and
// trailing characters are ignored. value is untouched on failure.
bool ParseDouble(QStringView text, double& value);
// The same scan without the length limit (XML values).
bool ScanDoubleAnySeparator(QStringView text, double& value);

// Under '.' every ',' becomes '.'; otherwise every '.' becomes the runtime decimal point.
void FixDecimalSeparator(QString& text);
// Every runtime decimal point becomes the CSV decimal point the caller gives.
void ToCsvDecimalSeparator(QString& text, QChar csvDecimalPoint);

// An axis limit: the value cut to a step of its reference power of ten divided by
// 10^digits, one step further when rounding away from zero (upward for positive values).
double RoundSignificant(double value, int digits, bool upward);

// "#rrggbb" in lower-case hexadecimal.
QString ColorToHtml(COLORREF colour);
// The number after '#' read as 0xRRGGBB; 0 when the text does not scan.
COLORREF HtmlToColor(QStringView text);

// True when a printf format ends with an unsigned, hexadecimal or octal conversion.
bool IsUnsignedIntFormat(QStringView format);
