// What the meter holds of a typed floating-point number, against what was typed: numbers
// beyond the type's range, too close to 0, not a number, infinity and hexadecimal floats are
// refused with their reason, and so are registers that do not show as the number typed; the
// type's largest and smallest normal numbers are taken.
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/platform/Format.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class HeldAsTypedTest : public ::testing::Test
{
protected:
    void SetUp() override { SelectRuntimeLocale(LANG_EN); }
    void TearDown() override { SelectRuntimeLocale(LANG_DE); }

    static void Number(Cusewert& def, int type)
    {
        def.macro = QStringLiteral("V");
        def.type = type;
        def.count = type == TYPE_DOUBLE ? 4 : 2;
        def.format = QStringLiteral("%.3f");
    }
};

// The German reason's text before its first conversion: what kind of refusal it is.
QString Kind(unsigned id)
{
    return LoadLangString(id).section(u'%', 0, 0);
}

TEST_F(HeldAsTypedTest, ANumberIsHeldOnlyAsTheDecimalNumberTyped)
{
    const struct
    {
        const char* text;
        int type;
        unsigned refusal; // 0: held
        const char* named; // in the reason
    } cases[] = {
        {"3.4e38", TYPE_FLOAT, 0, ""},
        {"-3.4e38", TYPE_FLOAT, 0, ""},
        {"1.2e-38", TYPE_FLOAT, 0, ""},
        {"-1.2e-38", TYPE_FLOAT, 0, ""},
        {"0", TYPE_FLOAT, 0, ""},
        {"-0.000", TYPE_FLOAT, 0, ""},
        {"0e-99", TYPE_FLOAT, 0, ""},
        {"1,5", TYPE_FLOAT, 0, ""},
        {"1e39", TYPE_FLOAT, IDS_WRITE_NUMBER_OVERFLOW, "3.40282e+38"},
        {"-1e39", TYPE_FLOAT, IDS_WRITE_NUMBER_OVERFLOW, "3.40282e+38"},
        {"3.5e38", TYPE_FLOAT, IDS_WRITE_NUMBER_OVERFLOW, ""},
        {"1e-50", TYPE_FLOAT, IDS_WRITE_NUMBER_UNDERFLOW, "hielte 0 ("},
        // Below the smallest normal float the meter holds fewer digits than typed.
        {"1e-40", TYPE_FLOAT, IDS_WRITE_NUMBER_UNDERFLOW, "1.17549e-38"},
        {"nan", TYPE_FLOAT, IDS_WRITE_NUMBER_NAN, ""},
        {"-NaN", TYPE_FLOAT, IDS_WRITE_NUMBER_NAN, ""},
        {"inf", TYPE_FLOAT, IDS_WRITE_NUMBER_INFINITE, ""},
        {"-inf", TYPE_FLOAT, IDS_WRITE_NUMBER_INFINITE, ""},
        {"Infinity", TYPE_FLOAT, IDS_WRITE_NUMBER_INFINITE, ""},
        {"0x1p4", TYPE_FLOAT, IDS_WRITE_NUMBER_HEX, ""},
        {" -0X1.8P1 ", TYPE_FLOAT, IDS_WRITE_NUMBER_HEX, ""},
        {"1e300", TYPE_DOUBLE, 0, ""},
        {"2.3e-308", TYPE_DOUBLE, 0, ""},
        {"1e309", TYPE_DOUBLE, IDS_WRITE_NUMBER_OVERFLOW, "1.79769e+308"},
        {"1e-320", TYPE_DOUBLE, IDS_WRITE_NUMBER_UNDERFLOW, "2.22507e-308"},
        {"1e-400", TYPE_DOUBLE, IDS_WRITE_NUMBER_UNDERFLOW, ""},
        {"nan", TYPE_DOUBLE, IDS_WRITE_NUMBER_NAN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Cusewert def;
        Number(def, c.type);
        std::uint16_t registers[kMaxRegisterCount] = {};
        // The number reader takes them all: the meter would be sent what it made of them.
        ASSERT_TRUE(def.ParseToRegisters(nullptr, QString::fromLatin1(c.text), registers, false));
        QString reason;
        EXPECT_EQ(HeldAsTyped(&def, nullptr, registers, QString::fromLatin1(c.text), false, &reason), c.refusal == 0);
        if (c.refusal == 0) {
            EXPECT_EQ(reason, QString());
            continue;
        }
        EXPECT_TRUE(reason.startsWith(Kind(c.refusal))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.named))) << reason.toStdString();
    }
}

// A value whose registers came from elsewhere (a file's hexadecimal column) is judged by
// what they hold: no number, or one that does not show as the number typed, is refused.
TEST_F(HeldAsTypedTest, RegistersThatHoldNoNumberOrAnotherAreRefused)
{
    Cusewert def;
    Number(def, TYPE_FLOAT);
    const struct
    {
        std::uint16_t low, high;
        const char* text;
        unsigned refusal;
        const char* named; // in the reason
    } cases[] = {
        {0x0000, 0x7FC0, "1000", IDS_WRITE_NUMBER_NAN, ""},
        {0x0000, 0x7F80, "1000", IDS_WRITE_NUMBER_OVERFLOW, ""},
        {0x0000, 0xFF80, "1000", IDS_WRITE_NUMBER_OVERFLOW, ""},
        {0x0000, 0x447A, "1000", 0, ""},
        // 1000.00006, rounded in the value's form as a file's value column has it.
        {0x0001, 0x447A, "1000.000", 0, ""},
        {0x8000, 0x44BB, "1000", IDS_WRITE_NUMBER_NOT_HELD, "1500.000"},
        {0x0000, 0x447A, "1000.5", IDS_WRITE_NUMBER_NOT_HELD, "1000.000"},
        {0x0000, 0x447A, "thousand", IDS_WRITE_NOT_NUMBER, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint16_t registers[kMaxRegisterCount] = {c.low, c.high};
        QString reason;
        EXPECT_EQ(HeldAsTyped(&def, nullptr, registers, QString::fromLatin1(c.text), false, &reason), c.refusal == 0)
            << c.high;
        if (c.refusal != 0) {
            EXPECT_TRUE(reason.startsWith(Kind(c.refusal))) << reason.toStdString();
            EXPECT_TRUE(reason.contains(QString::fromLatin1(c.named))) << reason.toStdString();
        }
    }
}

} // namespace
