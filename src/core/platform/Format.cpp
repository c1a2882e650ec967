#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

long long CFmtArg::asInt() const
{
    switch (m_kind) {
    case Kind::Int: return m_int;
    case Kind::UInt: return static_cast<long long>(m_uint);
    case Kind::Double: return static_cast<long long>(m_double);
    case Kind::Text: return m_text.toLongLong();
    }
    return 0;
}

unsigned long long CFmtArg::asUInt() const
{
    switch (m_kind) {
    case Kind::Int: return static_cast<unsigned long long>(m_int);
    case Kind::UInt: return m_uint;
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
    int width = -1;
    int precision = -1;
    bool starWidth = false;
    bool starPrecision = false;
    QChar conversion;
    qsizetype end = 0; // index after the conversion character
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
    while (i < n && QStringView(u"-+ #0").contains(format[i]))
        conv.flags += static_cast<char>(format[i++].unicode());
    if (i < n && format[i] == u'*') {
        conv.starWidth = true;
        ++i;
    } else {
        while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
            conv.width = (conv.width < 0 ? 0 : conv.width) * 10 + (format[i++].unicode() - '0');
            if (conv.width > MAX_FIELD)
                return conv;
        }
    }
    if (i < n && format[i] == u'.') {
        ++i;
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

QString Narrow(const sConversion& conv, const char* length, char conversion, auto value)
{
    std::string f = "%" + conv.flags;
    if (conv.width >= 0)
        f += std::to_string(conv.width);
    if (conv.precision >= 0)
        f += "." + std::to_string(conv.precision);
    f += length;
    f += conversion;
    // Most numbers fit the stack buffer: printf runs once; a longer result runs it again.
    char small[SMALL_NUMBER_CHARS];
    const int size = std::snprintf(small, sizeof small, f.c_str(), value);
    if (size < 0)
        return {};
    if (static_cast<size_t>(size) < sizeof small)
        return QString::fromLatin1(small, size);
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), f.c_str(), value);
    return QString::fromLatin1(buffer.data(), size);
}

QString Pad(QString text, const sConversion& conv)
{
    if (conv.width > text.size()) {
        const QString fill(conv.width - text.size(), QLatin1Char(' '));
        text = conv.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

QString Convert(const sConversion& conv, const CFmtArg* arg, QChar decimalPoint)
{
    const char c = static_cast<char>(conv.conversion.unicode());
    switch (c) {
    case 'd':
    case 'i':
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        return Narrow(conv, "ll", 'd', arg ? arg->asInt() : 0LL);
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        return Narrow(conv, "ll", c, arg ? arg->asUInt() : 0ULL);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        if (arg && arg->kind() == CFmtArg::Kind::Text)
            return Pad(arg->asText(), conv);
        QString text = Narrow(conv, "", c, arg ? arg->asDouble() : 0.0);
        if (decimalPoint != u'.') {
            const qsizetype dot = text.indexOf(QLatin1Char('.'));
            if (dot >= 0)
                text[dot] = decimalPoint;
        }
        return text;
    }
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
        if (conv.precision >= 0 && text.size() > conv.precision)
            text.truncate(conv.precision);
        return Pad(text, conv);
    }
    case 'p':
        return Narrow(conv, "ll", 'X', arg ? arg->asUInt() : 0ULL);
    default:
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
        if (conv.conversion == u'n') {
            // "%n" writes through a pointer in C; here it writes nothing.
            i = conv.end;
            continue;
        }
        if (conv.starWidth) {
            const CFmtArg* w = take();
            conv.width = w ? static_cast<int>(std::min<long long>(w->asInt(), MAX_FIELD)) : -1;
            if (conv.width < 0) {
                conv.flags += '-';
                conv.width = -conv.width;
            }
        }
        if (conv.starPrecision) {
            const CFmtArg* p = take();
            conv.precision = p ? static_cast<int>(std::clamp<long long>(p->asInt(), -1, MAX_FIELD)) : -1;
        }
        const QString converted = Convert(conv, take(), decimalPoint);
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
    return SprintfWith(RuntimeLocale().decimalPoint, format, args);
}

QString WithoutSignOfZero(QString number)
{
    const qsizetype minus = number.indexOf(QLatin1Char('-'));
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
        i = conv.end;
    }
    return conversions == 1 ? kind : EFormatKind::Invalid;
}

CNumberFormat::CNumberFormat(QStringView format) : m_format(format.toString())
{
    const qsizetype at = NextConversion(format, 0);
    if (at < 0)
        return;
    const sConversion conv = ParseConversion(format, at);
    if (NextConversion(format, conv.end) >= 0)
        return; // a second conversion: the general way
    const char c = conv.ok ? static_cast<char>(conv.conversion.unicode()) : 0;
    const bool real = std::string_view("fFeEgG").find(c) != std::string_view::npos;
    const bool whole = std::string_view("diuxX").find(c) != std::string_view::npos;
    // Whole numbers may be padded with zeros or blanks; nothing else is plain.
    const bool plainFlags = conv.flags.empty() || (whole && conv.flags.find_first_not_of("0-") == std::string::npos);
    if ((!real && !whole) || !plainFlags || conv.starWidth || conv.starPrecision || (real && conv.width >= 0) ||
        (whole && conv.precision >= 0))
        return;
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
    if (r.ec != std::errc()) {
        out += SprintfWith(decimalPoint, m_format, {value}).toStdString();
        return;
    }
    const bool upper = m_conversion != lower;
    const char point = static_cast<char>(decimalPoint.unicode());
    out += m_prefix;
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
        const long long signedValue = asUnsigned ? static_cast<long long>(bits) : value;
        negative = signedValue < 0;
        r = std::to_chars(digits, digits + sizeof digits,
                          negative ? 0ULL - static_cast<unsigned long long>(signedValue) : bits);
    } else {
        r = std::to_chars(digits, digits + sizeof digits, bits, m_conversion == 'u' ? 10 : 16);
        if (m_conversion == 'X')
            std::transform(digits, r.ptr, digits, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
    }
    out += m_prefix;
    AppendPadded(out, digits, static_cast<std::size_t>(r.ptr - digits), negative);
    out += m_suffix;
}

void CNumberFormat::AppendPadded(std::string& out, const char* digits, std::size_t length, bool negative) const
{
    const std::size_t shown = length + (negative ? 1 : 0);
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
