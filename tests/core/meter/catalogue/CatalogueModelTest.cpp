// Look-ups, variants, visibility and units of the catalogue model.
#include "CatalogueTestSupport.h"
#include "core/platform/RuntimeLocale.h"

#include <gtest/gtest.h>

namespace {

// A program folder with versions 150 and 146, loaded in the constructor so that a test starts with
// a filled catalogue. The versions differ in two definitions: Debug exists in 150 alone, OldOnly
// in 146 alone. After loading, versions[0] is 150 and versions[1] is 146.
struct ModelFolder : sCatalogueDirs
{
    CMatrixCatalogue catalogue;
    CMessageBoxCapture boxes;
    ModelFolder()
    {
        SelectRuntimeLocale(LANG_DE);
        // VelUnit is the unit selector of VK0: value 0 in register 20 means m/s, value 1 means
        // ft/s.
        const QString sel = Line(20, QStringLiteral("A-10"), QStringLiteral("VelUnit"), 1, QStringLiteral("Menue"), QStringLiteral("N"),
                                 QString(), QStringLiteral("{m/s|ft/s}"), QStringLiteral("{m/s|ft/s}"), QStringLiteral("Einheit"), QStringLiteral("Unit"));
        // The leading & makes the unit a reference to the macro VelUnit instead of a literal unit
        // text.
        const QString vk = Line(0, QStringLiteral("L-1"), QStringLiteral("VK0"), 2, QStringLiteral("Float"), QStringLiteral("A"),
                                QStringLiteral("&VelUnit"), QStringLiteral("%.3f"), QString(), QStringLiteral("Geschwindigkeit Pfad 1"), QStringLiteral("Velocity path 1"));
        // The row at coordinate L-0 holds no registers; its text names menu L, which GetMenuName
        // shows as "L: Path 1" in English.
        const QString hdrL = Line(65535, QStringLiteral("L-0"), QStringLiteral("H"), 0, QStringLiteral("Integer"), QStringLiteral("A"),
                                  QString(), QStringLiteral("%d"), QString(), QStringLiteral("Pfad 1"), QStringLiteral("Path 1"));
        QString adv = Line(30, QStringLiteral("AA-1"), QStringLiteral("Debug"), 1, QStringLiteral("Integer"), QStringLiteral("N"), QString(), QStringLiteral("%d"));
        // Line leaves the column after the type empty, so the X is put in by replacing text in the
        // finished row. With it Debug shows in advanced mode only.
        adv.replace(QStringLiteral(";Integer;;N;"), QStringLiteral(";Integer;X;N;"));
        const QString five = Line(40, QStringLiteral("B-1"), QStringLiteral("Five"), 1, QStringLiteral("Menue"), QStringLiteral("E"), QString(),
                                  QStringLiteral("{a|b|c|d|e}"), QStringLiteral("{A|B|C|D|Eng}"));
        // Temp has neither a German nor an English text, which leads to the "B-2: no text"
        // fallback.
        const QString unit = Line(50, QStringLiteral("B-2"), QStringLiteral("Temp"), 2, QStringLiteral("Float"), QStringLiteral("N"), QStringLiteral("°C"));
        WriteVersionFile(Program("USM_150.tvq"), {sel, vk, hdrL, adv, five, unit});
        WriteVersionFile(Program("USM_146.tvq"), {sel, vk, hdrL, five, unit, Line(60, QStringLiteral("C-1"), QStringLiteral("OldOnly"))});
        catalogue.Load(program.path(), settings.path());
    }
};

} // namespace

TEST(CatalogueModel, CoordinateLetters)
{
    // Two-letter coordinates continue where one letter ends: AZ is 26 * 1 + 25 = 51 and ZZ is 26 *
    // 26 + 25 = 701. Lower case is no coordinate and gives -1.
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("A")), 0);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("Z")), 25);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("AA")), 26);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("AZ")), 51);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("BA")), 52);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("ZZ")), 701);
    EXPECT_EQ(CoordinateLettersToIndex(QStringLiteral("a")), -1);
    // 150 - 146 = 4: the positive result sorts 146 behind 150.
    EXPECT_EQ(CompareVersionsDescending(146, 150), 4);
}

TEST(CatalogueModel, FindByMacroCollectsMissingOnce)
{
    ModelFolder f;
    ASSERT_EQ(f.catalogue.versions.size(), 2u);
    // The macro is written VK0 in the files, and the look-up respects case, so this one fails.
    EXPECT_EQ(f.catalogue.FindByMacro(nullptr, QStringLiteral("vk0")), nullptr);
    EXPECT_TRUE(f.catalogue.missing.isEmpty()); // not collecting
    f.catalogue.StartCollectingMissing();
    CFakeMeter newer(f.catalogue.versions[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.catalogue.FindByMacro(&newer, QStringLiteral("vk0")), nullptr);
    // OldOnly is in the catalogue, but not in the version of this meter, so it counts as missing
    // for it.
    EXPECT_EQ(f.catalogue.FindByMacro(&newer, QStringLiteral("OldOnly")), nullptr);
    EXPECT_EQ(f.catalogue.missing, (QStringList{QStringLiteral("vk0"), QStringLiteral("OldOnly")}));
    // The report tells a macro unknown to both versions from one that another version has.
    // Formatting also ends the collecting and empties the list, so a second report needs a new
    // StartCollectingMissing.
    EXPECT_EQ(f.catalogue.FormatMissingMacros(),
              QStringLiteral("vk0             (in keiner Version vorhanden)\nOldOnly         (ab Version 146)\n"));
    EXPECT_FALSE(f.catalogue.collecting);
    EXPECT_TRUE(f.catalogue.missing.isEmpty());
    EXPECT_EQ(f.catalogue.FindVersion(146, false), f.catalogue.versions[1]);
    EXPECT_EQ(f.catalogue.FindVersion(1, false), nullptr);
    // With the second argument true an unknown number falls back to the first, newest version,
    // although 146 would be nearer to 1.
    EXPECT_EQ(f.catalogue.FindVersion(1, true), f.catalogue.versions[0]);
}

TEST(CatalogueModel, MissingReportStopsAfter31Lines)
{
    ModelFolder f;
    for (int count : {31, 32}) {
        f.catalogue.StartCollectingMissing();
        for (int i = 0; i < count; ++i)
            f.catalogue.FindByMacro(nullptr, QStringLiteral("M%1").arg(i));
        const QString report = f.catalogue.FormatMissingMacros();
        // 31 entries give 31 finished lines. With 32 the last entry is replaced by "(mehr..)",
        // which has no line feed, so the count of line feeds stays at 31.
        EXPECT_EQ(report.count(u'\n'), 31);
        EXPECT_EQ(report.endsWith(QStringLiteral("(mehr..)")), count == 32);
    }
}

TEST(CatalogueModel, EnumerationsAndTexts)
{
    ModelFolder f;
    const Cusewert* five = f.catalogue.FindByMacro(nullptr, QStringLiteral("Five"));
    EXPECT_EQ(five->GetEnumTextAt(7), QStringLiteral("??7"));
    EXPECT_EQ(five->GetEnumTextAt(4), QStringLiteral("e"));
    // The runtime language is German here, yet the English text is found: the search is not tied
    // to the current language.
    EXPECT_EQ(five->FindEnumIndex(QStringLiteral("Eng")), 4);
    EXPECT_EQ(five->FindEnumIndex(QStringLiteral("x")), -1);
    EXPECT_EQ(five->JoinEnumTexts(LANG_EN), QStringLiteral("A|B|C|D|Eng"));
    // A language number without texts of its own falls back to the German ones.
    EXPECT_EQ(five->JoinEnumTexts(9), QStringLiteral("a|b|c|d|e"));
    EXPECT_EQ(five->GetTypeName(nullptr), QStringLiteral("Menue"));
    EXPECT_EQ(five->GetProtectionText(nullptr), QStringLiteral("Eichschalter"));
    EXPECT_EQ(five->GetCoordinate(), QStringLiteral("B-1"));
    const Cusewert* temp = f.catalogue.FindByMacro(nullptr, QStringLiteral("Temp"));
    EXPECT_EQ(temp->units[0], QStringLiteral("°C")); // 0xF8 of code page 437
    EXPECT_EQ(temp->GetUnitByLanguage(nullptr, LANG_RU), QStringLiteral("°C"));
    EXPECT_EQ(temp->GetTextByLanguage(nullptr, LANG_PL), QStringLiteral("B-2: no text"));
}

TEST(CatalogueModel, VisibilityAndWriting)
{
    ModelFolder f;
    CTestAppCore app;
    CFakeMeter newer(f.catalogue.versions[0]);
    CFakeMeter older(f.catalogue.versions[1]);
    const Cusewert* debug = f.catalogue.FindByMacro(nullptr, QStringLiteral("Debug"));
    const Cusewert* vk = f.catalogue.FindByMacro(nullptr, QStringLiteral("VK0"));
    EXPECT_FALSE(Cusewert::IsVisible(nullptr, nullptr));
    EXPECT_FALSE(Cusewert::IsVisible(debug, &newer));
    EXPECT_FALSE(Cusewert::MatchesFilter(debug, &newer, QString()));
    app.Settings().advancedMode = true;
    EXPECT_TRUE(Cusewert::IsVisible(debug, &newer));
    EXPECT_FALSE(Cusewert::IsVisible(debug, &older)); // no variant
    // The meter is asked with the letters of the coordinate: VK0 sits at L-1, so an inactive menu
    // L hides it.
    newer.inactiveMenus << QStringLiteral("L");
    EXPECT_FALSE(Cusewert::IsVisible(vk, &newer));
    newer.inactiveMenus.clear();
    // The filter ignores case and looks into the German text "Geschwindigkeit Pfad 1". The macro
    // name is searched only once useMacroForFiltering is set.
    EXPECT_TRUE(Cusewert::MatchesFilter(vk, &newer, QStringLiteral("geschw")));
    EXPECT_FALSE(Cusewert::MatchesFilter(vk, &newer, QStringLiteral("vk")));
    app.Settings().useMacroForFiltering = true;
    EXPECT_TRUE(Cusewert::MatchesFilter(vk, &newer, QStringLiteral("vk")));

    EXPECT_TRUE(Cusewert::IsReportable(nullptr, nullptr, false));
    EXPECT_FALSE(Cusewert::IsReportable(nullptr, nullptr, true));
    // With the last argument true VK0 with protection A drops out, while Debug with protection N
    // stays.
    EXPECT_FALSE(Cusewert::IsReportable(vk, &newer, true));
    EXPECT_TRUE(Cusewert::IsReportable(debug, &newer, true));
    for (int level = 0; level < 4; ++level) {
        app.SetUserLevel(level);
        EXPECT_FALSE(Cusewert::IsWritable(vk, &newer));
        // Protection N needs user level 2 or higher; protection A stays read-only at the four
        // levels tried.
        EXPECT_EQ(Cusewert::IsWritable(debug, &newer), level >= 2);
        EXPECT_FALSE(Cusewert::IsWritable(debug, &older)); // a version without it
    }
}

TEST(CatalogueModel, UnitSelectorAndRegistrations)
{
    ModelFolder f;
    SelectRuntimeLocale(LANG_EN);
    CFakeMeter meter(f.catalogue.versions[0]);
    CFakeMeter unidentified;
    const Cusewert* vk = f.catalogue.FindByMacro(nullptr, QStringLiteral("VK0"));
    CFakeRegisters regs;
    vk->Register(&meter, &regs);
    // Registering a value with a selector unit registers the selector too: two registers at 0 for
    // VK0 and one at 20 for VelUnit. Without the second the unit could not be read.
    EXPECT_EQ(regs.registered, (std::set<std::pair<int, int>>{{0, 2}, {20, 1}}));
    EXPECT_EQ(vk->GetUnit(&meter, &regs), QStringLiteral("???"));
    regs.Set(20, {1});
    EXPECT_EQ(vk->GetUnit(&meter, &regs), QStringLiteral("ft/s"));
    EXPECT_EQ(Cusewert::GetBaseUnit(vk, &meter, &regs), QStringLiteral("ft/s"));
    regs.Set(20, {5});
    EXPECT_EQ(Cusewert::GetBaseUnit(vk, &meter, &regs), QStringLiteral("???"));
    // A meter without a version has no version bit, so the selector cannot be resolved even though
    // register 20 holds a value.
    EXPECT_EQ(vk->GetUnit(&unidentified, &regs), QStringLiteral("???"));
    EXPECT_EQ(vk->GetFixedUnit(nullptr), QStringLiteral("&VelUnit"));
    EXPECT_EQ(vk->GetUnitSelector(&meter), f.catalogue.FindByMacro(nullptr, QStringLiteral("VelUnit")));
    EXPECT_EQ(vk->GetUnitSelector(&unidentified), nullptr);
    EXPECT_EQ(vk->GetMenuName(&meter), QStringLiteral("L: Path 1"));
    EXPECT_EQ(vk->GetMenuName(nullptr), QStringLiteral("L: Path 1"));
    vk->Unregister(&meter, &regs);
    EXPECT_TRUE(regs.registered.empty());
    std::uint16_t buffer[kMaxRegisterCount];
    regs.Set(0, {1, 2});
    // Success is reported by returning the definition that was read, failure by a null pointer.
    EXPECT_EQ(vk->ReadRegisters(&meter, &regs, buffer), vk);
    EXPECT_EQ(vk->ReadRegisters(&unidentified, &regs, buffer), nullptr);
    EXPECT_TRUE(Cusewert::ReadRaw(vk, &regs, buffer));
    EXPECT_FALSE(Cusewert::ReadRaw(nullptr, &regs, buffer));
    // The locale outlives the test, so the German one that ModelFolder chose is put back.
    SelectRuntimeLocale(LANG_DE);
}
