/*
 * Formats values in the manner of printf, from typed arguments and independent of the process's C
 * locale. SprintfWith walks the format, parses each conversion, takes the arguments in order and
 * has Convert write them as a whole number, a real number or text. CNumberFormat parses a format
 * once and writes simple ones straight into UTF-8; what it cannot treat as simple goes through
 * SprintfWith, so both ways have to agree on the result. CheckDataFormat uses the same parser to
 * tell what kind of value a format takes.
 */
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

long long CFmtArg::asInt() const
{
    switch (m_kind) {
    case Kind::Int: return m_int;
    case Kind::UInt: return static_cast<long long>(m_uint);
    // Cuts off the fraction towards zero: -2.7 becomes -2.
    case Kind::Double: return static_cast<long long>(m_double);
    // Text that is not a whole number gives 0.
    case Kind::Text: return m_text.toLongLong();
    }
    return 0;
}

unsigned long long CFmtArg::asUInt() const
{
    switch (m_kind) {
    case Kind::Int: return static_cast<unsigned long long>(m_int);
    case Kind::UInt: return m_uint;
    // Goes through the signed type because converting a negative double directly to an unsigned
    // one is undefined; -1.0 becomes the highest unsigned value.
    case Kind::Double: return static_cast<unsigned long long>(static_cast<long long>(m_double));
    case Kind::Text: return m_text.toULongLong();
    }
    return 0;
}

double CFmtArg::asDouble() const
{
    switch (m_kind) {
    case Kind::Int: return static_cast<double>(m_int);
    case Kind::UInt: return static_cast<double>(m_uint);
    case Kind::Double: return m_double;
    case Kind::Text: return m_text.toDouble();
    }
    return 0.0;
}

QString CFmtArg::asText() const
{
    switch (m_kind) {
    case Kind::Int: return QString::number(m_int);
    case Kind::UInt: return QString::number(m_uint);
    // Six significant digits, as "%g" writes them.
    case Kind::Double: return QString::number(m_double, 'g', 6);
    case Kind::Text: return m_text;
    }
    return {};
}

namespace {

// The largest width or precision a conversion may ask for.
constexpr int MAX_FIELD = 4096;
constexpr size_t SMALL_NUMBER_CHARS = 64;

struct sConversion
{
    std::string flags;
    // -1 stands for a width or precision that was not given, which differs from a given 0: "%.0f"
    // writes no decimals, "%f" writes six.
    int width = -1;
    int precision = -1;
    bool starWidth = false;
    bool starPrecision = false;
    QChar conversion;
    qsizetype end = 0; // index after the conversion character
    // Stays false when the format ends too early or a width or precision exceeds MAX_FIELD; end is
    // then still 0.
    bool ok = false;
};

bool IsLengthChar(QChar c)
{
    return c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' || c == u't' || c == u'w';
}

// Parses the conversion that starts at format[pos] == '%'.
sConversion ParseConversion(QStringView format, qsizetype pos)
{
    sConversion conv;
    qsizetype i = pos + 1;
    const qsizetype n = format.size();
    // Flags may come in any order and may repeat; which of them wins is settled when the number is
    // assembled.
    while (i < n && QStringView(u"-+ #0").contains(format[i]))
        conv.flags += static_cast<char>(format[i++].unicode());
    if (i < n && format[i] == u'*') {
        conv.starWidth = true;
        ++i;
    } else {
        // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
        // wrong value; hence the limit to ASCII.
        while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
            conv.width = (conv.width < 0 ? 0 : conv.width) * 10 + (format[i++].unicode() - '0');
            // Tested after each digit, so the number cannot overflow: it reaches at most 4096 * 10
            // + 9 before the parse gives up.
            if (conv.width > MAX_FIELD)
                return conv;
        }
    }
    if (i < n && format[i] == u'.') {
        ++i;
        // A point without digits means precision 0, as in "%.f".
        conv.precision = 0;
        if (i < n && format[i] == u'*') {
            conv.starPrecision = true;
            ++i;
        } else {
            while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
                conv.precision = conv.precision * 10 + (format[i++].unicode() - '0');
                if (conv.precision > MAX_FIELD)
                    return conv;
            }
        }
    }
    // Length modifiers carry no meaning here: the argument's own type decides.
    while (i < n && IsLengthChar(format[i]))
        ++i;
    // The longer forms come before the bare 'I'; otherwise the '6' of "%I64d" would be taken as
    // the conversion.
    if (i + 2 < n && format[i] == u'I' && format[i + 1] == u'6' && format[i + 2] == u'4')
        i += 3;
    else if (i + 2 < n && format[i] == u'I' && format[i + 1] == u'3' && format[i + 2] == u'2')
        i += 3;
    else if (i < n && format[i] == u'I')
        ++i;
    if (i >= n)
        return conv;
    conv.conversion = format[i];
    conv.end = i + 1;
    conv.ok = true;
    return conv;
}

// 'a' to 'f' as 'A' to 'F', for "%X".
char UpperHexDigit(char c)
{
    return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool HasFlag(const sConversion& conv, char flag)
{
    return conv.flags.find(flag) != std::string::npos;
}

// Sign, prefix ("0x") and digits brought to the width as printf does: blanks before, blanks
// after with '-', or zeros between prefix and digits where zeros may pad.
QString Assemble(const sConversion& conv, std::string_view sign, std::string_view prefix, std::string_view body,
                 bool zerosMayPad)
{
    const std::size_t shown = sign.size() + prefix.size() + body.size();
    // Compared before subtracting, since the unsigned difference would wrap. "%#06x" with 255 has
    // the prefix "0x" and the body "ff", so 2 zeros are filled in: "0x00ff".
    const std::size_t fill = conv.width > 0 && static_cast<std::size_t>(conv.width) > shown
                                 ? static_cast<std::size_t>(conv.width) - shown
                                 : 0;
    std::string out;
    out.reserve(shown + fill);
    const bool left = HasFlag(conv, '-');
    // '-' overrides '0', as zeros after the number would change its value.
    const bool zeros = !left && zerosMayPad && HasFlag(conv, '0');
    if (!left && !zeros)
        out.append(fill, ' ');
    out.append(sign);
    out.append(prefix);
    if (zeros)
        out.append(fill, '0');
    out.append(body);
    if (left)
        out.append(fill, ' ');
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::string_view SignOf(const sConversion& conv, bool negative)
{
    // '+' wins over the blank when both flags are given.
    return negative ? "-" : HasFlag(conv, '+') ? "+" : HasFlag(conv, ' ') ? " " : "";
}

// A whole number as printf writes it in the "C" locale (d i u o x X), written here rather
// than by printf, which follows the process's C locale (Qt sets it from the desktop).
QString FormatWhole(const sConversion& conv, char conversion, unsigned long long magnitude, bool negative)
{
    const int base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
    // The longest case is a 64-bit number in octal, with 22 digits.
    char digits[SMALL_NUMBER_CHARS];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, magnitude, base);
    std::string body(digits, r.ptr);
    if (conversion == 'X')
        std::transform(body.begin(), body.end(), body.begin(), UpperHexDigit);
    // As in C, a zero with precision 0 has no digits at all.
    if (conv.precision == 0 && magnitude == 0)
        body.clear();
    // For whole numbers the precision is the least number of digits: "%.5d" writes 42 as "00042".
    if (conv.precision > 0 && body.size() < static_cast<std::size_t>(conv.precision))
        body.insert(0, static_cast<std::size_t>(conv.precision) - body.size(), '0');
    std::string_view prefix;
    if (HasFlag(conv, '#')) {
        // In octal the mark is a leading zero, added only where none stands yet: "%#o" writes 8 as
        // "010", and "%#.0o" still writes 0 as "0".
        if (conversion == 'o' && (body.empty() || body.front() != '0'))
            body.insert(0, 1, '0');
        else if (magnitude != 0 && conversion == 'x')
            prefix = "0x";
        else if (magnitude != 0 && conversion == 'X')
            prefix = "0X";
    }
    const bool isSigned = conversion == 'd' || conversion == 'i';
    // A given precision switches off padding with zeros: "%08.3d" writes 5 as five blanks and
    // "005".
    return Assemble(conv, isSigned ? SignOf(conv, negative) : "", prefix, body, conv.precision < 0);
}

QString FormatSigned(const sConversion& conv, long long value)
{
    const bool negative = value < 0;
    const auto bits = static_cast<unsigned long long>(value);
    // Negated as an unsigned number, because the lowest long long has no positive counterpart.
    return FormatWhole(conv, 'd', negative ? 0ULL - bits : bits, negative);
}

// The decimal exponent of a finite, non-zero magnitude rounded to `digits` significant digits.
int DecimalExponent(double magnitude, int digits)
{
    char text[SMALL_NUMBER_CHARS];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, digits - 1);
    // Read from the rounded text rather than computed, so that a carry counts: 9.96 at two digits
    // is "1.0e+01" and gives 1, not 0.
    const char* e = std::find(text, r.ptr, 'e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    return exponent;
}

// A floating-point number as printf writes it in the "C" locale (f F e E g G), '.' as its
// decimal point; see FormatWhole for why not printf.
QString FormatReal(const sConversion& conv, char conversion, double value)
{
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
    // signbit also sees the minus of -0.0, which a comparison with 0 would miss. A small negative
    // value keeps its sign when it rounds to zero; WithoutSignOfZero can remove it.
    const std::string_view sign = SignOf(conv, std::signbit(value));
    if (!std::isfinite(value)) {
        const std::string_view text = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Infinity and NaN are padded with blanks even when the '0' flag is given.
        return Assemble(conv, sign, "", text, false);
    }
    const double magnitude = std::fabs(value);
    const char lower = static_cast<char>(conversion | 0x20);
    const bool alternate = HasFlag(conv, '#');
    int precision = conv.precision < 0 ? 6 : conv.precision;
    std::chars_format form = lower == 'f' ? std::chars_format::fixed
                             : lower == 'e' ? std::chars_format::scientific
                                            : std::chars_format::general;
    if (lower == 'g') {
        // Precision counts significant digits here, and 0 is taken as 1.
        precision = std::max(precision, 1);
        if (alternate) {
            // "%#g" keeps its trailing zeros: the fixed or scientific form it chooses, whole.
            const int exponent = magnitude == 0 ? 0 : DecimalExponent(magnitude, precision);
            // The rule of "%g": fixed form for exponents from -4 up to below the precision.
            // "%#.3g" with 1.5 has exponent 0, so it is written with 3 - 1 - 0 = 2 decimals as
            // "1.50".
            if (exponent < precision && exponent >= -4) {
                form = std::chars_format::fixed;
                precision = precision - 1 - exponent;
            } else {
                form = std::chars_format::scientific;
                precision = precision - 1;
            }
        }
    }
    // The widest: 309 digits before the point, the point, MAX_FIELD after it.
    char text[MAX_FIELD + 320];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, magnitude, form, precision);
    std::string body(text, r.ptr);
    // '#' demands a point even without decimals, placed before an exponent: "%#.0e" writes 5 as
    // "5.e+00". Without an 'e' the point goes to the end.
    if (alternate && body.find('.') == std::string::npos)
        body.insert(std::min(body.find('e'), body.size()), 1, '.');
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return Assemble(conv, sign, "", body, true);
}

QString Pad(QString text, const sConversion& conv)
{
    if (conv.width > text.size()) {
        const QString fill(conv.width - text.size(), QLatin1Char(' '));
        text = conv.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

// A missing argument arrives as null and counts as 0 or as empty text. Text given to a number
// conversion is written as it stands, padded to the width, with its precision ignored.
QString Convert(const sConversion& conv, const CFmtArg* arg, QChar decimalPoint)
{
    const char c = static_cast<char>(conv.conversion.unicode());
    switch (c) {
    case 'd':
    case 'i':
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        return FormatSigned(conv, arg ? arg->asInt() : 0LL);
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        return FormatWhole(conv, c, arg ? arg->asUInt() : 0ULL, false);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        QString text = FormatReal(conv, c, arg ? arg->asDouble() : 0.0);
        // The number is written with '.', and its single point is replaced afterwards; the length,
        // and with it the padding, stays the same.
        if (decimalPoint != u'.') {
            const qsizetype dot = text.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                text[dot] = decimalPoint;
        }
        return text;
    }
    // Text gives its first character, a number the UTF-16 unit of that value; 0, negative numbers
    // and those above 65535 give nothing but the padding.
    case 'c': {
        QString text;
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            text = arg->asText().left(1);
        else if (arg && arg->asInt() > 0 && arg->asInt() <= 0xFFFF)
            text = QChar(static_cast<char16_t>(arg->asInt()));
        return Pad(text, conv);
    }
    case 's':
    case 'S': {
        QString text = arg ? arg->asText() : QString();
        // For text the precision is the greatest length, cut before the width is applied.
        if (conv.precision >= 0 && text.size() > conv.precision)
            text.truncate(conv.precision);
        return Pad(text, conv);
    }
    case 'p':
        // Upper-case hexadecimal digits without a prefix, unless '#' asks for one.
        return FormatWhole(conv, 'X', arg ? arg->asUInt() : 0ULL, false);
    default:
        // A null string tells SprintfWith that the conversion is unknown.
        return {};
    }
}

// Where the next conversion's '%' stands from `from` on ("%%" is text); -1 when none.
qsizetype NextConversion(QStringView format, qsizetype from)
{
    for (qsizetype i = from; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            // Steps over the second '%' too, so that it is not taken for the start of a
            // conversion.
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

} // namespace

QString SprintfWith(QChar decimalPoint, QStringView format, std::initializer_list<CFmtArg> args)
{
    QString out;
    out.reserve(format.size() + 16);
    const CFmtArg* next = args.begin();
    // Hands out the arguments in order, and null once they are used up, so a format with too many
    // conversions does not read past the list.
    auto take = [&]() -> const CFmtArg* { return next != args.end() ? next++ : nullptr; };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format[i];
        if (ch != u'%') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        sConversion conv = ParseConversion(format, i);
        if (!conv.ok) {
            // An unfinished conversion at the end is copied as it stands.
            out += format.mid(i);
            break;
        }
        // No argument is taken here, so the next conversion gets the one that is due.
        if (conv.conversion == u'n') {
            // "%n" writes through a pointer in C; here it writes nothing.
            i = conv.end;
            continue;
        }
        // Star arguments come before the value, the width first and then the precision, as in C.
        // The order of these blocks keeps that.
        if (conv.starWidth) {
            const CFmtArg* w = take();
            conv.width = w ? static_cast<int>(std::min<long long>(w->asInt(), MAX_FIELD)) : -1;
            // A negative width means left alignment: -8 becomes the flag '-' and width 8.
            if (conv.width < 0) {
                conv.flags += '-';
                conv.width = -conv.width;
            }
        }
        if (conv.starPrecision) {
            const CFmtArg* p = take();
            // A negative precision counts as none given, so all of them become -1.
            conv.precision = p ? static_cast<int>(std::clamp<long long>(p->asInt(), -1, MAX_FIELD)) : -1;
        }
        const QString converted = Convert(conv, take(), decimalPoint);
        // An unknown conversion is copied unchanged, though it has used up an argument. The list
        // of known ones is needed because an empty text for "%s" may be null as well, and that has
        // to write nothing.
        if (converted.isNull() && !QStringView(u"diuxXofFeEgGcsSp").contains(conv.conversion))
            out += format.mid(i, conv.end - i);
        else
            out += converted;
        i = conv.end;
    }
    return out;
}

QString SprintfArgs(QStringView format, std::initializer_list<CFmtArg> args)
{
    // Uses the decimal point of the runtime locale; callers who need a fixed one use SprintfWith.
    return SprintfWith(RuntimeLocale().decimalPoint, format, args);
}

QString WithoutSignOfZero(QString number)
{
    const qsizetype minus = number.indexOf(QLatin1Char('-'));
    // A digit from 1 to 9 means that the shown number is not zero, so its minus stays. "-0.00"
    // becomes "0.00", while "-0.01" is left alone.
    if (minus < 0 || std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        return number;
    // Within a padded width the minus becomes a space, so that columns stay aligned.
    if (minus > 0)
        number[minus] = QLatin1Char(' ');
    else
        number.remove(0, 1);
    return number;
}

EFormatKind CheckDataFormat(QStringView format)
{
    EFormatKind kind = EFormatKind::Invalid;
    int conversions = 0;
    for (qsizetype i = NextConversion(format, 0); i >= 0; i = NextConversion(format, i)) {
        const sConversion conv = ParseConversion(format, i);
        // A star would need an argument of its own, but a data format gets a single value.
        if (!conv.ok || conv.starWidth || conv.starPrecision)
            return EFormatKind::Invalid;
        switch (static_cast<char>(conv.conversion.unicode())) {
        case 'd': case 'i': kind = EFormatKind::Integer; break;
        case 'u': case 'x': case 'X': case 'o': kind = EFormatKind::Unsigned; break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': kind = EFormatKind::Double; break;
        case 's': case 'S': kind = EFormatKind::Text; break;
        case 'c': kind = EFormatKind::Char; break;
        default: return EFormatKind::Invalid;
        }
        ++conversions;
        // The loop goes on searching from behind this conversion.
        i = conv.end;
    }
    // Exactly one conversion is allowed. Plain text, or a format with two conversions, is invalid
    // even if each conversion is known.
    return conversions == 1 ? kind : EFormatKind::Invalid;
}

// Takes the format apart once if it is simple enough for the direct way. On each early return
// m_conversion is left unset, which sends the Append methods to the general formatter with
// m_format.
CNumberFormat::CNumberFormat(QStringView format) : m_format(format.toString())
{
    const qsizetype at = NextConversion(format, 0);
    if (at < 0)
        return;
    const sConversion conv = ParseConversion(format, at);
    // A failed parse has end 0, so this search finds the same '%' again and returns as well.
    if (NextConversion(format, conv.end) >= 0)
        return; // a second conversion: the general way
    const char c = conv.ok ? static_cast<char>(conv.conversion.unicode()) : 0;
    const bool real = std::string_view("fFeEgG").find(c) != std::string_view::npos;
    const bool whole = std::string_view("diuxX").find(c) != std::string_view::npos;
    // Whole numbers may be padded with zeros or blanks; nothing else is plain.
    const bool plainFlags = conv.flags.empty() || (whole && conv.flags.find_first_not_of("0-") == std::string::npos);
    // Direct writing covers real numbers without flags or width, and whole numbers without
    // precision. "%.2f" and "%05d" qualify; "%8.2f", "%+d" and "%.3d" do not.
    if ((!real && !whole) || !plainFlags || conv.starWidth || conv.starPrecision || (real && conv.width >= 0) ||
        (whole && conv.precision >= 0))
        return;
    // The text around the conversion is copied without further parsing later, so "%%" is reduced
    // to "%" now.
    const auto literal = [](QStringView text) {
        QString out = text.toString();
        out.replace(QStringLiteral("%%"), QStringLiteral("%"));
        return out.toStdString();
    };
    m_prefix = literal(format.first(at));
    m_suffix = literal(format.sliced(conv.end));
    m_precision = conv.precision >= 0 ? conv.precision : 6;
    m_width = std::max(conv.width, 0);
    m_leftAlign = conv.flags.find('-') != std::string::npos;
    m_zeroPad = !m_leftAlign && conv.flags.find('0') != std::string::npos;
    m_conversion = c;
}

void CNumberFormat::AppendUtf8(std::string& out, double value, QChar decimalPoint) const
{
    const bool real = m_conversion && std::string_view("fFeEgG").find(m_conversion) != std::string_view::npos;
    // The loop below replaces the point by a single byte, so a decimal point outside ASCII, which
    // takes several in UTF-8, goes the general way.
    if (!real || !std::isfinite(value) || decimalPoint.unicode() > 0x7F) {
        out += SprintfWith(decimalPoint, m_format, {value}).toStdString();
        return;
    }
    char number[SMALL_NUMBER_CHARS + MAX_FIELD];
    const char lower = static_cast<char>(m_conversion | 0x20);
    const std::chars_format form = lower == 'f'   ? std::chars_format::fixed
                                   : lower == 'e' ? std::chars_format::scientific
                                                  : std::chars_format::general;
    const std::to_chars_result r = std::to_chars(number, number + sizeof number, value, form, m_precision);
    // The buffer has 4160 characters, and 1e308 with 4000 decimals needs 309 + 1 + 4000. Such a
    // number is left to the general formatter, whose buffer is larger.
    if (r.ec != std::errc()) {
        out += SprintfWith(decimalPoint, m_format, {value}).toStdString();
        return;
    }
    const bool upper = m_conversion != lower;
    const char point = static_cast<char>(decimalPoint.unicode());
    out += m_prefix;
    // The digits are ASCII; only the point and, for the upper-case conversions, the 'e' are
    // exchanged on the way.
    for (const char* p = number; p != r.ptr; ++p)
        out += *p == '.' ? point : upper && *p == 'e' ? 'E' : *p;
    out += m_suffix;
}

void CNumberFormat::AppendWholeUtf8(std::string& out, long long value, bool asUnsigned) const
{
    const bool whole = m_conversion && std::string_view("diuxX").find(m_conversion) != std::string_view::npos;
    if (!whole) {
        out += (asUnsigned ? SprintfWith(u'.', m_format, {static_cast<unsigned>(value)})
                           : SprintfWith(u'.', m_format, {value}))
                   .toStdString();
        return;
    }
    // The argument as the general formatter would take it for the conversion.
    const unsigned long long bits =
        asUnsigned ? static_cast<unsigned long long>(static_cast<unsigned>(value)) : static_cast<unsigned long long>(value);
    char digits[SMALL_NUMBER_CHARS];
    std::to_chars_result r{};
    bool negative = false;
    if (m_conversion == 'd' || m_conversion == 'i') {
        // After that cut the value is not negative in long long, so "%d" writes 4294967295 rather
        // than -1.
        const long long signedValue = asUnsigned ? static_cast<long long>(bits) : value;
        negative = signedValue < 0;
        r = std::to_chars(digits, digits + sizeof digits,
                          negative ? 0ULL - static_cast<unsigned long long>(signedValue) : bits);
    } else {
        // Only 'u', 'x' and 'X' get here, and they show a negative value by its bits.
        r = std::to_chars(digits, digits + sizeof digits, bits, m_conversion == 'u' ? 10 : 16);
        if (m_conversion == 'X')
            std::transform(digits, r.ptr, digits, UpperHexDigit);
    }
    out += m_prefix;
    AppendPadded(out, digits, static_cast<std::size_t>(r.ptr - digits), negative);
    out += m_suffix;
}

// Pads as Assemble does: blanks go before the minus, zeros between it and the digits. "%05d" with
// -42 shows 3 characters, so 2 zeros are filled in: "-0042".
void CNumberFormat::AppendPadded(std::string& out, const char* digits, std::size_t length, bool negative) const
{
    const std::size_t shown = length + (negative ? 1 : 0);
    // A number longer than the width is written whole; the comparison keeps the unsigned
    // difference from wrapping.
    const std::size_t fill = static_cast<std::size_t>(m_width) > shown ? static_cast<std::size_t>(m_width) - shown : 0;
    if (!m_leftAlign && !m_zeroPad)
        out.append(fill, ' ');
    if (negative)
        out += '-';
    if (m_zeroPad)
        out.append(fill, '0');
    out.append(digits, length);
    if (m_leftAlign)
        out.append(fill, ' ');
}
