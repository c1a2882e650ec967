// Gas presets: the built-in ones, the user's in the site file's element, and a site file
// read twice.
#include "core/inspection/AgaPresets.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionTextIds.h"
#include "core/util/Xml.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds preset lists in memory, passes them through the XML element and compares what comes back.
// UserPreset makes a gas of methane and nitrogen that adds up to 100, which is enough to tell two
// presets of the same name apart. Four tests use lists of their own; the last works on the shared
// list behind AgaPresets(), so it has to drop the user's presets before it counts.
sAgaPreset UserPreset(const QString& name, double methane)
{
    sAgaPreset preset;
    preset.user = true;
    preset.name = name;
    preset.composition[GAS_C1] = methane;
    preset.composition[GAS_N2] = 100.0 - methane;
    return preset;
}

TEST(AgaPresets, BuiltInPresetsInTheirOrder)
{
    CAgaPresetList list;
    list.AddBuiltInPresets();
    ASSERT_EQ(list.size(), 6u);
    const char* names[] = {"Luft", "Gulf Coast", "Amarillo", "Ekofisk", "High N2", "High CO2"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(list.at(i).user);
        EXPECT_EQ(list.at(i).DisplayName(), names[i]);
        EXPECT_EQ(list.at(i).composition[GAS_C6PLUS], 0.0);
        // The presets hold single components only; C6+ and the total are sums and stay 0 here.
        EXPECT_EQ(list.at(i).composition[GAS_TOTAL], 0.0);
    }
    const sGasComposition& air = list.at(0).composition;
    EXPECT_EQ(air[GAS_N2], 78.084);
    EXPECT_EQ(air[GAS_O2], 20.942);
    EXPECT_EQ(air[GAS_AR], 0.934);
    EXPECT_EQ(air[GAS_CO2], 0.038);
    const sGasComposition& amarillo = list.at(2).composition;
    EXPECT_EQ(amarillo[GAS_C1], 90.6724);
    EXPECT_EQ(amarillo[GAS_C6], 0.0393);
    EXPECT_EQ(amarillo[GAS_N2], 3.1284);
    EXPECT_EQ(list.at(5).composition[GAS_CO2], 7.585);
    EXPECT_EQ(BuiltInPresetComposition(IDS_PRESET_EKOFISK), list.at(3).composition);
    // An id that belongs to no preset gives an all-zero composition.
    EXPECT_EQ(BuiltInPresetComposition(1), sGasComposition{});
}

TEST(AgaPresets, OnlyUserPresetsAreWritten)
{
    CAgaPresetList list;
    list.AddBuiltInPresets();
    XmlNodeOwner empty(list.WriteXml());
    EXPECT_EQ(XmlCompareName(empty.get(), "aga10presets"), 0);
    EXPECT_EQ(empty->children, nullptr);

    list.Append(UserPreset(QStringLiteral("Nord <1> & \"Süd\""), 95.5));
    list.Append(UserPreset(QStringLiteral("B"), 90.0));
    XmlNodeOwner element(list.WriteXml());
    CAgaPresetList back;
    back.ReadXml(element.get());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(0).name, QStringLiteral("Nord <1> & \"Süd\""));
    EXPECT_TRUE(back.at(0).user);
    // Index 6 is the first preset after the six built-in ones.
    EXPECT_EQ(back.at(0).composition, list.at(6).composition);
    EXPECT_EQ(back.at(1).name, "B");
}

TEST(AgaPresets, ReadingSkipsOtherElementsAndKeepsWhatItCannotRead)
{
    XmlNodeOwner element(XmlNewElement("aga10presets"));
    XmlAddChild(element.get(), "other");
    xmlNode* unnamed = XmlAddChild(element.get(), "preset");
    // The missing name does not stop the reading. A decimal comma is accepted, so "12,5" gives
    // 12.5, while the "x" below leaves nitrogen at 0.
    XmlAddChildText(unnamed, "ch4", u"12,5");
    XmlAddChildText(unnamed, "n2", u"x");
    CAgaPresetList list;
    list.ReadXml(element.get());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).name, "");
    EXPECT_EQ(list.at(0).composition[GAS_C1], 12.5);
    EXPECT_EQ(list.at(0).composition[GAS_N2], 0.0);
    list.ReadXml(nullptr);
    EXPECT_EQ(list.size(), 1u);
}

TEST(AgaPresets, ReadingTheSameSiteTwiceDoesNotDoubleThePresets)
{
    CAgaPresetList list;
    list.AddBuiltInPresets();
    list.Append(UserPreset(QStringLiteral("A"), 95.0));
    list.Append(UserPreset(QStringLiteral("A"), 94.0)); // same name, other gas: both stay
    list.Append(UserPreset(QStringLiteral("third"), 100.0 / 3.0)); // more decimals than stored
    XmlNodeOwner element(list.WriteXml());
    // The third gas, 33.333..., is stored rounded, so the comparison has to allow for the lost
    // decimals or it would be added again. The count stays at 6 + 3 = 9.
    list.ReadXml(element.get());
    EXPECT_EQ(list.size(), 9u);
    // A file whose preset of that name holds another gas adds it.
    CAgaPresetList other;
    other.Append(UserPreset(QStringLiteral("A"), 80.0));
    XmlNodeOwner changed(other.WriteXml());
    // A methane of 80 matches neither 95 nor 94, so this "A" becomes the tenth entry.
    list.ReadXml(changed.get());
    EXPECT_EQ(list.size(), 10u);
}

TEST(AgaPresets, ProgramListStartsWithTheBuiltInPresets)
{
    CAgaPresetList& list = AgaPresets();
    list.RemoveUserPresets();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.at(1).nameId, IDS_PRESET_GULF_COAST);
    XmlNodeOwner element(XmlNewElement("aga10presets"));
    XmlAddAttr(XmlAddChild(element.get(), "preset"), "name", u"Mine");
    ReadAgaPresetsXml(element.get());
    EXPECT_EQ(list.size(), 7u);
    XmlNodeOwner written(WriteAgaPresetsXml());
    EXPECT_EQ(XmlGetAttr(written->children, "name"), "Mine");
    list.Remove(6);
    // An index past the end is ignored; the call before it removed "Mine" at index 6.
    list.Remove(99);
    EXPECT_EQ(list.size(), 6u);
}

} // namespace
