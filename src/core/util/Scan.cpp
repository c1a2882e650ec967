/*
 * Moves a position through a text and takes numbers and literals from it one after another. The
 * integer readers share Digits, which turns sign, prefix and digits into a magnitude, and then fit
 * that to their own type; Double leaves the parsing to strtod_l. A reader that fails puts the
 * position back where it began, so the caller can try another reading there.
 */
#include "core/util/Scan.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsCSpace(QChar c)
{
    const char16_t u = c.unicode();
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = 99;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'z')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'Z')
        v = u - u'A' + 10;
    // The 99 set for other characters lies above the bases used here, so they fail this test like
    // a digit too large for the base.
    return v < base ? v : -1;
}

locale_t CLocale()
{
    // Made once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Characters that may belong to a number strtod reads (digits, sign, point, exponent,
// hexadecimal digits, "inf", "nan").
bool IsNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'.'
           || u == u'+' || u == u'-';
}

} // namespace

void CScanner::SkipSpace()
{
    while (m_pos < m_text.size() && IsCSpace(m_text[m_pos]))
        ++m_pos;
}

bool CScanner::Literal(QChar c)
{
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
        ++m_pos;
        return true;
    }
    return false;
}

bool CScanner::Digits(int base, bool& negative, unsigned long long& magnitude, unsigned long long limit)
{
    const qsizetype start = m_pos;
    SkipSpace();
    negative = false;
    if (m_pos < m_text.size() && (m_text[m_pos] == u'+' || m_text[m_pos] == u'-'))
        negative = m_text[m_pos++] == u'-';
    // The prefix counts only with a hexadecimal digit after it: in "0xg" the 0 is read as the
    // number and "xg" stays.
    if (base == 16 && m_pos + 2 < m_text.size() && m_text[m_pos] == u'0'
        && (m_text[m_pos + 1] == u'x' || m_text[m_pos + 1] == u'X') && DigitValue(m_text[m_pos + 2], 16) >= 0)
        m_pos += 2;
    magnitude = 0;
    qsizetype digits = 0;
    int d;
    while (m_pos < m_text.size() && (d = DigitValue(m_text[m_pos], base)) >= 0) {
        // Tested before multiplying, so the magnitude cannot overflow. With limit 4294967295 and
        // 429496729 read so far, a 5 still fits, but a 6 gives 4294967289 / 10 = 429496728 and is
        // refused.
        if (magnitude > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) {
            m_pos = start;
            return false;
        }
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        ++m_pos;
        ++digits;
    }
    if (digits == 0) {
        m_pos = start;
        return false;
    }
    return true;
}

bool CScanner::Int(int& value)
{
    const qsizetype start = m_pos;
    bool negative;
    unsigned long long magnitude;
    if (!Digits(10, negative, magnitude))
        return false;
    // Digits lets through up to 4294967295; an int reaches one further below zero than above.
    const unsigned long long limit = negative ? 2147483648ULL : 2147483647ULL;
    if (magnitude > limit) {
        m_pos = start;
        return false;
    }
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

bool CScanner::UInt(unsigned& value)
{
    bool negative;
    unsigned long long magnitude;
    if (!Digits(10, negative, magnitude))
        return false;
    value = negative ? 0u - static_cast<unsigned>(magnitude) : static_cast<unsigned>(magnitude);
    return true;
}

bool CScanner::Hex(unsigned& value)
{
    bool negative;
    unsigned long long magnitude;
    if (!Digits(16, negative, magnitude))
        return false;
    value = negative ? 0u - static_cast<unsigned>(magnitude) : static_cast<unsigned>(magnitude);
    return true;
}

bool CScanner::Whole(long long& value, bool hex)
{
    const qsizetype start = m_pos;
    bool negative;
    unsigned long long magnitude;
    // One more than the maximum is allowed in Digits so that -9223372036854775808 can be read;
    // without the minus sign that magnitude is refused below.
    constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (!Digits(hex ? 16 : 10, negative, magnitude, most + 1))
        return false;
    if (!negative && magnitude > most) {
        m_pos = start;
        return false;
    }
    value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool CScanner::Double(double& value)
{
    const qsizetype start = m_pos;
    SkipSpace();
    qsizetype end = m_pos;
    while (end < m_text.size() && IsNumberChar(m_text[end]))
        ++end;
    // strtod_l needs a terminated string, which a view does not promise. Latin-1 keeps one byte
    // per character, so the bytes it used can be added to the position: "1.5kg" moves it by 3.
    const std::string chars = m_text.sliced(m_pos, end - m_pos).toLatin1().toStdString();
    char* stop = nullptr;
    const double parsed = strtod_l(chars.c_str(), &stop, CLocale());
    if (stop == chars.c_str()) {
        m_pos = start;
        return false;
    }
    m_pos += stop - chars.c_str();
    value = parsed;
    return true;
}
