// The limits page's numbers: shown with two decimals, read with either separator, refused
// when they are no finite number, and a change only where something differs.
#include "core/config/usmsettings/LimitEntries.h"
#include "core/platform/RuntimeLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(LimitEntries, EveryNumberHasItsPlaceOnThePage)
{
    // Performance alarm first, as the site file keeps it; the targets in the third column.
    EXPECT_EQ(LimitRow(0), 0);
    EXPECT_EQ(LimitColumn(0), 1);
    EXPECT_EQ(LimitColumn(1), 0);
    EXPECT_EQ(LimitRow(14), 6);
    EXPECT_EQ(LimitColumn(14), 2);
    EXPECT_EQ(LimitRow(17), 7);
    EXPECT_EQ(LimitColumn(17), 2);
}

TEST(LimitEntries, ShownValuesReadBackWithoutAChange)
{
    sUsmLimits limits;
    limits.snrUsed = true;
    sUsmLimits read = limits;
    bool changed = true;
    EXPECT_EQ(ReadLimitEntries(EntriesOfLimits(limits), read, &changed), -1);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(read.Differs(limits));
}

TEST(LimitEntries, NumbersTakeEitherSeparatorAndBadOnesAreNamed)
{
    const struct
    {
        int index;
        QString text;
        int bad;     // the index refused, -1 none
        double read; // the value stored when accepted
    } cases[] = {
        {1, "90,5", -1, 90.5}, {1, "90.5", -1, 90.5}, {2, " 3", -1, 3.0},    {4, "", 4, 0},
        {5, "viel", 5, 0},     {6, "nan", 6, 0},      {7, "1e999", 7, 0},    {17, "-1,25", -1, -1.25},
    };
    for (const auto& c : cases) {
        sUsmLimits limits;
        sLimitEntries entries = EntriesOfLimits(limits);
        entries.numbers[c.index] = c.text;
        bool changed = false;
        EXPECT_EQ(ReadLimitEntries(entries, limits, &changed), c.bad) << c.text.toStdString();
        if (c.bad < 0) {
            EXPECT_TRUE(changed) << c.text.toStdString();
            EXPECT_EQ(limits.*USM_LIMIT_KEYS[c.index].field, c.read) << c.text.toStdString();
        } else {
            EXPECT_FALSE(limits.Differs(sUsmLimits())) << "nothing stored for " << c.text.toStdString();
        }
    }
}

TEST(LimitEntries, GermanShowsACommaAndAThirdDecimalCountsAsAChange)
{
    SelectRuntimeLocale(0);
    sUsmLimits limits;
    limits.profileFactorTarget = 1.115;
    limits.swirlMaxAlarm = 12.5;
    const sLimitEntries entries = EntriesOfLimits(limits);
    EXPECT_EQ(entries.numbers[9], "12,50");
    // The stored value had three decimals; the page shows two, so leaving it stores those.
    bool changed = false;
    sUsmLimits read = limits;
    EXPECT_EQ(ReadLimitEntries(entries, read, &changed), -1);
    EXPECT_TRUE(changed);
    QString shown = entries.numbers[14];
    EXPECT_DOUBLE_EQ(read.profileFactorTarget, shown.replace(u',', u'.').toDouble());

    sLimitEntries boxes = EntriesOfLimits(read);
    boxes.used[3] = true;
    EXPECT_EQ(ReadLimitEntries(boxes, read, &changed), -1);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(read.snrUsed);
    SelectRuntimeLocale(1);
}

} // namespace
