// The value-list object and the value groups of a meter.
#include "ListsTestSupport.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/tables/lists/UsmValueGroups.h"

namespace {

class ValueListTest : public ListsTest
{
protected:
    void TearDown() override
    {
        // The language belongs to the application object, which outlives the fixture, so a test
        // that switched it would otherwise pass its language on to the next one.
        theApp.SetLanguage(LANG_DE);
        ListsTest::TearDown();
    }

    static std::unique_ptr<CUSM> Meter(int version, const QString& mask = QStringLiteral("11111100"))
    {
        auto meter = std::make_unique<CUSM>("V", 0, 0);
        meter->SetMatrixVersion(version);
        meter->SetPathMask(mask);
        return meter;
    }
};

TEST_F(ValueListTest, TitleFollowsTheLanguageWithTheDefaultTitleAsFallback)
{
    sValueList list;
    list.title = "Overview";
    list.titleDe = "Übersicht";
    list.titleRu = "Обзор";
    const struct
    {
        int language;
        const char16_t* expected;
    } cases[] = {{LANG_DE, u"Übersicht"}, {LANG_EN, u"Overview"}, {LANG_RU, u"Обзор"}, {LANG_PL, u"Overview"},
                 {LANG_ES, u"Overview"}};
    // Polish and Spanish have no title of their own here and fall back to the default one, as
    // English does.
    for (const auto& c : cases) {
        theApp.SetLanguage(c.language);
        EXPECT_EQ(list.GetTitle(), QString::fromUtf16(c.expected)) << c.language;
    }
}

TEST_F(ValueListTest, SeveralMetersAreAllMetersOrTwoRealMeters)
{
    // The entries below hold the addresses of these two meters, so both must outlive the cases.
    CUSM a("A", 0, 0), b("B", 0, 0);
    const Cusewert* def = Def("Vwk");
    // What counts is different fixed meters, not entries: A twice is still one meter, and a
    // selected-meter entry adds none. A and B make two even with a selected entry between them,
    // while a single entry for all meters is enough alone.
    const struct
    {
        std::vector<CListEntry> entries;
        bool several;
    } cases[] = {
        {{}, false},
        {{CListEntry(SELECTED_USM, def), CListEntry(FIXED_USM, def, &a)}, false},
        {{CListEntry(FIXED_USM, def, &a), CListEntry(FIXED_USM, def, &a)}, false},
        {{CListEntry(FIXED_USM, def, &a), CListEntry(SELECTED_USM, def), CListEntry(FIXED_USM, def, &b)}, true},
        {{CListEntry(ALL_USM, def)}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        sValueList list;
        list.entries = cases[i].entries;
        EXPECT_EQ(list.HasSeveralUsms(), cases[i].several) << i;
    }
    EXPECT_EQ(CListEntry(SELECTED_USM, def).GetUsmText(), "sel");
    EXPECT_EQ(CListEntry(ALL_USM, def).GetUsmText(), "all");
    EXPECT_EQ(CListEntry(FIXED_USM, def, &b).GetUsmText(), "B");
}

TEST_F(ValueListTest, ShownOnlyWithAValueOfTheMeterUnderTheFilter)
{
    // The sixth character of this mask is 0 where the default mask has 1, which is what rules VK5
    // out below.
    const auto meter = Meter(150, "11111000");
    // The entries pile up in one list, so each check covers the earlier ones too. The list stays
    // hidden while it is empty or holds only values this meter lacks, and Cm alone then makes it
    // shown.
    sValueList list;
    EXPECT_FALSE(list.IsShownForUsm(meter.get(), {}));
    list.entries.emplace_back(SELECTED_USM, Def("VK5")); // a path the meter does not use
    EXPECT_FALSE(list.IsShownForUsm(meter.get(), {}));
    list.entries.emplace_back(SELECTED_USM, Def("Turbulenz0")); // not in version 150
    EXPECT_FALSE(list.IsShownForUsm(meter.get(), {}));
    list.entries.emplace_back(SELECTED_USM, Def("Cm"));
    EXPECT_TRUE(list.IsShownForUsm(meter.get(), {}));
    // With a filter, a value the meter has must also match the text: Cm matches the first filter
    // and not the second.
    EXPECT_TRUE(list.IsShownForUsm(meter.get(), QStringLiteral("schall")));
    EXPECT_FALSE(list.IsShownForUsm(meter.get(), QStringLiteral("Druck")));
}

TEST_F(ValueListTest, VariableUnitsAndNewParametersComeFromTheCatalogue)
{
    const auto meter = Meter(150);
    sValueList units;
    units.entries.emplace_back(SELECTED_USM, Def("Cm"));
    // Filling replaces the entries instead of adding to them: the Cm put in before is gone
    // afterwards.
    units.FillVariableUnits(meter.get());
    EXPECT_EQ(Describe(units), QStringList{"VwUg@sel"});

    CMatrixCatalogue& catalogue = *s_catalogue;
    sValueList upgrade;
    upgrade.entries.emplace_back(SELECTED_USM, Def("Cm"));
    // Here the list keeps what it had and the new parameter goes behind it. CalibUnitFlow is new
    // between 145 and 150, but starting from 146 nothing is added.
    upgrade.AddNewParameters(catalogue.FindVersion(145, false), catalogue.FindVersion(150, false));
    EXPECT_EQ(Describe(upgrade), (QStringList{"Cm@sel", "CalibUnitFlow@sel"}));
    sValueList none;
    none.AddNewParameters(catalogue.FindVersion(146, false), catalogue.FindVersion(150, false));
    EXPECT_TRUE(none.entries.empty());
}

TEST_F(ValueListTest, GroupsFollowTheMenusOfTheMetersVersion)
{
    const auto meter = Meter(150);
    const ValueListArray groups = BuildUsmValueGroups(meter.get());
    // Stops the test before groups[0] is used if too few groups were built.
    ASSERT_GE(groups.size(), 10u);
    EXPECT_EQ(groups[0]->title, "A: Durchfluss");
    EXPECT_EQ(groups[0]->entries.front().definition->macro, "VolumenStrom");
    for (const auto& group : groups) {
        EXPECT_EQ(group->kind, LIST_PREDEFINED);
        EXPECT_EQ(group->scope, SCOPE_SELECTED);
        // The first entry's prefix is the measure for its whole group, so a group that mixes two
        // menus fails at the first entry that differs. This also relies on no group being empty.
        const QString letters = group->entries.front().definition->GetCoordPrefix(meter.get());
        for (const CListEntry& e : group->entries) {
            EXPECT_EQ(e.which, SELECTED_USM);
            EXPECT_EQ(e.definition->GetCoordPrefix(meter.get()), letters) << group->title.toStdString();
        }
    }
    EXPECT_TRUE(BuildUsmValueGroups(nullptr).empty());
}

} // namespace
