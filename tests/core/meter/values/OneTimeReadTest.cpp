// The one-time read counts each value once: a value read again in a later sample does not
// stand in for one that was never read, so the read ends only when every value was read.
#include "core/meter/values/OneTimeRead.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four one-time values, as the store asks for them.
const std::vector<int> WANTED = {SLOT_MATRIXVERSION, SLOT_MATRIXVERSION + 1, SLOT_MATRIXVERSION + 2,
                                 SLOT_MATRIXVERSION + 3};

TEST(OneTimeReadTest, EndsOnlyWhenEveryValueWasReadOnce)
{
    const std::vector<int> half = {WANTED[0], WANTED[1]};
    const struct
    {
        const char* name;
        std::vector<std::vector<int>> samples; // the values read in each sample
        int percent;
        std::vector<int> missing;
    } cases[] = {
        {"all read in the first sample", {WANTED}, 100, {}},
        {"half read and three samples pass", {half, half, half, half}, 50, {WANTED[2], WANTED[3]}},
        {"silent after a partial read", {half, {}, {}, {}}, 50, {WANTED[2], WANTED[3]}},
        {"the rest read later", {half, {}, {WANTED[2], WANTED[3]}}, 100, {}},
        {"one value read again and again", {{WANTED[0]}, {WANTED[0]}, {WANTED[0]}, {WANTED[0]}, {WANTED[0]}},
         25, {WANTED[1], WANTED[2], WANTED[3]}},
        {"a value not asked for", {{SLOT_VK0}, {WANTED[0], WANTED[1], WANTED[2]}}, 75, {WANTED[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COneTimeRead read;
        for (const int slot : WANTED)
            read.Want(slot);
        for (const auto& sample : c.samples) {
            for (const int slot : sample)
                read.NoteRead(slot);
        }
        EXPECT_EQ(read.Percent(), c.percent);
        EXPECT_EQ(read.IsPending(), c.percent < 100);
        EXPECT_EQ(read.Missing(), c.missing);
        EXPECT_EQ(read.Total(), 4);
    }
}

TEST(OneTimeReadTest, NothingAskedForIsComplete)
{
    COneTimeRead read;
    EXPECT_FALSE(read.IsPending());
    EXPECT_EQ(read.Percent(), 100);
    read.Want(SLOT_MATRIXVERSION);
    read.NoteRead(SLOT_MATRIXVERSION);
    read.Clear();
    EXPECT_EQ(read.Total(), 0);
    EXPECT_FALSE(read.WasRead(SLOT_MATRIXVERSION));
    // Out of range: ignored.
    read.Want(-1);
    read.Want(USM_SLOT_COUNT);
    EXPECT_EQ(read.Total(), 0);
}

} // namespace
