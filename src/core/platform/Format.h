#pragma once
// The one printf-style formatter of the program. Arguments are typed, so a wrong or
// missing argument can never read past the stack; floating-point numbers take the
// runtime locale's decimal point. Formats read from data files are checked with
// CheckDataFormat when the file is loaded.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <string>

class CFmtArg
{
public:
    enum class Kind { Int, UInt, Double, Text };

    CFmtArg(int v) : m_kind(Kind::Int), m_int(v) {}
    CFmtArg(long v) : m_kind(Kind::Int), m_int(v) {}
    CFmtArg(long long v) : m_kind(Kind::Int), m_int(v) {}
    CFmtArg(short v) : m_kind(Kind::Int), m_int(v) {}
    CFmtArg(bool v) : m_kind(Kind::Int), m_int(v ? 1 : 0) {}
    CFmtArg(char v) : m_kind(Kind::Int), m_int(static_cast<unsigned char>(v)) {}
    CFmtArg(unsigned v) : m_kind(Kind::UInt), m_uint(v) {}
    CFmtArg(unsigned long v) : m_kind(Kind::UInt), m_uint(v) {}
    CFmtArg(unsigned long long v) : m_kind(Kind::UInt), m_uint(v) {}
    CFmtArg(unsigned short v) : m_kind(Kind::UInt), m_uint(v) {}
    CFmtArg(double v) : m_kind(Kind::Double), m_double(v) {}
    CFmtArg(float v) : m_kind(Kind::Double), m_double(v) {}
    CFmtArg(const QString& v) : m_kind(Kind::Text), m_text(v) {}
    CFmtArg(QStringView v) : m_kind(Kind::Text), m_text(v.toString()) {}
    CFmtArg(const char* v) : m_kind(Kind::Text), m_text(QString::fromUtf8(v)) {}
    CFmtArg(QChar v) : m_kind(Kind::Text), m_text(v) {}

    Kind kind() const { return m_kind; }
    long long asInt() const;
    unsigned long long asUInt() const;
    double asDouble() const;
    QString asText() const;

private:
    Kind m_kind;
    union {
        long long m_int;
        unsigned long long m_uint;
        double m_double;
    };
    QString m_text;
};

// Formats with an explicit decimal point ('.' for files that are exchanged).
QString SprintfWith(QChar decimalPoint, QStringView format, std::initializer_list<CFmtArg> args);

// Formats with the runtime locale's decimal point.
QString SprintfArgs(QStringView format, std::initializer_list<CFmtArg> args);

template <typename... Args>
QString Sprintf(QStringView format, const Args&... args)
{
    return SprintfArgs(format, {CFmtArg(args)...});
}

// Same, always with '.' as the decimal point.
template <typename... Args>
QString SprintfC(QStringView format, const Args&... args)
{
    return SprintfWith(QLatin1Char('.'), format, {CFmtArg(args)...});
}

// A number's printed text without the minus of a value that rounds to zero: "0.00" where
// printf gives "-0.00", which reads as a value below zero; a padded one keeps its width.
// Only for the number alone.
QString WithoutSignOfZero(QString number);

// What a format taken from a data file converts. Invalid: not exactly one conversion
// (besides "%%"), a '*' width, "%n", or an unknown conversion.
enum class EFormatKind { Invalid, Integer, Unsigned, Double, Text, Char };
EFormatKind CheckDataFormat(QStringView format);

// A format of one number conversion with text around it (a catalogue's display format such
// as "%.3f" or "%04X", or "%g"), read once and applied to many numbers: the same text as
// SprintfWith gives, appended as UTF-8 bytes. Plain conversions are written straight from
// the number; other flags, other conversions and numbers that are not finite take the
// general way.
class CNumberFormat
{
public:
    explicit CNumberFormat(QStringView format);
    // A floating-point number, as SprintfWith(decimalPoint, format, {value}).
    void AppendUtf8(std::string& out, double value, QChar decimalPoint) const;
    // A whole number, as SprintfWith(format, {value}), or with {unsigned(value)} when
    // asUnsigned: the argument a 32-bit unsigned value of the meter would be.
    void AppendWholeUtf8(std::string& out, long long value, bool asUnsigned) const;

private:
    void AppendPadded(std::string& out, const char* digits, std::size_t length, bool negative) const;

    QString m_format;
    std::string m_prefix;
    std::string m_suffix;
    char m_conversion = 0; // f F e E g G d i u x X when plain, else 0
    int m_precision = -1;
    int m_width = 0;
    bool m_zeroPad = false;
    bool m_leftAlign = false;
};
