// Register data, numbers and texts converted by a definition, both ways, for every type.
#include "CatalogueTestSupport.h"
#include "core/platform/Clock.h"
#include "core/platform/RuntimeLocale.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Conversions are tried on definitions built by hand, without files or a loaded catalogue. The
// fixture supplies a meter whose version matches them and the English locale, so a decimal point
// is expected unless a test switches to German.
class Convert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectRuntimeLocale(LANG_EN);
        // Define gives its definitions the same bit. Without a common bit the meter would count as
        // lacking them, as the one with bit 2 does in ReadTextMissingVersionAndMacro.
        version.versionBit = 1;
    }
    void TearDown() override { SelectRuntimeLocale(LANG_DE); }

    // Fills a definition as a row of a version file would. The hexadecimal flag follows from the
    // last character of the format: "%04X" sets it, "%d" does not. No register address is set
    // here; the tests place their values at address 0.
    static void Define(Cusewert& d, int type, int count, const QString& format = QString(), bool isUnsigned = false)
    {
        d.macro = QStringLiteral("V");
        d.type = type;
        d.count = count;
        d.format = format;
        d.isUnsigned = isUnsigned;
        d.isHex = format.endsWith(u'x') || format.endsWith(u'X');
        d.versionBits = 1;
    }

    // The meter keeps a pointer to the version, so the version is declared first and destroyed
    // last.
    CUSMWerte version{100, QString()};
    CFakeMeter meter{&version};
};

} // namespace

TEST_F(Convert, FloatBothWays)
{
    Cusewert d;
    Define(d, TYPE_FLOAT, 2, QStringLiteral("%.2f"));
    // The low word comes first in the registers: 1.0 is 0x3F800000, stored as 0x0000, 0x3F80. The
    // hexadecimal text shows the high word first, so formatting and parsing it both swap the
    // words.
    const std::uint16_t one[2] = {0x0000, 0x3F80};
    QString text;
    EXPECT_EQ(d.FormatRaw(text, one, false), QStringLiteral("1.00"));
    EXPECT_EQ(d.FormatHexRegisters(text, one), QStringLiteral("0x3F800000"));
    std::uint16_t back[kMaxRegisterCount] = {};
    ASSERT_TRUE(d.ParseHexRegisters(&meter, QStringLiteral("0x3F800000"), back));
    EXPECT_EQ(back[0], 0x0000);
    EXPECT_EQ(back[1], 0x3F80);
    CFakeRegisters regs;
    regs.Set(0, {0x0000, 0x3F80});
    double value = 0;
    ASSERT_TRUE(d.ReadDouble(&meter, &regs, &value));
    EXPECT_EQ(value, 1.0);
    int n = 0;
    ASSERT_TRUE(d.ReadInt(&meter, &regs, &n));
    EXPECT_EQ(n, 1);
    // Not a number, and numbers past the integer range.
    const struct { std::uint16_t high; int expected; } special[] = {
        {0x7FC0, 0}, {0xFFC0, 0}, {0x7F80, INT_MAX}, {0xFF80, INT_MIN}};
    // 0x7FC0 and 0xFFC0 as the high word make NaNs, which read as 0. 0x7F80 and 0xFF80 make the
    // infinities, which are held at the ends of the int range instead of being cast, since such a
    // cast is undefined in C++.
    for (const auto& c : special) {
        regs.Set(0, {0x0000, c.high});
        ASSERT_TRUE(d.ReadInt(&meter, &regs, &n));
        EXPECT_EQ(n, c.expected) << c.high;
    }
    // Blanks around the number are accepted, but a trailing letter or an empty text is refused.
    // 1.5 is 0x3FC00000, so its high word is 0x3FC0.
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral(" 1.5 "), back, false));
    EXPECT_EQ(back[1], 0x3FC0);
    EXPECT_FALSE(d.ParseToRegisters(&meter, QStringLiteral("1.5x"), back, false));
    EXPECT_FALSE(d.ParseToRegisters(&meter, QString(), back, false));
    // For files: the CSV decimal point option.
    const std::uint16_t oneAndHalf[2] = {0x0000, 0x3FC0};
    Cusewert f1;
    Define(f1, TYPE_FLOAT, 2, QStringLiteral("%.1f"));
    CTestAppCore app;
    app.Settings().csvDezimalpunkt = true;
    // With the option set, text for files gets a comma even under the English locale; text for the
    // screen follows the locale and keeps the point.
    EXPECT_EQ(f1.FormatRaw(text, oneAndHalf, true), QStringLiteral("1,5"));
    EXPECT_EQ(f1.FormatRaw(text, oneAndHalf, false), QStringLiteral("1.5"));
    // The parameter file form does not use the definition's "%.1f": it writes six decimals.
    EXPECT_EQ(f1.FormatForParFile(text, oneAndHalf, true), QStringLiteral("1,500000"));
    // The runtime decimal point of German.
    SelectRuntimeLocale(LANG_DE);
    EXPECT_EQ(f1.FormatRaw(text, oneAndHalf, false), QStringLiteral("1,5"));
    // Parsing for the screen follows the locale as well, so what German formatting shows can be
    // typed back.
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral("1,5"), back, false));
    EXPECT_EQ(back[1], 0x3FC0);
}

TEST_F(Convert, IntegerSignedAndUnsigned)
{
    Cusewert s;
    Define(s, TYPE_INTEGER, 1, QStringLiteral("%d"));
    Cusewert u;
    Define(u, TYPE_INTEGER, 1, QStringLiteral("%u"), true);
    CFakeRegisters regs;
    regs.Set(0, {65535});
    double value = 0;
    // The same 16 bits, 0xFFFF, are -1 for the signed definition and 65535 for the unsigned one.
    ASSERT_TRUE(s.ReadDouble(&meter, &regs, &value));
    EXPECT_EQ(value, -1);
    ASSERT_TRUE(u.ReadDouble(&meter, &regs, &value));
    EXPECT_EQ(value, 65535);
    int n = 0;
    ASSERT_TRUE(s.ReadInt(&meter, &regs, &n));
    // ReadInt returns the register without its sign: 65535 for the signed definition, where
    // ReadDouble gave -1.
    EXPECT_EQ(n, 65535);
    QString text;
    const std::uint16_t raw[1] = {65535};
    EXPECT_EQ(s.FormatRaw(text, raw, false), QStringLiteral("-1"));
    EXPECT_EQ(u.FormatRaw(text, raw, false), QStringLiteral("65535"));
    // Any whole number goes into the register's 16 bits, as a cast would put it: whether the
    // register holds it as typed (40000 in a signed one does not) is asked where a write is
    // made, against what the register reads back.
    struct sCase
    {
        const Cusewert* def;
        const char* text;
        bool ok;
        std::uint16_t reg;
    } cases[] = {{&s, "40000", true, 0x9C40},  {&s, "-32769", true, 0x7FFF}, {&s, "-32768", true, 0x8000},
                 {&s, "12abc", false, 0},      {&s, "1.5", false, 0},       {&u, "-1", true, 0xFFFF},
                 {&u, "65535", true, 0xFFFF}, {&u, "12abc", false, 0},     {&s, "+7", true, 7},
                 {&s, "1099511627776", true, 0}, {&s, "99999999999999999999", false, 0}};
    // Only the low 16 bits are kept: -32769 becomes 0x7FFF, and 1099511627776, which is 2 to the
    // power of 40, becomes 0. The twenty-digit number is refused because it does not even fit 64
    // bits. A fraction or trailing letters are refused too.
    for (const sCase& c : cases) {
        std::uint16_t out[kMaxRegisterCount] = {};
        EXPECT_EQ(c.def->ParseToRegisters(&meter, QString::fromLatin1(c.text), out, false), c.ok) << c.text;
        // The register is compared only after a successful parse; a refused text promises nothing
        // about the buffer.
        if (c.ok) {
            EXPECT_EQ(out[0], c.reg) << c.text;
        }
    }
    // Hexadecimal formats read and write hexadecimal text.
    Cusewert hex;
    Define(hex, TYPE_INTEGER, 1, QStringLiteral("%04X"), true);
    const std::uint16_t word[1] = {0x0A5F};
    EXPECT_EQ(hex.FormatRaw(text, word, false), QStringLiteral("0A5F"));
    std::uint16_t out[kMaxRegisterCount] = {};
    // Lower case digits without a 0x prefix are read as hexadecimal because the format ends in X.
    ASSERT_TRUE(hex.ParseToRegisters(&meter, QStringLiteral("0a5f"), out, false));
    EXPECT_EQ(out[0], 0x0A5F);
    EXPECT_EQ(hex.FormatHexRegisters(text, word), QStringLiteral("0x0A5F"));
    const std::uint16_t r1234[1] = {4660};
    // The register view does not depend on the definition's format: with "%d" the value 4660 still
    // appears as 0x1234.
    EXPECT_EQ(s.FormatHexRegisters(text, r1234), QStringLiteral("0x1234"));
}

TEST_F(Convert, FormatDoubleRoundsIntegers)
{
    Cusewert d;
    Define(d, TYPE_INTEGER, 1, QStringLiteral("%d"));
    QString text;
    // Rounding matters here: cutting off the fraction would turn 2.9996 into 2.
    EXPECT_EQ(d.FormatDouble(text, &meter, 2.9996, false), QStringLiteral("3"));
    EXPECT_EQ(d.FormatDouble(text, &meter, -2.9996, false), QStringLiteral("-3"));
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(d.FormatDouble(text, &meter, 2.5, false), QStringLiteral("2"));
    Cusewert t;
    Define(t, TYPE_TEXT, 4, QStringLiteral("%s"));
    // A text definition has no numeric form, so a number cannot be shown through it.
    EXPECT_EQ(t.FormatDouble(text, &meter, 1, false), QStringLiteral("???"));
    Cusewert f;
    Define(f, TYPE_FLOAT, 2, QStringLiteral("%.3f"));
    EXPECT_EQ(f.FormatDouble(text, &meter, 2.5, true), QStringLiteral("2.500"));
}

TEST_F(Convert, MenueTexts)
{
    Cusewert d;
    Define(d, TYPE_MENUE, 1);
    // The languages start with the same eight texts; only index 1 is then made different in German
    // and English, so a result at that index tells which language was used.
    for (int l = 0; l < kLanguageCount; ++l)
        d.enums[l] = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                 QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")};
    d.enums[LANG_DE][1] = QStringLiteral("Ein");
    d.enums[LANG_EN][1] = QStringLiteral("On");
    QString text;
    const std::uint16_t twelve[1] = {12};
    EXPECT_EQ(d.FormatRaw(text, twelve, false), QStringLiteral("??12"));
    const std::uint16_t oneReg[1] = {1};
    EXPECT_EQ(d.FormatRaw(text, oneReg, false), QStringLiteral("On"));
    std::uint16_t out[kMaxRegisterCount] = {};
    // The German text is accepted under the English locale, so a text written in one language can
    // be read back in another. "Aus" is in none of the lists and is refused.
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral("Ein"), out, false));
    EXPECT_EQ(out[0], 1);
    EXPECT_FALSE(d.ParseToRegisters(&meter, QStringLiteral("Aus"), out, false));
    double v = 0;
    ASSERT_TRUE(d.ParseDouble(&meter, QStringLiteral("On"), &v, false));
    EXPECT_EQ(v, 1);
    // An enumeration index is cut, not rounded as an integer value is: 1.7 gives index 1, "On".
    // Rounding to 2 would give "c".
    EXPECT_EQ(d.FormatDouble(text, &meter, 1.7, false), QStringLiteral("On"));
}

TEST_F(Convert, DoubleAndLong)
{
    Cusewert d;
    Define(d, TYPE_DOUBLE, 4, QStringLiteral("%.2f"));
    std::uint16_t out[kMaxRegisterCount] = {};
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral("1234.5"), out, false));
    QString text;
    EXPECT_EQ(d.FormatRaw(text, out, false), QStringLiteral("1234.50"));
    EXPECT_EQ(d.FormatHexRegisters(text, out), QStringLiteral("0x40934A0000000000"));
    std::uint16_t back[kMaxRegisterCount] = {};
    // The text still holds the hexadecimal form from the check before, so this closes the circle
    // from registers to text and back.
    ASSERT_TRUE(d.ParseHexRegisters(&meter, text, back));
    EXPECT_TRUE(std::equal(out, out + 4, back));

    Cusewert l;
    Define(l, TYPE_LONG, 2, QStringLiteral("%d"));
    ASSERT_TRUE(l.ParseToRegisters(&meter, QStringLiteral("-2"), out, false));
    // -2 is 0xFFFFFFFE in 32 bits, with the low word in the first register.
    EXPECT_EQ(out[0], 0xFFFE);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(l.FormatRaw(text, out, false), QStringLiteral("-2"));
    EXPECT_EQ(l.FormatHexRegisters(text, out), QStringLiteral("0xFFFFFFFE"));
    Cusewert u;
    Define(u, TYPE_LONG, 2, QStringLiteral("%u"), true);
    // The registers written for -2 are reused on purpose: read without a sign, the same bits are
    // 4294967294.
    EXPECT_EQ(u.FormatRaw(text, out, false), QStringLiteral("4294967294"));
    // An unsigned value reads as its 32 bits hold it, not as a signed number.
    double value = 0;
    ASSERT_TRUE(u.RegistersToNumber(out, &value));
    EXPECT_EQ(value, 4294967294.0);
    ASSERT_TRUE(l.RegistersToNumber(out, &value));
    EXPECT_EQ(value, -2.0);
    ASSERT_TRUE(l.ParseToRegisters(&meter, QStringLiteral("2147483648"), out, false));
    EXPECT_EQ(out[1], 0x8000);
    // Four registers need exactly sixteen digits. Here there are fourteen; the next text has the
    // right length but ends in letters that are no hexadecimal digits.
    EXPECT_FALSE(d.ParseHexRegisters(&meter, QStringLiteral("0x40934A00000000"), back));
    EXPECT_FALSE(d.ParseHexRegisters(&meter, QStringLiteral("0x40934A00000000ZZ"), back));
}

// An unsigned 32-bit value above INT_MAX is written as such ("%u") in logs, parameter files
// and the values grid: it must read back, to the same registers and the same text. A number
// its 32 bits do not hold gives them its low bits (the write's check refuses it).
TEST_F(Convert, UnsignedLongAboveIntMaxReadsBackAsWritten)
{
    Cusewert u;
    Define(u, TYPE_LONG, 2, QStringLiteral("%u"), true);
    Cusewert l;
    Define(l, TYPE_LONG, 2, QStringLiteral("%d"));
    struct sCase
    {
        const Cusewert* def;
        const char* text;
        // True if the registers give back the very number that was typed. Where it is false, the
        // expected text stays empty and is not compared.
        bool held;
        std::uint32_t registers;
        const char* written;
    } cases[] = {
        {&u, "4294967295", true, 0xFFFFFFFF, "4294967295"},
        {&u, "2147483648", true, 0x80000000, "2147483648"},
        {&u, " 4294967264", true, 0xFFFFFFE0, "4294967264"},
        {&u, "-32", false, 0xFFFFFFE0, ""},
        {&u, "4294967296", false, 0, ""},
        {&u, "-3000000000", false, 0x4D2FA200, ""},
        {&l, "2147483648", false, 0x80000000, ""},
        {&l, "-2147483648", true, 0x80000000, "-2147483648"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        std::uint16_t out[kMaxRegisterCount] = {};
        ASSERT_TRUE(c.def->ParseToRegisters(&meter, text, out, true));
        // The second register is widened to an unsigned type before the shift; as a plain int,
        // 0xFFFF shifted by 16 would overflow.
        EXPECT_EQ(out[0] | std::uint32_t{out[1]} << 16, c.registers);
        double value = 0;
        ASSERT_TRUE(c.def->ParseDouble(&meter, text, &value, true));
        double held = 0;
        ASSERT_TRUE(c.def->RegistersToNumber(out, &held));
        // "-32" parses to the number -32, but its registers 0xFFFFFFE0 read as 4294967264 in the
        // unsigned definition, so it is not held. In the same way -3000000000 leaves 4294967296 -
        // 3000000000 = 1294967296, which is 0x4D2FA200.
        EXPECT_EQ(held == value, c.held);
        if (!c.held)
            continue;
        QString written;
        EXPECT_EQ(c.def->FormatRaw(written, out, true), QString::fromLatin1(c.written));
        EXPECT_EQ(c.def->FormatDouble(written, &meter, value, true), QString::fromLatin1(c.written));
        double again = 0;
        // One more turn through text and number shows that the written form is stable.
        ASSERT_TRUE(c.def->ParseDouble(&meter, written, &again, true));
        EXPECT_EQ(c.def->FormatDouble(written, &meter, again, true), QString::fromLatin1(c.written));
    }
}

TEST_F(Convert, TextAndCode)
{
    Cusewert t;
    Define(t, TYPE_TEXT, 4, QStringLiteral("%s"));
    // The low byte of a register is the first character: 0x4241 is "AB". The zero register after
    // it ends the text, so the letters behind it do not appear.
    const std::uint16_t ab[4] = {0x4241, 0x0000, 0x4443, 0x4645};
    QString text;
    EXPECT_EQ(t.FormatRaw(text, ab, false), QStringLiteral("AB"));
    std::uint16_t out[kMaxRegisterCount];
    // Filled with ones beforehand, so the zeros checked below must come from the parse, which
    // clears the registers behind a short text.
    std::fill(std::begin(out), std::end(out), 0xFFFF);
    ASSERT_TRUE(t.ParseToRegisters(&meter, QStringLiteral("AB"), out, false));
    EXPECT_EQ(out[0], 0x4241);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[3], 0);
    // A text longer than the registers is cut; characters code page 437 lacks become '?'.
    ASSERT_TRUE(t.ParseToRegisters(&meter, QStringLiteral("Grüße€123"), out, false));
    // Four registers hold eight characters. The nine typed ones lose the final 3, and the euro
    // sign has already become a question mark.
    EXPECT_EQ(t.FormatRaw(text, out, false), QStringLiteral("Grüße?12"));
    // For text the hexadecimal view follows the character order, 41 42 and so on, not the value of
    // the words, and is filled with zeros up to forty digits.
    EXPECT_EQ(t.FormatHexRegisters(text, ab), QStringLiteral("0x4142000043444546") + QString(24, u'0'));
    Cusewert c;
    Define(c, TYPE_CODE, 2, QStringLiteral("%s"));
    ASSERT_TRUE(c.ParseToRegisters(&meter, QStringLiteral("1234"), out, false));
    EXPECT_EQ(c.FormatRaw(text, out, false), QStringLiteral("1234"));
    double v = 0;
    EXPECT_FALSE(t.ParseDouble(&meter, QStringLiteral("1"), &v, false));
}

TEST_F(Convert, UnixtimeIsTheMetersWallClock)
{
    // Outside UTC, where wall clock and UTC differ.
    CScopedTimeZone zone("Europe/Berlin");
    Cusewert d;
    Define(d, TYPE_UNIXTIME, 2);
    std::uint16_t out[kMaxRegisterCount] = {};
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral("2024-03-01 12:34:56"), out, true));
    QString text;
    EXPECT_EQ(d.FormatRaw(text, out, true), QStringLiteral("2024-03-01 12:34:56"));
    // The figures are counted as if they were UTC. Taken as Berlin time, one hour ahead in March,
    // the number would be 3600 smaller.
    EXPECT_EQ(out[0] | out[1] << 16, 1709296496u);
    double v = 0;
    ASSERT_TRUE(d.ParseDouble(&meter, QStringLiteral("2024-03-01 12:34:56"), &v, true));
    EXPECT_EQ(v, 1709296496.0);
    EXPECT_FALSE(d.ParseToRegisters(&meter, QStringLiteral("yesterday"), out, true));
    // The meter counts its clock unsigned: 2040 is no time before 1970.
    const std::uint16_t in2040[2] = {0x7E80, 0x83AA};
    EXPECT_EQ(d.FormatRaw(text, in2040, true), QStringLiteral("2040-01-01 00:00:00"));
    ASSERT_TRUE(d.RegistersToNumber(in2040, &v));
    EXPECT_EQ(v, 2208988800.0);
    EXPECT_EQ(d.FormatDouble(text, &meter, v, true), QStringLiteral("2040-01-01 00:00:00"));
    // A date is read as its figures stand, whatever the year (before 1900 too): whether the
    // meter's clock holds it is asked where a write is made.
    ASSERT_TRUE(d.ParseDouble(&meter, QStringLiteral("1899-12-31 23:59:59"), &v, true));
    // One second before 1900 began, which is at -2208988800. ParseDouble can return it although no
    // unsigned register pair holds a negative number.
    EXPECT_EQ(v, -2208988801.0);
    SelectRuntimeLocale(LANG_DE);
    // The German screen form allows day, month and hour without a leading zero.
    ASSERT_TRUE(d.ParseDouble(&meter, QStringLiteral("1.1.1899 0:00:00"), &v, false));
    EXPECT_EQ(v, -2240524800.0);
    SelectRuntimeLocale(LANG_EN);
    // "@" is now, as the wall clock shows it.
    Clock::SetFixed(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(d.ParseToRegisters(&meter, QStringLiteral("@"), out, false));
    Clock::Release();
    EXPECT_EQ(d.FormatRaw(text, out, true), QStringLiteral("2025-01-02 03:04:05"));
    // The screen form reads back in the same form.
    const QString screen = d.FormatRaw(text, out, false);
    std::uint16_t again[kMaxRegisterCount] = {};
    ASSERT_TRUE(d.ParseToRegisters(&meter, screen, again, false)) << screen.toStdString();
    EXPECT_EQ(again[0], out[0]);
    EXPECT_EQ(again[1], out[1]);
}

TEST_F(Convert, ReadTextMissingVersionAndMacro)
{
    CUSMWerte other(99, QString());
    // A bit the definition does not have, so this meter's version lacks the value.
    other.versionBit = 2;
    CFakeMeter older(&other);
    Cusewert d;
    Define(d, TYPE_FLOAT, 2, QStringLiteral("%.1f"));
    CFakeRegisters regs;
    // Starts as true so that the first failure has to clear it.
    bool available = true;
    QString text;
    EXPECT_EQ(Cusewert::ReadText(nullptr, text, &meter, &regs, &available), QStringLiteral("(macro)"));
    EXPECT_FALSE(available);
    EXPECT_EQ(Cusewert::ReadText(&d, text, &older, &regs, &available), QStringLiteral("(version)"));
    EXPECT_EQ(Cusewert::ReadText(&d, text, &meter, &regs, &available), QStringLiteral("???"));
    regs.Set(0, {0, 0x4000});
    EXPECT_EQ(Cusewert::ReadText(&d, text, &meter, &regs, &available), QStringLiteral("2.0"));
    EXPECT_TRUE(available);
    double v = 0;
    // Register 0 holds 2.0 by now, so it is the version alone that makes this read fail.
    EXPECT_FALSE(d.ReadDouble(&older, &regs, &v));
}
