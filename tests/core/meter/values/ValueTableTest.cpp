// The value table: rings, slot names, labels, kinds and the cut-off.
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "support/MeterTestSupport.h"

namespace {

// Depends on MeterTest for the catalogue and application state a CUSM needs. Each test builds its
// own meter and fills slots by hand, so no link or polling takes part and every expected value
// follows from the pushes shown.
class ValueTableTest : public MeterTest
{
};

TEST_F(ValueTableTest, RingKeepsTheNewestDepthSamples)
{
    CUSM meter("M1", 0, 0);
    sUsmValue value;
    // The 3 is the ring's depth. Four pushes overwrite the oldest sample, 1.0, so count stays at 3
    // and GetAt, which counts back from the newest, gives 4.0, 3.0, 2.0.
    value.InitComputed(125, "Gm", 824, 0, -1, "%", &meter, 3, false);
    for (double v : {1.0, 2.0, 3.0, 4.0})
        value.Push(v);
    EXPECT_EQ(value.count, 3);
    EXPECT_EQ(value.GetAt(0), 4.0);
    EXPECT_EQ(value.GetAt(1), 3.0);
    EXPECT_EQ(value.GetAt(2), 2.0);
    // Index 3 is one past the oldest sample held and -1 lies before the newest. Both give NO_VALUE
    // instead of wrapping round the ring.
    EXPECT_EQ(value.GetAt(3), NO_VALUE);
    EXPECT_EQ(value.GetAt(-1), NO_VALUE);
}

TEST_F(ValueTableTest, ValueAtATimeOutsideTheSamplesHeldIsTheNearestOne)
{
    CUSM meter("M1", 0, 0);
    CUsmValueTable& table = *meter.GetValueStore();
    sUsmValue& gm = table.Slot(125);
    gm.InitComputed(125, "Gm", 824, 0, -1, "%", &meter, 10, false);
    for (double v : {1.0, 2.0, 3.0})
        gm.Push(v);
    // This ties the newest sample, 3.0, to time 1000, and each older one lies one step earlier:
    // 999 gives 2.0 and 998 gives 1.0. Times 1005 and 980 fall outside and take the nearest end.
    table.SetNewestTime(1000);
    const std::pair<std::int64_t, double> cases[] = {{1005, 3.0}, {1000, 3.0}, {999, 2.0}, {998, 1.0}, {980, 1.0}};
    for (const auto& [time, value] : cases)
        EXPECT_EQ(table.GetValueAtTime(125, time), value) << time;
    EXPECT_EQ(table.GetTextAtTime(125, 1005), table.GetTextAtTime(125, 1000));
    // Nothing was pushed to slot 137, so there is no nearest sample to fall back on.
    EXPECT_EQ(table.GetValueAtTime(137, 1000), NO_VALUE);
}

TEST_F(ValueTableTest, NamesLabelsUnitsAndKinds)
{
    CUSM meter("M1", 0, 0);
    CUsmValueTable& table = *meter.GetValueStore();
    table.Init(USM_HISTORY_DEPTH);
    EXPECT_EQ(CUsmValueTable::FindByName("SwirlAverage"), 136);
    // The lookup is case-sensitive, and -1 means that no slot has the name.
    EXPECT_EQ(CUsmValueTable::FindByName("swirlaverage"), -1);
    EXPECT_EQ(CUsmValueTable::FindByName("ErrorTab12"), 70);
    EXPECT_EQ(CUsmValueTable::FindByName("AGA10Komp20"), 118);
    QString text;
    table.GetLabel(text, 121);
    EXPECT_EQ(text, "Turbulenz Pfad 3");
    table.GetLabel(text, 129);
    EXPECT_EQ(text, "Ve Ebene-3");
    table.GetUnit(text, 136);
    EXPECT_EQ(text, "°");

    // One-time values hold one sample; text values live in their text; kind 1 is not cyclic.
    sUsmValue& version = table.Slot(SLOT_MATRIXVERSION);
    EXPECT_EQ(version.kind, SLOT_KIND_ONCE);
    version.Push(150);
    version.Push(151);
    EXPECT_EQ(table.GetValue(SLOT_MATRIXVERSION, 0), 151);
    EXPECT_EQ(table.GetValue(SLOT_MATRIXVERSION, 1), NO_VALUE);
    EXPECT_TRUE(table.Slot(SLOT_PFADFREIGABE).history.empty());
    EXPECT_FALSE(table.IsCyclicSlot(SLOT_PFADFREIGABE));
    EXPECT_FALSE(table.IsCyclicSlot(SLOT_VB_R1));
    EXPECT_TRUE(table.IsCyclicSlot(SLOT_VWK));
    EXPECT_TRUE(table.IsCyclicSlot(SLOT_SWIRLAVERAGE));
    // An upper bound, not an equality: slots that hold one sample or only text stay below the full
    // depth.
    EXPECT_LE(table.HistoryBytes(), std::size_t(USM_SLOT_COUNT) * USM_HISTORY_DEPTH * sizeof(double));
}

TEST_F(ValueTableTest, SlotWithoutDefinitionHasNoValuesAndUnknownUnit)
{
    // Declared before the meter so that it is destroyed after it, and set before Init, so the
    // slots find no definition.
    CMatrixCatalogue empty;
    SetMeterCatalogue(&empty);
    CUSM meter("M1", 0, 0);
    CUsmValueTable& table = *meter.GetValueStore();
    table.Init(10);
    // Without a definition the push leaves nothing to read back.
    table.Slot(SLOT_VK0).Push(3.0);
    QString text;
    EXPECT_EQ(table.GetValue(SLOT_VK0, 0), NO_VALUE);
    table.GetUnit(text, SLOT_VK0);
    EXPECT_EQ(text, "???");
    table.GetLabel(text, SLOT_VK0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(table.GetValue(137, 0), NO_VALUE);
}

TEST_F(ValueTableTest, AReplayedLogShowsItsOwnUnits)
{
    CUSM meter("M1", 0, 0);
    meter.SetMatrixVersion(150);
    CUsmValueTable& live = *meter.GetValueStore();
    live.Init(10);
    // The dead live link could not read the unit selector.
    live.Slot(SLOT_VOLUMENSTROM).unit = QStringLiteral("???");
    live.Slot(SLOT_VK0).unit = QStringLiteral("???");
    live.Slot(SLOT_C0).unit = QStringLiteral("m/s");
    // A second table for the same meter. It supplies the units only while it is the log source of
    // the live table.
    CUsmValueTable log(&meter);
    log.Init(10);
    log.Slot(SLOT_VOLUMENSTROM).unit = QStringLiteral("m3/h");
    log.Slot(SLOT_VK0).unit = QStringLiteral("ft/s");
    log.Slot(SLOT_VOLUMENSTROM).Push(1288.424);
    live.SetLogSource(&log, 1000);
    const struct
    {
        int slot;
        const char* unit;
    } cases[] = {
        {SLOT_VOLUMENSTROM, "m3/h"},
        {SLOT_VE0, "ft/s"}, // computed: the unit of the log's path velocity
        {SLOT_C0, "m/s"},   // a unit the log does not hold: the live one
    };
    QString text;
    for (const auto& c : cases) {
        live.GetUnit(text, c.slot);
        EXPECT_EQ(text, c.unit) << c.slot;
    }
    live.SetLogSource(nullptr, 0);
    live.GetUnit(text, SLOT_VOLUMENSTROM);
    EXPECT_EQ(text, "???");
}

TEST_F(ValueTableTest, BelowCutOffComparesWithTheMagnitudeOfTheVelocity)
{
    CUSM meter("M1", 0, 0);
    CUsmValueTable& table = *meter.GetValueStore();
    table.Init(10);
    // With no velocity sampled yet the meter counts as below the cut-off.
    EXPECT_TRUE(table.IsBelowCutOff());
    // The cut-off is 0.3. A velocity of -0.2 has magnitude 0.2 and is below it; -0.4 has 0.4 and
    // is not, although as a signed number it is smaller than 0.3.
    table.Slot(SLOT_VWUG).Push(0.3);
    table.Slot(SLOT_VW).Push(-0.2);
    EXPECT_TRUE(table.IsBelowCutOff());
    table.Slot(SLOT_VW).Push(-0.4);
    EXPECT_FALSE(table.IsBelowCutOff());
}

} // namespace
