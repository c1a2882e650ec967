// Loading version files and overlays: file names, line rules, headers, formats, overlays.
#include "CatalogueTestSupport.h"
#include "core/meter/catalogue/Scramble.h"

#include <gtest/gtest.h>

namespace {

// These tests write small version files and overlays into fresh folders, load them through
// CMatrixCatalogue, and compare the definitions, the return value of Load and the captured message
// boxes. A fixture line is built with Line, whose omitted columns take defaults, and written in
// scrambled form. Overlays add Russian, Polish and Spanish texts on top of the German and English
// ones of a version file. The expected messages are compared letter by letter, so a changed
// wording or blank in the loader shows up here. The last test leaves the catalogue aside and
// checks the scrambling routine alone.
const QString kHeaderA = Line(65535, QStringLiteral("A-0"), QStringLiteral("HDR_A"), 0, QStringLiteral("Integer"), QStringLiteral("A"),
                              QString(), QStringLiteral("%d"), QString(), QStringLiteral("Durchfluss"), QStringLiteral("Flow"));
// The default columns leave the texts empty, so a definition made from this line reads "A-1: no
// text" in English unless an overlay names it.
const QString kValue = Line(1000, QStringLiteral("A-1"), QStringLiteral("Flow"));

// The folders are the base class, so they are built before the catalogue and outlive it. The box
// capture is in place before Load can be called, which keeps error messages out of the user's
// sight and readable by the test.
struct CatalogueFolder : sCatalogueDirs
{
    CMatrixCatalogue catalogue;
    CMessageBoxCapture boxes;
    bool Load() { return catalogue.Load(program.path(), settings.path()); }
};

} // namespace

// File names are matched with case: usm_013.tvq and USM_014.TVQ are passed over, and
// USM_012_ru.tvq is taken as an overlay rather than a version. That leaves 12 and 7 of the five
// files.
TEST(VersionFiles, NamesAndOrder)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_007.tvq"), {kValue});
    WriteVersionFile(f.Program("USM_012.tvq"), {kValue});
    WriteScrambled(f.Program("USM_012_ru.tvq"), QStringLiteral("Flow;;;Поток;\n"), 1251);
    WriteVersionFile(f.Program("usm_013.tvq"), {kValue});
    WriteVersionFile(f.Program("USM_014.TVQ"), {kValue});
    ASSERT_TRUE(f.Load()) << f.boxes.texts.join(u'|').toStdString();
    ASSERT_EQ(f.catalogue.versions.size(), 2u);
    // Versions are ordered from the highest number down, and the bits follow that order: version
    // 12 gets bit value 1 and version 7 gets 2, although 007 was written first.
    EXPECT_EQ(f.catalogue.versions[0]->versionNumber, 12);
    EXPECT_EQ(f.catalogue.versions[0]->versionBit, 1u);
    EXPECT_EQ(f.catalogue.versions[1]->versionNumber, 7);
    EXPECT_EQ(f.catalogue.versions[1]->versionBit, 2u);
    // Identical lines of both versions share one definition carrying both bits.
    ASSERT_EQ(f.catalogue.definitions.size(), 1u);
    // 3 is 1 | 2, the bits of both versions.
    EXPECT_EQ(f.catalogue.definitions[0]->versionBits, 3u);
    // Only version 12 has an overlay, yet its text sits in the shared definition and is therefore
    // seen through version 7 as well.
    EXPECT_EQ(f.catalogue.definitions[0]->texts[LANG_RU], QStringLiteral("Поток"));
}

// The search accepts a number of two digits, but the path to open is rebuilt from the number with
// three. USM_12.tvq is thus found as 12 and then sought as USM_012.tvq, which does not exist, so
// the whole load fails.
TEST(VersionFiles, ShortNumberIsFoundButNotOpened)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_12.tvq"), {kValue});
    EXPECT_FALSE(f.Load());
    ASSERT_EQ(f.boxes.texts.size(), 1);
    // The two blanks before "öffnen" belong to the message. The second line is the system's own
    // error text.
    EXPECT_EQ(f.boxes.texts[0],
              QStringLiteral("Kann %1/USM_012.tvq nicht  öffnen\nNo such file or directory").arg(f.program.path()));
}

TEST(VersionFiles, NoVersionFile)
{
    CatalogueFolder f;
    EXPECT_FALSE(f.Load());
    ASSERT_EQ(f.boxes.texts.size(), 1);
    EXPECT_EQ(f.boxes.texts[0], QStringLiteral("Fatal: kein tvq-File in %1 gefunden.\nBitte installieren Sie Quorvalent neu.").arg(f.program.path()));
}

// Every version needs a bit of its own in versionBits, so their number is limited; 33 files are
// one more than 32 bits can hold.
TEST(VersionFiles, TooManyVersions)
{
    CatalogueFolder f;
    for (int v = 1; v <= 33; ++v)
        WriteVersionFile(f.Program(MakeVersionFileName(v)), {kValue});
    EXPECT_FALSE(f.Load());
    // value(0) gives an empty string when no box was shown, so the check fails cleanly instead of
    // reading past the end of the list.
    EXPECT_EQ(f.boxes.texts.value(0), QStringLiteral("Fatal: Too many USM versions installed"));
}

// One table of lines that make a whole version file invalid or stay valid.
TEST(VersionFiles, LineRules)
{
    // This line has 18 columns, the last two empty. A valid line has exactly 19: adding ";x" makes
    // it valid, while ";x;y" gives 20 and is refused.
    const QString c18 = QStringLiteral("1000;A-1;C;V;2;Float;;A;;%f;;;;;t;t;;");
    const QString c20 = c18 + QStringLiteral(";x;y");
    // The pairs mark the limits of the rules. A coordinate has one or two capital letters, a
    // hyphen and a number, so AB-3 passes while Ab-3, ABC-3 and A3 do not. Type names are matched
    // with case. An empty format is refused for Float but accepted for Unixtime. On a heading line
    // "Pfad 8" is the highest path accepted, since "Pfad 9" fails. Register 0 is valid.
    struct sCase
    {
        QString line;
        bool valid;
    } cases[] = {
        {c18, false},
        {c18 + QStringLiteral(";x"), true},
        {c20, false},
        {QString(), false},
        {QStringLiteral(";") + c18, false},                                    // empty first column does not count
        {QStringLiteral("  1000 ; A-1 ;C;V;2;Float;;A;;%f;;;;;t;t;;;x"), true}, // blanks trimmed
        {Line(1000, QStringLiteral("AB-3"), QStringLiteral("V")), true},
        {Line(1000, QStringLiteral("Ab-3"), QStringLiteral("V")), false},
        {Line(1000, QStringLiteral("ABC-3"), QStringLiteral("V")), false},
        {Line(1000, QStringLiteral("A3"), QStringLiteral("V")), false},
        {Line(1000, QStringLiteral("A-x"), QStringLiteral("V")), false},
        {Line(1000, QStringLiteral("A-1"), QString()), false},
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 21), false},
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("float")), false},
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("Q")), false},
        {Line(0, QStringLiteral("A-1"), QStringLiteral("V")), true},
        {QStringLiteral("1x;A-1;C;V;2;Float;;A;;%f;;;;;t;t;;;x"), false},
        {QStringLiteral("1000;A-1;Q;V;2;Float;;A;;%f;;;;;t;t;;;x"), false},    // no access class
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("A"), QString(), QString()), false},
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Unixtime"), QStringLiteral("A"), QString(), QString()), true},
        {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 1, QStringLiteral("Menue"), QStringLiteral("N"), QString(), QStringLiteral("Aus|Ein"), QStringLiteral("{Off|On}")), false},
        {Line(1000, QStringLiteral("J-0"), QStringLiteral("V"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%d"), QString(), QStringLiteral("Pfad 9")), false},
        {Line(1000, QStringLiteral("J-0"), QStringLiteral("V"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%d"), QString(), QStringLiteral("Pfad 8")), true},
    };
    for (const sCase& c : cases) {
        // A new folder and catalogue for each case keep files and messages of one case out of the
        // next. As USM_100.tvq is the sole version file, one bad line is enough to make Load
        // return false.
        CatalogueFolder f;
        WriteVersionFile(f.Program("USM_100.tvq"), {kHeaderA, c.line});
        EXPECT_EQ(f.Load(), c.valid) << c.line.toStdString();
        if (!c.valid) {
            // One bad line must give one message, not a second one from a later stage of loading.
            ASSERT_EQ(f.boxes.texts.size(), 1) << c.line.toStdString();
            // A menu list without braces has a message of its own, which quotes the list instead
            // of the file. The case is recognised by its text, so another case containing
            // "Aus|Ein" would be expected to give that message too.
            const bool menu = c.line.contains(u"Aus|Ein");
            EXPECT_EQ(f.boxes.texts[0], menu ? QStringLiteral("Menu seltsam:\n Aus|Ein")
                                             : QStringLiteral("File %1 ungültig").arg(f.Program("USM_100.tvq")))
                << c.line.toStdString();
        }
    }
}

TEST(VersionFiles, FirstLineAndScrambling)
{
    CatalogueFolder f;
    // Written unscrambled: descrambling turns it into noise, so the first line is wrong.
    WriteBytes(f.Program("USM_100.tvq"), QByteArrayLiteral("CTSv1\n") + kValue.toLatin1() + '\n');
    // A wrong first line gives the same message as a bad value line, so the box alone does not
    // tell the two apart.
    EXPECT_FALSE(f.Load());
    EXPECT_EQ(f.boxes.texts.value(0), QStringLiteral("File %1 ungültig").arg(f.Program("USM_100.tvq")));
}

// A line counts once its line feed is read. The first value ends in CR LF and is loaded; the
// second has no line feed and is dropped without a message, while Load still succeeds.
TEST(VersionFiles, LastLineWithoutLineFeedAndZeroByte)
{
    CatalogueFolder f;
    WriteScrambled(f.Program("USM_100.tvq"),
                   QStringLiteral("CTSv1\n") + kValue + QStringLiteral("\r\n") + Line(1002, QStringLiteral("A-2"), QStringLiteral("Unread")), 437);
    ASSERT_TRUE(f.Load());
    EXPECT_NE(f.catalogue.FindByMacro(nullptr, QStringLiteral("Flow")), nullptr);
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("Unread")), nullptr);
}

// The lines are written out of order on purpose, with J-2 on a lower register (2000) than J-1
// (2002), so that sorting by register or by file position would give a different result from
// sorting by coordinate.
TEST(VersionFiles, HeadersPathsAndSort)
{
    CatalogueFolder f;
    // Register 65535 marks a line that gives only a heading, here for column J.
    const QString hdrJ = Line(65535, QStringLiteral("J-0"), QStringLiteral("HDR_J"), 0, QStringLiteral("Integer"), QStringLiteral("A"),
                              QString(), QStringLiteral("%d"), QString(), QStringLiteral("Pfad 3"), QStringLiteral("Path 3"));
    // This heading line has a real register, so it fills the heading of column AA and is a value
    // at AA-0 as well.
    const QString hdrAA = Line(3000, QStringLiteral("AA-0"), QStringLiteral("Opt"), 1, QStringLiteral("Integer"), QStringLiteral("N"),
                               QString(), QStringLiteral("%d"), QString(), QStringLiteral("Optionen"), QStringLiteral("Options"));
    WriteVersionFile(f.Program("USM_100.tvq"), {Line(2000, QStringLiteral("J-2"), QStringLiteral("J2")), hdrJ, hdrAA,
                                                Line(2002, QStringLiteral("J-1"), QStringLiteral("J1")), kValue, kHeaderA});
    ASSERT_TRUE(f.Load());
    const CUSMWerte* v = f.catalogue.versions[0];
    QStringList order;
    for (const Cusewert* d : *v)
        order << d->macro;
    // The 65535 header lines are no definitions; a header with a register is one.
    EXPECT_EQ(order, (QStringList{QStringLiteral("Flow"), QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("Opt")}));
    // The path counts from 0, so "Pfad 3" gives 2. A heading without a path (A) and a column
    // without a heading (ZZ) both give -1.
    EXPECT_EQ(v->GetMenuPath(QStringLiteral("J")), 2);
    EXPECT_EQ(v->GetMenuPath(QStringLiteral("A")), -1);
    EXPECT_EQ(v->GetMenuPath(QStringLiteral("ZZ")), -1);
    EXPECT_EQ(v->headers[LANG_DE].value(CoordinateLettersToIndex(QStringLiteral("AA"))), QStringLiteral("Optionen"));
    CFakeMeter meter(f.catalogue.versions[0]);
    // The menu name is the column letters, a colon and the heading, here the German one.
    EXPECT_EQ(f.catalogue.FindByMacro(&meter, QStringLiteral("J1"))->GetMenuName(&meter), QStringLiteral("J: Pfad 3"));
}

TEST(VersionFiles, EmptyTextsFallBackToCoordinate)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"), {Line(1000, QStringLiteral("B-7"), QStringLiteral("V"))});
    ASSERT_TRUE(f.Load());
    const Cusewert* d = f.catalogue.FindByMacro(nullptr, QStringLiteral("V"));
    EXPECT_EQ(d->texts[LANG_DE], QStringLiteral("B-7: kein Text"));
    EXPECT_EQ(d->texts[LANG_EN], QStringLiteral("B-7: no text"));
    CFakeMeter meter(f.catalogue.versions[0]);
    EXPECT_EQ(d->GetMenuName(&meter), QStringLiteral("???"));
}

TEST(VersionFiles, InvalidFormatIsReplacedWithOneWarning)
{
    // The warning is given once per program run, not per catalogue. Without this reset, an earlier
    // test that had used it up would leave the box list empty here.
    ResetCatalogueFormatWarning();
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"),
                     {Line(1000, QStringLiteral("A-1"), QStringLiteral("I"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%5.1f")),
                      Line(1001, QStringLiteral("A-2"), QStringLiteral("F"), 2, QStringLiteral("Float"), QStringLiteral("A"), QString(), QStringLiteral("%s%f")),
                      Line(1003, QStringLiteral("A-3"), QStringLiteral("L"), 2, QStringLiteral("Long"), QStringLiteral("A"), QString(), QStringLiteral("%n%d")),
                      Line(1005, QStringLiteral("A-4"), QStringLiteral("D"), 4, QStringLiteral("Double"), QStringLiteral("A"), QString(), QStringLiteral("%.3e")),
                      Line(1009, QStringLiteral("A-5"), QStringLiteral("H"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%04X"))});
    ASSERT_TRUE(f.Load());
    ASSERT_EQ(f.boxes.texts.size(), 1);
    // The one warning names the first bad value, I; the replacements for F and L happen silently.
    EXPECT_EQ(f.boxes.texts[0], QStringLiteral("%1, I: invalid Format %5.1f, using %d").arg(f.Program("USM_100.tvq")));
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("I"))->format, QStringLiteral("%d"));
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("F"))->format, QStringLiteral("%g"));
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("L"))->format, QStringLiteral("%d"));
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("D"))->format, QStringLiteral("%.3e"));
    // %04X is valid for an Integer, and the X also marks the value as hexadecimal and unsigned.
    const Cusewert* hex = f.catalogue.FindByMacro(nullptr, QStringLiteral("H"));
    EXPECT_TRUE(hex->isHex);
    EXPECT_TRUE(hex->isUnsigned);
    // A second catalogue of the same run stays silent.
    CatalogueFolder g;
    // %f on an Integer would bring the warning again if its state were kept in the catalogue.
    WriteVersionFile(g.Program("USM_100.tvq"), {Line(1000, QStringLiteral("A-1"), QStringLiteral("I"), 1, QStringLiteral("Integer"), QStringLiteral("A"), QString(), QStringLiteral("%f"))});
    ASSERT_TRUE(g.Load());
    EXPECT_TRUE(g.boxes.texts.isEmpty());
}

// A unit starting with & names the menu value whose choice supplies the unit. VelUnit stands after
// V in the file, so the name has to be resolved even when its target comes later.
TEST(VersionFiles, UnitSelector)
{
    CatalogueFolder f;
    const QString sel = Line(1020, QStringLiteral("A-10"), QStringLiteral("VelUnit"), 1, QStringLiteral("Menue"), QStringLiteral("N"),
                             QString(), QStringLiteral("{m/s|ft/s}"), QStringLiteral("{m/s|ft/s}"));
    WriteVersionFile(f.Program("USM_100.tvq"), {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("&VelUnit")), sel});
    ASSERT_TRUE(f.Load());
    // The selector is the very definition in the catalogue, not a copy, hence the comparison of
    // pointers.
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("V"))->unitSelector, f.catalogue.FindByMacro(nullptr, QStringLiteral("VelUnit")));

    CatalogueFolder g;
    WriteVersionFile(g.Program("USM_100.tvq"), {Line(1000, QStringLiteral("A-1"), QStringLiteral("V"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("&Nope"))});
    // An unknown selector is an error of the whole load, unlike a bad format, which is only
    // replaced.
    EXPECT_FALSE(g.Load());
    EXPECT_EQ(g.boxes.texts.value(0), QStringLiteral("variable Unit &Nope not found, Matrix-version 100"));
}

// Definitions with the same macro that differ between versions are linked in a ring through
// nextVariant. Druck has register 500 in version 150 and 590 in version 146, so asking any one
// variant for a meter's register can lead to the variant that fits the meter.
TEST(VersionFiles, RingsAndVariants)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_150.tvq"), {kValue, Line(500, QStringLiteral("F-1"), QStringLiteral("Druck"))});
    WriteVersionFile(f.Program("USM_146.tvq"), {kValue, Line(590, QStringLiteral("F-1"), QStringLiteral("Druck")), Line(700, QStringLiteral("F-2"), QStringLiteral("Old"))});
    ASSERT_TRUE(f.Load());
    // versions[0] is 150 and versions[1] is 146, since the highest number comes first.
    CFakeMeter newer(f.catalogue.versions[0]);
    CFakeMeter older(f.catalogue.versions[1]);
    // Without a meter the lookup gives the variant of the newest version that has the macro.
    Cusewert* druck = f.catalogue.FindByMacro(nullptr, QStringLiteral("Druck"));
    EXPECT_EQ(druck->reg, 500);
    EXPECT_EQ(druck->GetRegister(&older), 590);
    // Two variants close the ring after two steps. Code that walks it must stop at its starting
    // point, as there is no null at the end.
    EXPECT_EQ(druck->nextVariant->nextVariant, druck);
    EXPECT_EQ(f.catalogue.FindByMacro(&older, QStringLiteral("Druck"))->reg, 590);
    // A value only the older version has.
    Cusewert* old = f.catalogue.FindByMacro(nullptr, QStringLiteral("Old"));
    ASSERT_NE(old, nullptr);
    // ExistsFor has to be asked first: for a meter without the value, GetRegister does not fail
    // but returns the definition's own register, 700.
    EXPECT_FALSE(Cusewert::ExistsFor(old, &newer));
    EXPECT_EQ(old->GetRegister(&newer), 700);
    EXPECT_EQ(f.catalogue.FindByMacro(&newer, QStringLiteral("Old")), nullptr);
    // The four are the shared Flow, the two variants of Druck, and Old.
    EXPECT_EQ(f.catalogue.definitions.size(), 4u);
}

// A macro used twice within one version is no error. Both definitions stay in the version, and
// lookup by macro gives the one at A-1, register 1000, so the one at A-2 is not reached by name.
TEST(VersionFiles, RepeatedMacroGivesTwoDefinitions)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"), {kValue, Line(1010, QStringLiteral("A-2"), QStringLiteral("Flow"))});
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.catalogue.versions[0]->size(), 2u);
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("Flow"))->reg, 1000);
}

// An overlay line has five columns: macro, unit, menu list, text and description. HEAD_A addresses
// the heading of column A. Errors in an overlay cost translations but never the load: Load stays
// true even though the Polish file is broken.
TEST(Overlays, TextsUnitsListsAndErrors)
{
    CatalogueFolder f;
    const QString menu = Line(1020, QStringLiteral("A-10"), QStringLiteral("Mode"), 1, QStringLiteral("Menue"), QStringLiteral("N"),
                              QString(), QStringLiteral("{Aus|Ein}"), QStringLiteral("{Off|On}"), QStringLiteral("Modus"), QStringLiteral("Mode"));
    const QString list3 = Line(1021, QStringLiteral("A-11"), QStringLiteral("Three"), 1, QStringLiteral("Menue"), QStringLiteral("N"),
                               QString(), QStringLiteral("{a|b|c}"), QStringLiteral("{A|B|C}"));
    WriteVersionFile(f.Program("USM_100.tvq"), {kHeaderA, Line(1000, QStringLiteral("A-1"), QStringLiteral("Flow"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("m3/h"), QStringLiteral("%f"), QString(), QStringLiteral("Fluss"), QStringLiteral("Flow")), menu, list3});
    WriteScrambled(f.Program("USM_100_ru.tvq"),
                   QStringLiteral("#Macro;Unit;Menu Text;Text;Description\nHEAD_A;;;Расход;\nFlow;м3/ч;;Поток;Описание\n"
                                  "Mode;;{Выкл|Вкл};Режим;\nThree;;{x|y};;\nUnknown;;;Неизвестно;\n"),
                   1251);
    // A bad line ends the Polish overlay; the line before it stays applied.
    WriteScrambled(f.Program("USM_100_pl.tvq"), QStringLiteral("Flow;;;Przepływ;\nMode;;;Tryb\nThree;;;Trzy;\n"), 1250);
    // A file in the wrong code page (UTF-8 bytes read as 1252) gives odd texts, nothing worse.
    QByteArray es = QStringLiteral("Flow;;;Caudal ñ;\n").toUtf8();
    // Scrambling is its own inverse, so the descrambling function also produces the scrambled
    // file. The bytes are prepared by hand here because they must not be converted to the proper
    // code page.
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(es.data()), static_cast<size_t>(es.size()), kCatalogueKey);
    WriteBytes(f.Program("USM_100_es.tvq"), es);
    ASSERT_TRUE(f.Load());
    // The one box comes from the Polish line "Mode;;;Tryb", which has four columns. The comment
    // line, the unknown macro and the list of the wrong length in the Russian file bring no
    // message.
    ASSERT_EQ(f.boxes.texts.size(), 1);
    EXPECT_EQ(f.boxes.texts[0], QStringLiteral("File %1 ungültig").arg(f.Program("USM_100_pl.tvq")));
    const CUSMWerte* v = f.catalogue.versions[0];
    const Cusewert* flow = v->FindByMacro(QStringLiteral("Flow"));
    const Cusewert* mode = v->FindByMacro(QStringLiteral("Mode"));
    const Cusewert* three = v->FindByMacro(QStringLiteral("Three"));
    EXPECT_EQ(flow->texts[LANG_RU], QStringLiteral("Поток"));
    EXPECT_EQ(flow->descriptions[LANG_RU], QStringLiteral("Описание"));
    // units[0] holds the unit of the version file and the languages follow from 1, whereas
    // overlaid starts with Russian at 0. The same language therefore has different indexes in the
    // two arrays.
    EXPECT_EQ(flow->units[1], QStringLiteral("м3/ч"));
    EXPECT_TRUE(flow->overlaid[0]);
    EXPECT_EQ(mode->enums[LANG_RU], (QStringList{QStringLiteral("Выкл"), QStringLiteral("Вкл")}));
    EXPECT_EQ(mode->texts[LANG_RU], QStringLiteral("Режим"));
    // A list with another count keeps the English texts; an empty text keeps the default.
    EXPECT_EQ(three->enums[LANG_RU], (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(three->texts[LANG_RU], three->texts[LANG_EN]);
    // The overlay gave an empty unit for Mode: that is its Russian unit.
    EXPECT_EQ(mode->units[1], QString());
    EXPECT_EQ(v->headers[LANG_RU].value(0), QStringLiteral("Расход"));
    // The first index is the language, Russian, and the second the column, A.
    EXPECT_TRUE(v->headerOverlaid[0][0]);
    EXPECT_EQ(flow->texts[LANG_PL], QStringLiteral("Przepływ"));
    // "Tryb" stood on the bad line itself and is not applied, so the English text remains; the
    // German one would be "Modus".
    EXPECT_EQ(mode->texts[LANG_PL], QStringLiteral("Mode"));
    // The Polish line for Three is well formed but follows the bad one, so it is no longer read.
    EXPECT_EQ(three->texts[LANG_PL], three->texts[LANG_EN]);
    // In UTF-8 ñ is the two bytes C3 B1, which code page 1252 reads as the two characters Ã and ±.
    EXPECT_EQ(flow->texts[LANG_ES], QStringLiteral("Caudal Ã±"));
    // The Spanish line leaves the unit column empty, and this replaces m3/h instead of falling
    // back to it.
    EXPECT_EQ(flow->units[3], QStringLiteral(""));
}

// Heading letters must be capitals, as in coordinates. HEAD_a is the first line, so the overlay
// ends before Flow is reached and its Russian text stays the English one.
TEST(Overlays, BadHeaderLettersEndTheOverlay)
{
    CatalogueFolder f;
    WriteVersionFile(f.Program("USM_100.tvq"), {kHeaderA, kValue});
    WriteScrambled(f.Program("USM_100_ru.tvq"), QStringLiteral("HEAD_a;;;x;\nFlow;;;Поток;\n"), 1251);
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.boxes.texts.value(0), QStringLiteral("File %1 ungültig").arg(f.Program("USM_100_ru.tvq")));
    const Cusewert* flow = f.catalogue.FindByMacro(nullptr, QStringLiteral("Flow"));
    EXPECT_EQ(flow->texts[LANG_RU], flow->texts[LANG_EN]);
}

// In code page 437 the degree sign is F8 and B0 is a shading block. The loader has to turn B0 into
// the degree sign, or the unit would show that block before the C.
TEST(VersionFiles, LatinDegreeSignBecomesCodePageDegreeSign)
{
    CatalogueFolder f;
    // The unit column holds the Latin-1 byte 0xB0, as an editor might have saved it.
    QByteArray bytes = "CTSv1\n" + Line(1, QStringLiteral("A-1"), QStringLiteral("T"), 2, QStringLiteral("Float"), QStringLiteral("A"), QStringLiteral("#C")).toLatin1() + '\n';
    // The # is a placeholder and must occur nowhere else in the line, because every occurrence is
    // replaced.
    bytes.replace('#', '\xB0');
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()), kCatalogueKey);
    WriteBytes(f.Program("USM_100.tvq"), bytes);
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("T"))->units[0], QStringLiteral("°C"));
}

// The same call scrambles and descrambles, so applying it twice must restore the bytes, for an
// empty buffer as well as for a megabyte.
TEST(Scrambling, RoundTripForAnyLength)
{
    for (int length : {0, 1, 2, 5, 4096, 1 << 20}) {
        QByteArray plain(length, Qt::Uninitialized);
        // The array starts uninitialised, so the loop has to set every byte. The term i / 251
        // keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is (1792 +
        // 1) & 0xFF = 1. A fault that shifts data by a block would thus be noticed.
        for (int i = 0; i < length; ++i)
            plain[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        QByteArray bytes = plain;
        DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()), kCatalogueKey);
        // An empty buffer cannot change, and in a very short one the bytes might stay the same by
        // chance, so the difference is checked from length 5 on.
        if (length > 4) {
            EXPECT_NE(bytes, plain);
        }
        DescrambleVersionFile(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()), kCatalogueKey);
        EXPECT_EQ(bytes, plain) << length;
    }
    // Every file starts from the unchanged key: the same text scrambles the same way twice.
    QByteArray a("CTSv1\n"), b("CTSv1\n");
    // 6 is the length of "CTSv1" with its line feed; the terminating zero of the array is left
    // out.
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(a.data()), 6, kCatalogueKey);
    DescrambleVersionFile(reinterpret_cast<unsigned char*>(b.data()), 6, kCatalogueKey);
    EXPECT_EQ(a, b);
}
