// Gas compositions: normalisation, the C6+ split, the XML form and reading from a log.
#include "core/inspection/gas/GasComposition.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/RuntimeLocale.h"
#include "core/util/Xml.h"
#include "support/MeterTestSupport.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

using Entries = std::initializer_list<std::pair<EGasComponent, double>>;

sGasComposition Gas(Entries entries)
{
    sGasComposition gas;
    for (const auto& [component, value] : entries)
        gas[component] = value;
    return gas;
}

TEST(GasComposition, Normalisation)
{
    struct
    {
        const char* what;
        int method;
        Entries entered;
        Entries expected; // every other used component 0
        double sourceTotal;
    } const cases[] = {
        {"others 3 % give C1 97", GAS_NORMALIZE_TO_C1, {{GAS_C1, 50.0}, {GAS_N2, 2.0}, {GAS_CO2, 1.0}},
         {{GAS_C1, 97.0}, {GAS_N2, 2.0}, {GAS_CO2, 1.0}}, 53.0},
        {"C1 is ignored to C1", GAS_NORMALIZE_TO_C1, {{GAS_C1, 0.0}, {GAS_N2, 3.0}},
         {{GAS_C1, 97.0}, {GAS_N2, 3.0}}, 3.0},
        {"others above 100 % scale to 100", GAS_NORMALIZE_TO_C1, {{GAS_C1, 10.0}, {GAS_N2, 90.0}, {GAS_CO2, 30.0}},
         {{GAS_N2, 75.0}, {GAS_CO2, 25.0}}, 120.0},
        {"pro rata 1 and 1", GAS_NORMALIZE_PRO_RATA, {{GAS_C1, 1.0}, {GAS_C2, 1.0}}, {{GAS_C1, 50.0}, {GAS_C2, 50.0}},
         2.0},
        {"pro rata drops negatives", GAS_NORMALIZE_PRO_RATA, {{GAS_C1, 3.0}, {GAS_C2, 1.0}, {GAS_N2, -2.0}},
         {{GAS_C1, 75.0}, {GAS_C2, 25.0}}, 4.0},
        {"to C1 drops negatives", GAS_NORMALIZE_TO_C1, {{GAS_C1, 90.0}, {GAS_C2, 4.0}, {GAS_N2, -2.0}},
         {{GAS_C1, 96.0}, {GAS_C2, 4.0}}, 94.0},
        {"negative C1 to C1", GAS_NORMALIZE_TO_C1, {{GAS_C1, -5.0}, {GAS_C2, 4.0}}, {{GAS_C1, 96.0}, {GAS_C2, 4.0}}, 4.0},
        {"nothing is methane", GAS_NORMALIZE_PRO_RATA, {}, {{GAS_C1, 100.0}}, 0.0},
        {"only negatives are methane", GAS_NORMALIZE_TO_C1, {{GAS_N2, -1.0}}, {{GAS_C1, 100.0}}, 0.0},
        {"C6+ is no part of the sums", GAS_NORMALIZE_PRO_RATA, {{GAS_C1, 1.0}, {GAS_C6PLUS, 7.0}}, {{GAS_C1, 100.0}},
         1.0},
    };
    for (const auto& c : cases) {
        sGasComposition source = Gas(c.entered), destination;
        destination[GAS_C6PLUS] = 9.0;
        sGasComposition::Normalize(source, c.method, destination);
        sGasComposition expected = Gas(c.expected);
        expected[GAS_TOTAL] = 100.0;
        for (int i = 0; i < GAS_VALUES; ++i)
            EXPECT_NEAR(destination[i], expected[i], 1e-12) << c.what << ": component " << i;
        EXPECT_NEAR(source[GAS_TOTAL], c.sourceTotal, 1e-12) << c.what;
    }
}

TEST(GasComposition, NormalisationSetsTheHexanePlusSums)
{
    sGasComposition source = Gas({{GAS_C1, 90.0}, {GAS_C6, 1.0}, {GAS_C7, 2.0}, {GAS_C10, 1.0}, {GAS_C6PLUS, 8.0}});
    sGasComposition destination;
    sGasComposition::Normalize(source, GAS_NORMALIZE_PRO_RATA, destination);
    EXPECT_DOUBLE_EQ(source[GAS_C6PLUS], 4.0);
    EXPECT_DOUBLE_EQ(destination[GAS_C6PLUS], 400.0 / 94.0);
}

TEST(GasComposition, HexanePlusSplit)
{
    struct
    {
        int mode;
        double c6, c7, c8;
    } const cases[] = {
        {1, 0.47466, 0.33549, 0.18985}, {2, 0.5, 0.5, 0.0}, {3, 0.5, 0.25, 0.25},
        {4, 0.6, 0.3, 0.1},             {5, 0.47466, 0.33549, 0.18985}, {-1, 0.47466, 0.33549, 0.18985},
    };
    for (const auto& c : cases) {
        sGasComposition gas = Gas({{GAS_C6PLUS, 2.0}, {GAS_C9, 1.0}, {GAS_C10, 1.0}});
        gas.SplitHexanePlus(c.mode, 0.6, 0.3);
        EXPECT_NEAR(gas[GAS_C6], 2.0 * c.c6, 1e-12) << "mode " << c.mode;
        EXPECT_NEAR(gas[GAS_C7], 2.0 * c.c7, 1e-12) << "mode " << c.mode;
        EXPECT_NEAR(gas[GAS_C8], 2.0 * c.c8, 1e-12) << "mode " << c.mode;
        EXPECT_EQ(gas[GAS_C9], 0.0);
        EXPECT_EQ(gas[GAS_C10], 0.0);
    }
    sGasComposition unsplit = Gas({{GAS_C6PLUS, 2.0}, {GAS_C9, 1.0}});
    const sGasComposition before = unsplit;
    unsplit.SplitHexanePlus(GAS_SPLIT_NONE, 0.6, 0.3);
    EXPECT_EQ(unsplit, before);
}

TEST(GasComposition, XmlRoundTripIsIndependentOfTheLocale)
{
    sGasComposition gas;
    for (int i = 0; i < GAS_COMPONENTS; ++i)
        gas[i] = 1.5 + i;
    gas[GAS_C6PLUS] = 99.0;
    gas[GAS_TOTAL] = 77.0;
    SelectRuntimeLocale(0); // German: a comma as the decimal point on screen
    XmlNodeOwner root(XmlNewElement("root"));
    gas.WriteXml(root.get(), "gu");
    SelectRuntimeLocale(1);
    const QByteArray text = XmlNodeToString(root.get());
    EXPECT_TRUE(text.contains("<ch4>1.500000</ch4>")) << text.constData();
    EXPECT_TRUE(text.contains("<hydrogen>22.500000</hydrogen>")) << text.constData();
    EXPECT_FALSE(text.contains(',')) << text.constData();
    EXPECT_EQ(text.count("</"), 23); // 22 components and the element itself

    sGasComposition back;
    back[GAS_C6PLUS] = 5.0;
    back.ReadXml(root.get(), "gu");
    for (int i = 0; i < GAS_COMPONENTS; ++i)
        EXPECT_EQ(back[i], i == GAS_C6PLUS ? 5.0 : gas[i]) << i;
}

TEST(GasComposition, UnreadableValuesKeepTheirs)
{
    XmlNodeOwner preset(XmlNewElement("preset"));
    XmlAddChildText(preset.get(), "ch4", u"80,5");
    XmlAddChildText(preset.get(), "c2h6", u"abc");
    XmlAddChildText(preset.get(), "c3h8", u"nan");
    XmlAddChildText(preset.get(), "n2", u"inf");
    XmlAddChildText(preset.get(), "unknown", u"3");
    sGasComposition gas = Gas({{GAS_C2, 7.0}, {GAS_C3, 8.0}, {GAS_N2, 9.0}, {GAS_CO2, 4.0}});
    gas.ReadXml(preset.get());
    EXPECT_EQ(gas[GAS_C1], 80.5);
    EXPECT_EQ(gas[GAS_C2], 7.0);
    EXPECT_EQ(gas[GAS_C3], 8.0);
    EXPECT_EQ(gas[GAS_N2], 9.0);
    EXPECT_EQ(gas[GAS_CO2], 4.0);
}

class GasFromLog : public MeterTest
{
};

TEST_F(GasFromLog, NewestSamplesInTheMetersOrder)
{
    CUSM meter("M1", 0, 0);
    CUsmValueTable& log = *meter.GetValueStore();
    log.Init(10);
    for (int k = 0; k < GAS_AGA8_COMPONENTS; ++k) {
        log.Slot(SLOT_AGA10KOMP0 + k).Push(100.0);
        log.Slot(SLOT_AGA10KOMP0 + k).Push(k + 1.0);
    }
    sGasComposition gas;
    gas[GAS_NEOC5] = 3.0;
    gas.ReadFromLog(log);
    EXPECT_EQ(gas[GAS_C1], 1.0);
    EXPECT_EQ(gas[GAS_N2], 2.0);
    EXPECT_EQ(gas[GAS_CO2], 3.0);
    EXPECT_EQ(gas[GAS_C2], 4.0);
    EXPECT_EQ(gas[GAS_H2O], 6.0);
    EXPECT_EQ(gas[GAS_H2], 8.0);
    EXPECT_EQ(gas[GAS_IC4], 11.0);
    EXPECT_EQ(gas[GAS_NC5], 14.0);
    EXPECT_EQ(gas[GAS_C6], 15.0);
    EXPECT_EQ(gas[GAS_C10], 19.0);
    EXPECT_EQ(gas[GAS_AR], 21.0);
    EXPECT_EQ(gas[GAS_NEOC5], 0.0);
    EXPECT_EQ(gas[GAS_TOTAL], 231.0);
    EXPECT_EQ(gas[GAS_C6PLUS], 15.0 + 16 + 17 + 18 + 19);

    // One component without a value: total and C6+ are missing.
    log.Init(10);
    for (int k = 0; k < GAS_AGA8_COMPONENTS; ++k) {
        if (k != 4)
            log.Slot(SLOT_AGA10KOMP0 + k).Push(1.0);
    }
    gas.ReadFromLog(log);
    EXPECT_EQ(gas[GAS_C3], NO_VALUE);
    EXPECT_EQ(gas[GAS_C1], 1.0);
    EXPECT_EQ(gas[GAS_TOTAL], NO_VALUE);
    EXPECT_EQ(gas[GAS_C6PLUS], NO_VALUE);
}

} // namespace
