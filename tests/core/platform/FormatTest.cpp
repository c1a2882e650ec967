/*
 * Checks the printf-like formatter against fixed texts, against the precompiled CNumberFormat and
 * against the C library's snprintf in the "C" locale. The decimal point comes either from
 * SelectRuntimeLocale, where 0 gives a comma and 1 a dot, or from an argument of SprintfWith and
 * AppendUtf8. The selection outlives a single test, so the fixture's TearDown returns it to the
 * dot, and a test without the fixture has to do so itself.
 */
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "support/ScopedCLocale.h"

namespace {

// The exact decimal form of a double, as printf gives it.
QString ExactFixed(double value, int decimals)
{
    // The largest double has 309 digits before the point, so 400 characters leave room for the
    // sign, the point and up to 89 decimals. to_chars writes no terminating zero, hence the length
    // is taken from result.ptr.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(text, result.ptr - text);
}

class FormatTest : public ::testing::Test
{
protected:
    void TearDown() override { SelectRuntimeLocale(1); }
};

TEST_F(FormatTest, ConversionsWithDotDecimalPoint)
{
    // The table's initialisers already call the formatter, so the locale has to be selected before
    // the table is built.
    SelectRuntimeLocale(1);
    struct Case { QString expected; QString actual; };
    const Case cases[] = {
        {"42", Sprintf(u"%d", 42)},
        {"-7", Sprintf(u"%i", -7)},
        {"  42", Sprintf(u"%4d", 42)},
        {"42  |", Sprintf(u"%-4d|", 42)},
        {"0042", Sprintf(u"%04d", 42)},
        {"ff FF", Sprintf(u"%x %X", 255u, 255)},
        {"0x00ff", Sprintf(u"0x%04x", 255)},
        {"3.14", Sprintf(u"%.2lf", 3.14159)},
        {"3.141590", Sprintf(u"%f", 3.14159)},
        {"1.5e+03", Sprintf(u"%.1e", 1500.0)},
        {"Meter 1: Fehler", Sprintf(u"%s: %s", QString("Meter 1"), "Fehler")},
        {"ab", Sprintf(u"%.2s", QString("abc"))},
        {"100%", Sprintf(u"%d%%", 100)},
        {"A", Sprintf(u"%c", 65)},
        {"12345678901", Sprintf(u"%I64d", 12345678901LL)},
        {"   ab", Sprintf(u"%*s", 5, QString("ab"))},
        // Longer than the formatter's stack buffer: printed whole.
        {ExactFixed(1e80, 2), Sprintf(u"%.2f", 1e80)},
        {QString(100, u' ') + "7", Sprintf(u"%101d", 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST_F(FormatTest, DecimalPointFollowsRuntimeLocale)
{
    SelectRuntimeLocale(0);
    EXPECT_EQ(QString("3,50 m/s"), Sprintf(u"%.2f m/s", 3.5));
    // The dot is literal text between two integer conversions; only the point inside a converted
    // real number becomes a comma.
    EXPECT_EQ(QString("1.000"), Sprintf(u"%d.%03d", 1, 0)); // integers are left alone
    EXPECT_EQ(QString("2.5"), SprintfC(u"%.1f", 2.5));
}

TEST_F(FormatTest, AValueThatRoundsToZeroHasNoSign)
{
    SelectRuntimeLocale(0);
    // The decision rests on the printed text, not on the value: -0.004 prints as zero at two
    // places and loses its sign, with a blank keeping the width of six, whereas -0.006 rounds to
    // -0,01. The last two cases make sure that a zero digit in -10 or in an exponent is not taken
    // for a zero result.
    const struct
    {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {{-0.001, "%.2f", "0,00"}, {-0.0, "%.1f", "0,0"},    {-0.004, "%6.2f", "  0,00"},
                 {-0.006, "%.2f", "-0,01"}, {-10.0, "%.0f", "-10"}, {-0.0001, "%.1e", "-1,0e-04"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithoutSignOfZero(Sprintf(QString::fromLatin1(c.format), c.value)), QString::fromLatin1(c.shown))
            << c.value << " " << c.format;
}

TEST_F(FormatTest, WrongOrMissingArgumentsAreHarmless)
{
    SelectRuntimeLocale(1);
    // The argument is converted to what the conversion asks for: 3.9 under %d is cut to 3, not
    // rounded to 4, and the integer 2 under %.3f prints with its three places.
    EXPECT_EQ(QString("3"), Sprintf(u"%d", 3.9));
    EXPECT_EQ(QString("2.000"), Sprintf(u"%.3f", 2));
    // Without arguments %d prints 0 and %s prints nothing, which leaves the blank between them at
    // the end.
    EXPECT_EQ(QString("0 "), Sprintf(u"%d %s"));
    // %n adds nothing to the text, while a percent sign at the end and an unknown conversion are
    // printed as they stand.
    EXPECT_EQ(QString("x"), Sprintf(u"x%n", 5));
    EXPECT_EQ(QString("50%"), Sprintf(u"50%"));
    EXPECT_EQ(QString("%y"), Sprintf(u"%y", 1));
}

TEST_F(FormatTest, DataFormatsAreCheckedBeforeUse)
{
    struct Case { const char16_t* format; EFormatKind kind; };
    // A format is valid only with exactly one known conversion. "%.1f %%" still has one, since the
    // doubled percent sign takes no argument, but "%*d" would need a second argument for its
    // width.
    const Case cases[] = {
        {u"%.2lf", EFormatKind::Double},
        {u"%6.3f m/s", EFormatKind::Double},
        {u"%d", EFormatKind::Integer},
        {u"%04X", EFormatKind::Unsigned},
        {u"%s", EFormatKind::Text},
        {u"%.1f %%", EFormatKind::Double},
        {u"", EFormatKind::Invalid},
        {u"%d %d", EFormatKind::Invalid},
        {u"%n", EFormatKind::Invalid},
        {u"%*d", EFormatKind::Invalid},
        {u"%q", EFormatKind::Invalid},
        {u"%", EFormatKind::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, CheckDataFormat(c.format)) << QString::fromUtf16(c.format).toStdString();
}

} // namespace

namespace {

TEST(NumberFormat, WritesWhatTheFormatterWrites)
{
    // The list goes beyond one real conversion per format: an integer conversion, plain text and
    // two conversions for one value must also come out as the formatter prints them.
    const char* formats[] = {"%.3f", "%.0f", "%f", "%.2lf m/s", "%g", "%.4g", "%.0g", "%e", "%.2E", "%G",
                             "%5.2f", "%-8.1f|", "%+.1f", "100%% %.1f", "%d", "x", "%.1f %.1f"};
    // Values at the edges of number printing: 0.00049999 lies just below the rounding limit of
    // three places and 0.0005 practically on it, 3.0e-310 is a subnormal double, and 1e300 has 301
    // digits under %f.
    const double values[] = {0.0,      -0.0,  1.0,    -1.5,   2.5,      0.125,   1234.5678, -987654.321,
                             1e-5,     1e20,  1e300,  0.0005, 0.00049999, 12345678901.0, 3.0e-310, 99.995,
                             std::numeric_limits<double>::infinity(), std::nan("")};
    for (QChar point : {QChar(u'.'), QChar(u',')}) {
        for (const char* format : formats) {
            const CNumberFormat compiled{QString::fromLatin1(format)};
            for (double value : values) {
                // Starting with a character shows that AppendUtf8 adds to the string and does not
                // replace what is there.
                std::string out = "<";
                compiled.AppendUtf8(out, value, point);
                EXPECT_EQ(QString::fromStdString(out), "<" + SprintfWith(point, QString::fromLatin1(format), {value}))
                    << format << " " << value;
            }
        }
    }
}

TEST(NumberFormat, WritesWholeNumbersAsTheFormatterDoes)
{
    const char* formats[] = {"%d", "%5d", "%-5d|", "%05d", "%u", "%04X", "%x", "%08x", "%i V", "%+d", "%.3d", "%o", "%f"};
    const long long values[] = {0, 1, -1, 7, 255, 65535, -2147483648LL, 4294967295LL, 1234567890123LL, -42};
    for (const char* format : formats) {
        const CNumberFormat compiled{QString::fromLatin1(format)};
        for (long long value : values) {
            for (bool asUnsigned : {false, true}) {
                std::string out;
                compiled.AppendWholeUtf8(out, value, asUnsigned);
                // The unsigned case works on 32 bits: the cast turns -1 into 4294967295 and
                // 1234567890123 into 1912276171, and AppendWholeUtf8 has to give the same digits
                // from the uncut value when its flag is set.
                const QString expected = asUnsigned ? SprintfWith(u'.', QString::fromLatin1(format), {static_cast<unsigned>(value)})
                                                    : SprintfWith(u'.', QString::fromLatin1(format), {value});
                EXPECT_EQ(QString::fromStdString(out), expected) << format << " " << value << " " << asUnsigned;
            }
        }
    }
}

} // namespace

namespace {

// What the C library's printf writes in the "C" locale, whatever locale the process has.
QString CPrintf(const char* format, auto value)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // uselocale switches the calling thread only. The former locale has to be put back, or later
    // printing in this thread would stay in the "C" locale.
    const locale_t before = uselocale(c);
    // The longest text asked for is -1e300 under %.40f: a sign, 301 digits, the point and 40
    // decimals, 343 characters in all.
    char text[600];
    std::snprintf(text, sizeof text, format, value);
    uselocale(before);
    return QString::fromLatin1(text);
}

// The format for printf with a long long argument: "ll" before the conversion.
std::string LongLong(const char* format)
{
    std::string c = format;
    // The first of these letters has to be the conversion itself, as in "%-5d|", which becomes
    // "%-5lld|"; a format with such a letter in its leading text would be split in the wrong
    // place. With none of them, find_first_of returns npos and insert throws std::out_of_range.
    return c.insert(c.find_first_of("diouxX"), "ll");
}

// The formatter writes numbers itself: the same text as printf in the "C" locale, for every
// flag, width and precision, with '.' as the decimal point.
TEST(NumberText, IsWhatPrintfWritesInTheCLocale)
{
    const double reals[] = {0.0, -0.0, 1.0, -1.5, 0.5, 2.5, 0.125, 99.995, 1234.5678, -987654.321, 1e-5, 0.0001,
                            123456.0, 1e15, 1e20, -1e300, 3.0e-310, 0.30000000000000004,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::nan(""), -std::nan("")};
    const char* realFormats[] = {"%f", "%.0f", "%.3f", "%10.2f", "%-10.2f|", "%+.1f", "% .1f", "%010.3f", "%#.0f",
                                 "%e", "%.0e", "%.2E", "%+12.3e", "%#.0e", "%012.2e", "%g", "%.0g", "%.4g", "%G",
                                 "%#g", "%#.3g", "%#.0g", "%-8g|", "%08g", "%+g", "%.10g", "%F", "%.17g", "%.40f"};
    for (const char* format : realFormats) {
        for (double value : reals)
            EXPECT_EQ(SprintfWith(u'.', QString::fromLatin1(format), {value}), CPrintf(format, value))
                << format << " " << value;
    }
    const long long wholes[] = {0, 1, -1, 7, 42, -42, 255, 65535, -2147483648LL, 4294967295LL, 1234567890123LL};
    const char* signedFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%.0d", "%8.3d", "%-+6d|", "%i"};
    for (const char* format : signedFormats) {
        for (long long value : wholes)
            EXPECT_EQ(SprintfWith(u'.', QString::fromLatin1(format), {value}), CPrintf(LongLong(format).c_str(), value))
                << format << " " << value;
    }
    const char* unsignedFormats[] = {"%u",   "%x",    "%X",   "%o",    "%#x",   "%#X",  "%#o",
                                     "%08x", "%#08x", "%.4x", "%-6u|", "%.0x", "%#.0o"};
    for (const char* format : unsignedFormats) {
        for (long long value : wholes) {
            // Both sides get the same 64 bits, so -1 prints as sixteen f digits under %x, not as a
            // 32-bit value.
            const unsigned long long bits = static_cast<unsigned long long>(value);
            EXPECT_EQ(SprintfWith(u'.', QString::fromLatin1(format), {bits}), CPrintf(LongLong(format).c_str(), bits))
                << format << " " << value;
        }
    }
}

// A desktop whose locale writes a decimal comma (Qt hands LANG to the C library at the start)
// changes no number: each keeps the decimal point the program chose for it.
TEST(NumberText, KeepsItsDecimalPointUnderADecimalCommaCLocale)
{
    const CScopedCLocale desktop(DECIMAL_COMMA_LOCALE);
    QV_REQUIRE_C_LOCALE(desktop, DECIMAL_COMMA_LOCALE);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    ASSERT_STREQ(printed, "0,5") << "the C library writes no decimal comma: the test proves nothing";

    SelectRuntimeLocale(1);
    // -2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, -2.2,
    // which is then padded to eight characters.
    EXPECT_EQ(Sprintf(u"%.3f;%g;%.2e;%+8.1f", 0.3, 402.87, 1500.0, -2.25), QString("0.300;402.87;1.50e+03;    -2.2"));
    EXPECT_EQ(SprintfC(u"%.6f", 254.857742), QString("254.857742"));
    EXPECT_EQ(SprintfWith(u',', u"%.4f", {0.9347}), QString("0,9347"));
    std::string fast;
    CNumberFormat(u"%.3f").AppendUtf8(fast, 1265.232, u'.');
    // The literal blank and the two blanks that fill 1.3 up to width five make the three blanks
    // expected between the numbers.
    CNumberFormat(u" %5.1f").AppendUtf8(fast, 1.26, u'.');
    EXPECT_EQ(fast, "1265.232   1.3");
    SelectRuntimeLocale(0);
    EXPECT_EQ(Sprintf(u"%.3f", 0.3), QString("0,300"));
    // No fixture resets the selection here, so the dot is restored by hand for the tests that
    // follow.
    SelectRuntimeLocale(1);
}

} // namespace
