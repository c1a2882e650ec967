#pragma once
// The one printf-style formatter of the program. Arguments are typed, so a wrong or
// missing argument can never read past the stack; floating-point numbers take the
// runtime locale's decimal point. Formats read from data files are checked with
// CheckDataFormat when the file is loaded.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>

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

// What a format taken from a data file converts. Invalid: not exactly one conversion
// (besides "%%"), a '*' width, "%n", or an unknown conversion.
enum class EFormatKind { Invalid, Integer, Unsigned, Double, Text, Char };
EFormatKind CheckDataFormat(QStringView format);
