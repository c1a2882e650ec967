// Status-bit names: reading the five files, sets per path and version range, texts of bits.
#include "CatalogueTestSupport.h"
#include "core/platform/RuntimeLocale.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own program and settings folders, so the bit name files and version files it
// writes cannot affect another test.
struct BitFolder : sCatalogueDirs
{
    CMatrixCatalogue catalogue;
    CMessageBoxCapture boxes;
    // Wraps the body in the XML header and the root element and stores it as UTF-8. A file that
    // must not parse is written with WriteBytes instead.
    void Xml(const char* name, const QString& body)
    {
        WriteBytes(Program(QString::fromLatin1(name)), (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bitvalues>") + body
                                                        + QStringLiteral("</bitvalues>\n")).toUtf8());
    }
};

// Five sets, of which four survive reading, in the order Stat, XYZ0ST, A0B0, Opt; the tests index
// them by that order. In Stat, bit 16 stands before bit 5 on purpose, to show that an out-of-range
// number ends the reading of the set.
const QString kGerman = QStringLiteral(
    "<bitnames macro=\"Stat\"><bit num=\"0\" rot=\"true\">A</bit><bit num=\"3\">B</bit><bit num=\"16\">C</bit><bit num=\"5\">D</bit></bitnames>"
    "<bitnames macro=\"XYZ0ST\" mult=\"path\" firstver=\"100\" lastver=\"120\"><bit num=\"1\">P</bit></bitnames>"
    "<bitnames macro=\"NoDigit\" mult=\"path\"><bit num=\"1\">N</bit></bitnames>"
    "<bitnames macro=\"A0B0\" mult=\"path\"><bit num=\"1\">T</bit></bitnames>"
    "<bitnames macro=\"Opt\" status=\"false\" firstver=\"x\"><bit num=\"2\">O</bit></bitnames>");

} // namespace

TEST(BitNames, ReadingSetsAndLanguages)
{
    BitFolder f;
    f.Xml("bitnames_de.xml", kGerman);
    // Covers three cases of a translation: an empty text, a macro the German file does not have,
    // and a set whose version range differs from the German one.
    f.Xml("bitnames_en.xml", QStringLiteral("<bitnames macro=\"Stat\"><bit num=\"0\">Ae</bit><bit num=\"3\"></bit></bitnames>"
                                            "<bitnames macro=\"Other\"><bit num=\"0\">Z</bit></bitnames>"
                                            "<bitnames macro=\"XYZ0ST\" firstver=\"100\"><bit num=\"1\">wrong range</bit></bitnames>"));
    // A broken language file must neither fail the load nor raise a message.
    WriteBytes(f.Program("bitnames_ru.xml"), QByteArrayLiteral("not xml at all <"));
    WriteVersionFile(f.Program("USM_110.tvq"), {Line(1, QStringLiteral("A-1"), QStringLiteral("Stat"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%04X"))});
    ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
    EXPECT_TRUE(f.boxes.texts.isEmpty());
    const CBitValues& sets = f.catalogue.bitValues;
    // The English-only set "Other" adds nothing either: the German file alone decides which sets
    // exist.
    ASSERT_EQ(sets.size(), 4u); // NoDigit has no "0" to stand for the path
    const CBitNames* stat = sets[0];
    EXPECT_EQ(stat->names[LANG_DE][0], QStringLiteral("A"));
    EXPECT_EQ(stat->names[LANG_EN][0], QStringLiteral("Ae"));
    EXPECT_EQ(stat->names[LANG_EN][3], QStringLiteral("B")); // an empty English text keeps German
    EXPECT_EQ(stat->names[LANG_RU][0], QStringLiteral("A"));  // the Russian file is no XML
    EXPECT_EQ(stat->names[LANG_DE][5], QString());            // bit 16 ended the reading
    EXPECT_TRUE(stat->red[0]);
    EXPECT_FALSE(stat->red[3]);
    // Counted from zero, the "0" in XYZ0ST is at index 3.
    EXPECT_EQ(sets[1]->pathPosition, 3);
    // The English set has no lastver and so does not match the range 100 to 120; its text is
    // ignored and the German "P" stays.
    EXPECT_EQ(sets[1]->names[LANG_EN][1], QStringLiteral("P"));
    EXPECT_EQ(sets[2]->macro, QStringLiteral("A0B0"));
    EXPECT_EQ(sets[2]->pathPosition, 3); // the last "0"
    EXPECT_FALSE(sets[3]->status);
    EXPECT_EQ(sets[3]->firstVersion, 0); // malformed attribute keeps the default
    EXPECT_EQ(sets[3]->lastVersion, 65535);
    // Valid bits run from 0 to 15; a number on either side gives an empty text instead of an
    // access outside the array.
    EXPECT_EQ(stat->GetBitName(16), QString());
    EXPECT_EQ(stat->GetBitName(-1), QString());
    // Compares pointers: the definition refers to the set owned by the catalogue, not to a copy.
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("Stat"))->bitNames, stat);
}

TEST(BitNames, PerPathSetsVersionRangesAndCollecting)
{
    BitFolder f;
    f.Xml("bitnames_de.xml", kGerman);
    QStringList lines;
    // Makes XYZ0ST to XYZ7ST with registers 10 to 17 and the descriptions "Status Pfad 1" to
    // "Status Pfad 8".
    for (int p = 0; p < 8; ++p)
        lines << Line(10 + p, QStringLiteral("B-%1").arg(p + 1), QStringLiteral("XYZ%1ST").arg(p), 1, QStringLiteral("Integer"), QStringLiteral("A"),
                      QString(), QStringLiteral("%04X"), QString(), QStringLiteral("Status Pfad %1").arg(p + 1));
    lines << Line(1, QStringLiteral("A-1"), QStringLiteral("Stat"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%04X"), QString(), QStringLiteral("Status"));
    lines << Line(2, QStringLiteral("A-2"), QStringLiteral("Opt"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%04X"));
    lines << Line(3, QStringLiteral("A-3"), QStringLiteral("XYZ"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%04X"));
    WriteVersionFile(f.Program("USM_110.tvq"), lines);
    // Both files hold the same lines, so the differences below come from the version number alone:
    // 110 lies within 100 to 120, 121 lies outside.
    WriteVersionFile(f.Program("USM_121.tvq"), lines);
    ASSERT_TRUE(f.catalogue.Load(f.program.path(), f.settings.path()));
    CUSMWerte* v121 = f.catalogue.versions[0];
    CUSMWerte* v110 = f.catalogue.versions[1];
    EXPECT_EQ(v110->FindByMacro(QStringLiteral("XYZ7ST"))->bitNames, f.catalogue.bitValues[1]);
    // Equal lines with the same bit set, here none, share one definition across versions.
    EXPECT_EQ(v110->FindByMacro(QStringLiteral("XYZ")), v121->FindByMacro(QStringLiteral("XYZ")));
    EXPECT_EQ(v110->FindByMacro(QStringLiteral("XYZ"))->bitNames, nullptr); // shorter than the path position
    EXPECT_EQ(v121->FindByMacro(QStringLiteral("XYZ7ST"))->bitNames, nullptr); // outside 100..120
    // Different sets make different definitions: the versions share no XYZnST definition.
    EXPECT_NE(v110->FindByMacro(QStringLiteral("XYZ0ST")), v121->FindByMacro(QStringLiteral("XYZ0ST")));

    // Set before the titles are read, because descriptions are kept per language.
    SelectRuntimeLocale(LANG_DE);
    CFakeMeter six(v110);
    std::vector<sBitNameEntry> list;
    CollectUsmBitNames(&six, list, false);
    // A0B0 is missing because no definition in this version uses it. The list follows the order of
    // the sets, not of the lines, where the XYZ macros come first.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].set->macro, QStringLiteral("Stat"));
    EXPECT_EQ(list[1].set->macro, QStringLiteral("XYZ0ST"));
    EXPECT_EQ(list[2].set->macro, QStringLiteral("Opt"));
    // The path digit in the macro is the index into definitions.
    EXPECT_EQ(list[1].definitions[7]->macro, QStringLiteral("XYZ7ST"));
    // The title of a per-path set drops the path number: "Status Pfad 1" becomes "Status Pfad".
    EXPECT_EQ(GetBitSetTitle(list[1]), QStringLiteral("Status Pfad"));
    EXPECT_EQ(GetBitSetTitle(list[0]), QStringLiteral("Status"));
    // Opt is the set marked status="false", and with true the list shrinks from three to two. The
    // size also shows that the reused list is refilled, not appended to.
    CollectUsmBitNames(&six, list, true);
    EXPECT_EQ(list.size(), 2u);
    // With the second argument true the meter has fewer paths: index 2 is still filled and index 3
    // is null.
    CFakeMeter three(v110, true);
    CollectUsmBitNames(&three, list, false);
    EXPECT_NE(list[1].definitions[2], nullptr);
    EXPECT_EQ(list[1].definitions[3], nullptr);
}

TEST(BitNames, TextsOfSetBits)
{
    SelectRuntimeLocale(LANG_DE);
    CBitNames set;
    for (auto& names : set.names) {
        names[0] = QStringLiteral("A");
        names[3] = QStringLiteral("B");
    }
    CUSMWerte version(100, QString());
    // The version's bit must also be set in the definition's versionBits below, which ties the two
    // together without loading a catalogue.
    version.versionBit = 1;
    CFakeMeter meter(&version);
    Cusewert d;
    d.type = TYPE_INTEGER;
    d.count = 1;
    d.reg = 7;
    d.versionBits = 1;
    d.bitNames = &set;
    CFakeRegisters regs;
    QString text;
    // Register 7 has no value yet, which gives an empty text.
    EXPECT_EQ(d.GetStatusBitsText(text, &meter, &regs, QStringLiteral(", ")), QString());
    regs.Set(7, {0x0009});
    // 0x0009 has bits 0 and 3 set. The names come lowest bit first, with the separator only
    // between them.
    EXPECT_EQ(d.GetStatusBitsText(text, &meter, &regs, QStringLiteral(", ")), QStringLiteral("A, B"));
    regs.Set(7, {0x0008});
    // Only bit 3 is set, so no separator leads the text, and nothing remains of the previous
    // result although the same string is passed again.
    EXPECT_EQ(d.GetStatusBitsText(text, &meter, &regs, QStringLiteral(", ")), QStringLiteral("B"));
    regs.Set(7, {0x0004});
    // 0x0004 is bit 2, which has no name, so a set bit without a name adds nothing.
    EXPECT_EQ(d.GetStatusBitsText(text, &meter, &regs, QStringLiteral(", ")), QString());
}
