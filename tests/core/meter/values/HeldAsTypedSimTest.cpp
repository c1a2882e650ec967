// Every register type the catalogue uses, through the write gate against the simulator: the
// smallest and largest value the type holds are written and read back from the meter's
// registers as typed, one beyond either end is refused with its reason and nothing goes out,
// and so are -1, 1.5, 2^40 and dates around the meter clock's ends wherever the type does not
// hold them. The types come from the loaded catalogue: one it uses without a row here fails.
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/values/HeldAsTyped.h"
#include "core/meter/values/WriteGate.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ValuesTextIds.h"
#include "support/OwnCatalogueVersion.h"
#include "support/ParSimTestSupport.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Where the copies of the catalogue's definitions are written: registers no value of the
// simulated meter names, which it keeps as written.
constexpr int SCRATCH_REGISTER = 6000;

// The cases every type meets beside its own ends: -1, 1.5 in an integer, 2^40, dates around
// the ends of a signed and an unsigned 32-bit clock, as files write them, a wall-clock time
// the local time zone skips (Berlin's spring-forward hour) and a day no month has.
const char* const COMMON_CASES[] = {
    "-1",
    "1.5",
    "1099511627776",
    "1899-12-31 23:59:59",
    "1970-01-01 00:00:00",
    "2038-01-19 03:14:08",
    "2039-01-01 00:00:00",
    "2106-02-07 06:28:15",
    "2107-01-01 00:00:00",
    "2040-03-25 02:30:00",
    "2040-02-30 00:00:00",
};
constexpr std::size_t COMMON_COUNT = std::size(COMMON_CASES);

// One register type: what it holds at either end, what lies one beyond, why that is refused,
// and which common cases it holds ('T' taken, '.' refused, in the order above). Ends left out
// come from the definition: a choice's first and last text and the text shown for the index
// past them, a text's full and one-too-long length.
struct sKindRow
{
    const char* kind;
    const char* least;
    const char* most;
    const char* below; // nullptr: nothing lies below
    const char* above;
    unsigned beyond;   // the reason past either end
    unsigned noValue;  // the reason for a text that is no value of the type; 0: every text is
    const char* takes;
};

const sKindRow ROWS[] = {
    {"Float×2", "-3.4028235e38", "3.4028235e38", "-3.5e38", "3.5e38", IDS_WRITE_NUMBER_OVERFLOW, IDS_WRITE_NOT_NUMBER,
     "TTT........"},
    {"Double×4", "-1.7976931348623157e308", "1.7976931348623157e308", "-1.8e308", "1.8e308", IDS_WRITE_NUMBER_OVERFLOW,
     IDS_WRITE_NOT_NUMBER, "TTT........"},
    {"Integer×1 signed", "-32768", "32767", "-32769", "32768", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE, "T.........."},
    {"Integer×1 unsigned", "0", "65535", "-1", "65536", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE, "..........."},
    {"Integer×1 hexadecimal", "0", "FFFF", "-1", "10000", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE, "..........."},
    {"Integer×1 hexadecimal bit field", "0", "FFFF", "-1", "10000", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE,
     "..........."},
    {"Long×2 signed", "-2147483648", "2147483647", "-2147483649", "2147483648", IDS_WRITE_WHOLE_OUTSIDE,
     IDS_WRITE_NOT_WHOLE, "T.........."},
    {"Long×2 unsigned", "0", "4294967295", "-1", "4294967296", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE,
     "..........."},
    {"Long×2 hexadecimal", "0", "FFFFFFFF", "-1", "100000000", IDS_WRITE_WHOLE_OUTSIDE, IDS_WRITE_NOT_WHOLE,
     "..........."},
    {"Menue×1", nullptr, nullptr, nullptr, nullptr, IDS_WRITE_NOT_CHOICE, IDS_WRITE_NOT_CHOICE, "..........."},
    {"Unixtime×2", "1970-01-01 00:00:00", "2106-02-07 06:28:15", "1969-12-31 23:59:59", "2106-02-07 06:28:16",
     IDS_WRITE_DATE_OUTSIDE, IDS_WRITE_NOT_DATE, "....TTTT.T."},
    {"Text×4", "", nullptr, nullptr, nullptr, IDS_WRITE_TEXT_NOT_HELD, 0, "TT........."},
    {"Text×8", "", nullptr, nullptr, nullptr, IDS_WRITE_TEXT_NOT_HELD, 0, "TTT........"},
    {"Text×10", "", nullptr, nullptr, nullptr, IDS_WRITE_TEXT_NOT_HELD, 0, "TTTTTTTTTTT"},
    {"Code×4", "", nullptr, nullptr, nullptr, IDS_WRITE_CODE_NOT_HELD, 0, "TT........."},
};

// The kind of register a definition is, as far as what it can hold goes.
QString KindOf(const Cusewert& def)
{
    QString kind = QStringLiteral("%1×%2").arg(def.GetTypeName(nullptr)).arg(def.count);
    if (def.type == TYPE_INTEGER || def.type == TYPE_LONG)
        kind += def.isHex ? u" hexadecimal" : def.isUnsigned ? u" unsigned" : u" signed";
    if (def.bitNames)
        kind += u" bit field";
    return kind;
}

// The definition's conversion at the scratch registers: every field that decides what its
// registers hold and how they read.
std::unique_ptr<Cusewert> AtScratch(const Cusewert& def)
{
    auto copy = std::make_unique<Cusewert>();
    copy->macro = def.macro;
    copy->type = def.type;
    copy->count = def.count;
    copy->format = def.format;
    copy->isUnsigned = def.isUnsigned;
    copy->isHex = def.isHex;
    copy->bitNames = def.bitNames;
    copy->protection = def.protection;
    for (int language = 0; language < kLanguageCount; ++language) {
        copy->enums[language] = def.enums[language];
        copy->texts[language] = def.texts[language];
    }
    copy->reg = SCRATCH_REGISTER;
    // Of every version: the gate sends only what the meter's version defines.
    copy->versionBits = ~std::uint32_t{0};
    return copy;
}

// The German reason's text before its first conversion: what kind of refusal it is.
QString ReasonKind(unsigned id)
{
    return LoadLangString(id).section(u'%', 0, 0);
}

// What a taken text must leave in the registers, worked out apart from the program: the low
// bits of a whole number, the IEEE bits of a number, the seconds of a date's figures, the
// index of a choice, the bytes of a text.
std::vector<std::uint16_t> Expected(const Cusewert& def, const QString& text)
{
    std::vector<std::uint16_t> r(static_cast<std::size_t>(def.count), 0);
    const auto put32 = [&r](std::uint32_t v) {
        r[0] = static_cast<std::uint16_t>(v);
        r[1] = static_cast<std::uint16_t>(v >> 16);
    };
    switch (def.type) {
    case TYPE_FLOAT: {
        const auto f = static_cast<float>(text.toDouble());
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        put32(bits);
        break;
    }
    case TYPE_DOUBLE: {
        const double d = text.toDouble();
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 4; ++i)
            r[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(bits >> (16 * i));
        break;
    }
    case TYPE_INTEGER: r[0] = static_cast<std::uint16_t>(text.toLongLong(nullptr, def.isHex ? 16 : 10)); break;
    case TYPE_LONG: put32(static_cast<std::uint32_t>(text.toLongLong(nullptr, def.isHex ? 16 : 10))); break;
    case TYPE_MENUE: r[0] = static_cast<std::uint16_t>(def.enums[LANG_DE].indexOf(text)); break;
    case TYPE_UNIXTIME: {
        // The figures as they stand, counted from 1970 without a time zone.
        const QDateTime figures(QDate::fromString(text.left(10), Qt::ISODate),
                                QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")), QTimeZone::utc());
        put32(static_cast<std::uint32_t>(figures.toSecsSinceEpoch()));
        break;
    }
    default: {
        const QByteArray bytes = text.toLatin1();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            r[static_cast<std::size_t>(i / 2)] |= static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << (8 * (i % 2)));
        break;
    }
    }
    return r;
}

class HeldAsTypedSimTest : public ParSimTest
{
protected:
    std::vector<std::uint16_t> Registers(int count)
    {
        std::vector<std::uint16_t> r;
        for (int i = 0; i < count; ++i)
            r.push_back(static_cast<std::uint16_t>(
                m_sim.Command(QStringLiteral("get 1 %1").arg(SCRATCH_REGISTER + i)).section(u' ', 1).toUInt()));
        return r;
    }
};

TEST_F(HeldAsTypedSimTest, EveryTypeOfTheCatalogueHoldsWhatItTakesAndNamesWhatItDoesNot)
{
    // Outside UTC, where the meter's wall clock and UTC differ.
    CScopedTimeZone zone("Europe/Berlin");
    // One definition of each kind the catalogue uses, in any of its versions.
    std::map<QString, const Cusewert*> kinds;
    for (const CUSMWerte* version : s_catalogue->versions)
        for (const Cusewert* def : *version)
            kinds.emplace(KindOf(*def), def);
    ASSERT_FALSE(kinds.empty());
    for (const auto& [kind, catalogued] : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const auto row = std::find_if(std::begin(ROWS), std::end(ROWS), [&](const sKindRow& r) {
            return kind == QString::fromUtf8(r.kind);
        });
        if (row == std::end(ROWS)) {
            ADD_FAILURE() << "the catalogue uses " << kind.toStdString() << " (" << catalogued->macro.toStdString()
                          << "), which has no row: what does it hold?";
            continue;
        }
        ASSERT_EQ(std::strlen(row->takes), COMMON_COUNT);
        const std::unique_ptr<Cusewert> def = AtScratch(*catalogued);
        const QStringList choices = def->enums[LANG_DE];
        const int bytes = 2 * def->count;
        const auto own = [&](const char* given, const QString& otherwise) {
            return given ? QString::fromUtf8(given) : otherwise;
        };
        std::vector<std::pair<QString, bool>> cases = {
            {own(row->least, choices.value(0)), true},
            {own(row->most, def->type == TYPE_MENUE ? choices.value(choices.size() - 1) : QString(bytes, u'Q')), true},
            {own(row->above, def->type == TYPE_MENUE ? def->GetEnumTextAt(static_cast<int>(choices.size()))
                                                     : QString(bytes + 1, u'Q')),
             false},
        };
        if (row->below)
            cases.emplace_back(QString::fromUtf8(row->below), false);
        for (std::size_t i = 0; i < COMMON_COUNT; ++i)
            cases.emplace_back(QString::fromUtf8(COMMON_CASES[i]), row->takes[i] == 'T');

        for (const auto& [text, taken] : cases) {
            SCOPED_TRACE(text.toStdString());
            const std::vector<std::uint16_t> before = Registers(def->count);
            const long long writes = Count("writes");
            QString reason;
            const bool sent = Write(*def, text, &reason);
            EXPECT_EQ(sent, taken) << reason.toStdString();
            if (sent != taken)
                continue;
            if (!taken) {
                // Named, and nothing sent: the meter holds what it held.
                const bool named =
                    reason.startsWith(ReasonKind(row->beyond)) || (row->noValue != 0 && reason.startsWith(ReasonKind(row->noValue)));
                EXPECT_TRUE(named) << reason.toStdString();
                EXPECT_EQ(Count("writes"), writes);
                EXPECT_EQ(Registers(def->count), before);
                continue;
            }
            EXPECT_EQ(reason, QString());
            // The meter holds the bits worked out apart from the program ...
            const std::vector<std::uint16_t> expected = Expected(*def, text);
            std::vector<std::uint16_t> held;
            ASSERT_TRUE(WaitUntil([&] {
                held = Registers(def->count);
                return Count("writes") > writes && held == expected;
            })) << "held " << ::testing::PrintToString(held) << ", expected " << ::testing::PrintToString(expected);
            // ... and the program reads them back as typed.
            if (def->type == TYPE_TEXT || def->type == TYPE_CODE) {
                QString shown;
                EXPECT_EQ(def->FormatRaw(shown, held.data(), true), text);
                continue;
            }
            double read = 0;
            ASSERT_TRUE(def->RegistersToNumber(held.data(), &read));
            double typed = 0;
            ASSERT_TRUE(def->ParseDouble(m_meter, text, &typed, true));
            if (def->type == TYPE_FLOAT)
                typed = static_cast<float>(typed);
            EXPECT_EQ(read, typed);
            if (def->type == TYPE_UNIXTIME) {
                QString shown;
                EXPECT_EQ(def->FormatRaw(shown, held.data(), true), text);
            }
        }
    }
}

// Registers made for the meter's version before it was identified as another: the gate
// sends only what its version defines now, and a macro that version lacks is not written
// into the register the old version gave it.
TEST_F(HeldAsTypedSimTest, AMacroTheMetersVersionNoLongerDefinesIsRefused)
{
    const Cusewert* kv = Def("Kv_R1");
    ASSERT_NE(kv, nullptr);
    QString reason;
    const std::optional<CTypedRegisters> registers = TypedRegisters(kv, m_meter, "1000", true, &reason);
    ASSERT_TRUE(registers) << reason.toStdString();
    SetFloat(KV_R1, 5.0f);
    COwnCatalogueVersion version(*MeterCatalogue(), m_meter);
    version.Drop("Kv_R1");
    version.Enter();
    const long long writes = Count("writes");
    const sUserWrite write{.meter = m_meter, .registers = *registers, .history = {}, .window = 0, .cookie = 0};
    sSentWrite sent;
    std::optional<CWritePass> pass = MayWrite(EAct::WriteValue, &reason);
    ASSERT_TRUE(pass) << reason.toStdString();
    EXPECT_FALSE(SendUserWrite(std::move(*pass), write, sent, &reason));
    EXPECT_EQ(reason, LoadLangString(IDS_WRITE_NOT_IN_VERSION));
    EXPECT_EQ(Count("writes"), writes);
    EXPECT_EQ(Count(qPrintable(QStringLiteral("get 1 %1").arg(KV_R1 + 1))), 0x40A0); // 5.0f as before
}

} // namespace
