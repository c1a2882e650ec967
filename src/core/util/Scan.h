#pragma once
// Reads numbers out of a text the way the C library's scanf reads them in the "C" locale
// ("%d", "%u", "%x", "%lf", literals, "%c" at the end), whatever locale the process has.
// A number too large for its type does not scan.
#include <QStringView>
#include <limits>

class CScanner
{
public:
    explicit CScanner(QStringView text) : m_text(text) {}

    // Each skips leading white space like scanf and returns false, unmoved, on no number.
    bool Int(int& value);
    bool UInt(unsigned& value);  // a leading '-' negates modulo 2^32, as "%u" does
    bool Hex(unsigned& value);   // an optional "0x" prefix
    // A whole number of any size a long long holds, decimal or (hex) hexadecimal with an
    // optional "0x" prefix; a '-' makes it negative in both.
    bool Whole(long long& value, bool hex);
    bool Double(double& value);

    // A literal character of the format: must be the next character.
    bool Literal(QChar c);
    // A blank in the format: skips any white space, also none.
    void SkipSpace();
    // Nothing follows (a trailing "%c" would not scan).
    bool AtEnd() const { return m_pos >= m_text.size(); }
    qsizetype Position() const { return m_pos; }

private:
    // Optional sign and digits of the base; the magnitude must not exceed limit.
    bool Digits(int base, bool& negative, unsigned long long& magnitude,
                unsigned long long limit = std::numeric_limits<unsigned>::max());

    QStringView m_text;
    qsizetype m_pos = 0;
};
