/*
 * Pins down how text becomes numbers and colours and back, with the edge cases of rounding, format
 * checks, whole-text matching and scanning. The decimal separator follows the runtime locale,
 * which stays as last selected, so the tests that depend on it select a language first.
 */
#include "core/platform/RuntimeLocale.h"
#include "core/util/Numbers.h"
#include "core/util/Regex.h"
#include "core/util/Scan.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Number, ParseDoubleTakesEitherSeparator)
{
    for (int language : {0, 1}) {
        SelectRuntimeLocale(language);
        struct sCase
        {
            const char16_t* text;
            bool ok;
            double value;
        } cases[] = {
            {u"1,5", true, 1.5},     {u"1.5", true, 1.5},   {u"  -2.25x", true, -2.25},
            {u"1e3", true, 1000},    {u"abc", false, 0},    {u"", false, 0},
            {u"-", false, 0},        {u",5", true, 0.5},    {u"1.234,5", true, 1.234},
        };
        for (const sCase& c : cases) {
            // No case expects 42, so finding it again shows that a failed parse leaves the
            // caller's value alone. In 1.234,5 reading stops at the second separator and gives
            // 1.234.
            double value = 42;
            EXPECT_EQ(ParseDouble(c.text, value), c.ok) << QString::fromUtf16(c.text).toStdString();
            EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 42) << QString::fromUtf16(c.text).toStdString();
        }
    }
    // Only the first 199 characters are looked at.
    double value = 0;
    // Behind 199 blanks the 7 is the 200th character and goes unseen; behind 198 it still counts.
    EXPECT_FALSE(ParseDouble(QString(199, u' ') + "7", value));
    EXPECT_TRUE(ParseDouble(QString(198, u' ') + "7", value));
    EXPECT_EQ(value, 7);
}

TEST(Number, DecimalSeparators)
{
    SelectRuntimeLocale(0);
    QString text = "1.5";
    FixDecimalSeparator(text);
    EXPECT_EQ(text, "1,5");
    // Here the separator passed in decides, not the locale, whose comma gives way to a dot.
    ToCsvDecimalSeparator(text, u'.');
    EXPECT_EQ(text, "1.5");

    SelectRuntimeLocale(1);
    text = "1,5";
    FixDecimalSeparator(text);
    EXPECT_EQ(text, "1.5");
    ToCsvDecimalSeparator(text, u',');
    EXPECT_EQ(text, "1,5");
}

TEST(Number, RoundSignificant)
{
    struct sCase
    {
        double value;
        int digits;
        double down, up;
    } cases[] = {
        {123, 2, 120, 130},    {120, 2, 120, 130},   {-123, 2, -130, -120},
        {5.5, 1, 5, 6},        {0, 3, 0, 0},         {0.0123, 1, 0.012, 0.013},
        {99999, 1, 90000, 100000},
        // The curve-correction axes: an exact multiple still moves a step.
        {1400, 2, 1400, 1500},  {12000, 2, 12000, 13000}, {1000, 2, 1000, 1100},
        {-2.7, 1, -3, -2},      {3.2, 1, 3, 4},
    };
    // Down and up go by value, not by magnitude: -123 to two digits gives -130 down and -120 up.
    // An exact multiple stays when rounded down but moves up a whole step, as 1400 to 1500.
    for (const sCase& c : cases) {
        EXPECT_NEAR(RoundSignificant(c.value, c.digits, false), c.down, 1e-12) << c.value;
        EXPECT_NEAR(RoundSignificant(c.value, c.digits, true), c.up, 1e-12) << c.value;
    }
    EXPECT_TRUE(std::isinf(RoundSignificant(INFINITY, 2, true)));
}

TEST(Number, Colours)
{
    EXPECT_EQ(HtmlToColor(u"#ff0000"), RGB(255, 0, 0));
    EXPECT_EQ(ColorToHtml(RGB(255, 0, 0)), "#ff0000");
    // A colour value keeps red in its low byte while HTML puts it first, so the 84 at the end of
    // 0x00BD84 leads the text.
    EXPECT_EQ(ColorToHtml(0x00BD84), "#84bd00");
    EXPECT_EQ(HtmlToColor(u"#00BD84"), RGB(0, 0xBD, 0x84));
    EXPECT_EQ(HtmlToColor(u"ff0000"), 0u);
    EXPECT_EQ(HtmlToColor(u"#"), 0u);
    EXPECT_EQ(HtmlToColor(u"#zz"), 0u);
}

TEST(Number, UnsignedFormatsAndRegex)
{
    struct sCase
    {
        const char16_t* format;
        bool isUnsigned;
    } cases[] = {
        {u"%u", true},      {u"%08X", true},     {u"0x%04x", true},  {u"%lu", true},
        {u"%I64u", true},   {u"%5.2o", true},    {u"%d", false},     {u"%u V", false},
        {u"%.2lf", false},  {u"", false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(IsUnsignedIntFormat(c.format), c.isUnsigned) << QString::fromUtf16(c.format).toStdString();

    EXPECT_TRUE(RegexFullMatch(u"a|ab", u"ab", true));
    EXPECT_FALSE(RegexFullMatch(u"ab", u"abc", true));
    EXPECT_TRUE(RegexFullMatch(u"ABC", u"abc", false));
    EXPECT_FALSE(RegexFullMatch(u"ABC", u"abc", true));
    // A pattern that does not compile matches nothing, not even its own text.
    EXPECT_FALSE(RegexFullMatch(u"(", u"(", true));
    EXPECT_TRUE(RegexFullMatch(u"", u"", true));
    EXPECT_TRUE(RegexFullMatch(u"P.*1", u"Pfad 1", true));
}

TEST(Number, ScannerFollowsScanf)
{
    int i = 0;
    unsigned u = 0;
    EXPECT_TRUE(CScanner(u" 12abc").Int(i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(CScanner(u"-2147483648").Int(i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_FALSE(CScanner(u"2147483648").Int(i));
    EXPECT_TRUE(CScanner(u"4294967295").UInt(u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(CScanner(u"4294967296").UInt(u));
    // As in scanf, a minus sign is accepted and the value wraps modulo 2^32, so -1 reads as
    // 4294967295.
    EXPECT_TRUE(CScanner(u"-1").UInt(u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(CScanner(u"0x1F").Hex(u));
    EXPECT_EQ(u, 0x1Fu);
    CScanner scan(u"12 ");
    EXPECT_TRUE(scan.Int(i));
    // The blank after the number stays unread.
    EXPECT_FALSE(scan.AtEnd());
}
