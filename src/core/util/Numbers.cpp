/*
 * Reads and rewrites numbers as text, rounds axis limits, and converts colours to and from HTML
 * notation. The two double readers share one scan that accepts either separator, and ParseDouble
 * merely shortens its input first. The separator functions change the caller's string in place and
 * replace every match, so they suit text without digit grouping.
 */
#include "core/util/Numbers.h"

#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/Regex.h"
#include "core/util/Scan.h"

#include <cmath>

namespace {

constexpr qsizetype kParseDoubleMaxChars = 199;

void ReplaceAll(QString& text, QChar from, QChar to)
{
    if (from != to)
        text.replace(from, to);
}

} // namespace

bool ScanDoubleAnySeparator(QStringView text, double& value)
{
    // Both separators go to '.', which the "C" scan reads; the same as bringing them to
    // the runtime decimal point and scanning under the runtime locale.
    QString copy = text.toString();
    // Grouping is not understood: "1,234.5" becomes "1.234.5" and scans as 1.234, the rest being
    // ignored.
    copy.replace(u',', u'.');
    return CScanner(copy).Double(value);
}

bool ParseDouble(QStringView text, double& value)
{
    return ScanDoubleAnySeparator(text.left(kParseDoubleMaxChars), value);
}

void FixDecimalSeparator(QString& text)
{
    const QChar point = RuntimeLocale().decimalPoint;
    if (point == u'.')
        text.replace(u',', u'.');
    else
        text.replace(u'.', point);
}

void ToCsvDecimalSeparator(QString& text, QChar csvDecimalPoint)
{
    ReplaceAll(text, RuntimeLocale().decimalPoint, csvDecimalPoint);
}

double RoundSignificant(double value, int digits, bool upward)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const bool negative = value < 0;
    double magnitude = std::fabs(value);
    double power;
    // From 1 up the power ends above the magnitude (234 gives 1000); below 1 it ends at or below
    // it (0.05 gives about 0.01).
    if (magnitude < 1) {
        power = 1;
        while (power > magnitude)
            power /= 10;
    } else if (magnitude < 10) {
        power = 10;
    } else {
        power = 10;
        while (magnitude >= power)
            power *= 10;
    }
    double step = power;
    for (int i = 0; i < digits; ++i)
        step /= 10;
    // Extreme values or many digits can drive the step to zero or infinity, with which fmod gives
    // no usable result.
    if (!(step > 0) || !std::isfinite(step))
        return value;
    magnitude -= std::fmod(magnitude, step);
    // 234 with 2 digits has step 10 and is cut to 230; upward gives 240. For -234 upward means
    // towards zero, so it stays at -230. A value already on a step still moves when rounding away
    // from zero.
    if (upward != negative)
        magnitude += step;
    return negative ? -magnitude : magnitude;
}

QString ColorToHtml(COLORREF colour)
{
    return SprintfC(u"#%2.2x%2.2x%2.2x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF HtmlToColor(QStringView text)
{
    CScanner scan(text);
    unsigned rgb = 0;
    // "#ff8000" gives red 255, green 128 and blue 0. A failed scan returns the same 0 as black.
    if (!scan.Literal(u'#') || !scan.Hex(rgb))
        return 0;
    return RGB(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

bool IsUnsignedIntFormat(QStringView format)
{
    // The conversion must end the format: "%04lX" matches, while "%u V" does not because of the
    // text after it.
    return RegexFullMatch(u".*%[ \\-\\+0#]?\\d*(\\.\\d*)?(l|h|I((32)|(64))?)?[uxXo]", format, true);
}
