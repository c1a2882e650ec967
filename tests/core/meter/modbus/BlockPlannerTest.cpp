/*
 * Checks how registered register ranges are merged into blocks for reading. PlanPass registers the
 * entries with a master, then calls MbPlanBlock repeatedly, feeding the resume position of one
 * block into the next call until a block with count 0 ends the pass. The table compares the
 * resulting start and count pairs; no worker is started.
 */
#include "core/meter/modbus/BlockPlanner.h"
#include "core/meter/modbus/MbId.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Blocks = std::vector<std::pair<int, int>>;

// Walks one pass the way the worker does: each block resumes where the last one ended.
Blocks PlanPass(const std::vector<std::pair<int, int>>& entries)
{
    CModbusMaster master;
    CMbId set;
    for (const auto& [address, count] : entries)
        set.Register(&master, address, count);
    Blocks blocks;
    std::lock_guard guard(master.ValueListLock());
    int from = 0;
    while (true) {
        const sPlannedBlock b = MbPlanBlock(master.ValueListHead(), from);
        if (b.count == 0)
            break;
        blocks.emplace_back(b.start, b.count);
        // The planner's resume is used, not start + count: after block 0 to 89 the overlapping
        // entry at 50 still has to get its own block.
        from = b.resume;
    }
    return blocks;
}

struct sPlanCase
{
    const char* name;
    std::vector<std::pair<int, int>> entries;
    Blocks blocks;
};

TEST(BlockPlanner, MergesNeighboursUpToOneHundredRegisters)
{
    // With {10, 2} ending before 12, an entry at 32 leaves a gap of 20 and joins, one at 33
    // splits.
    const sPlanCase cases[] = {
        {"gap read along", {{10, 2}, {25, 4}, {60, 1}}, {{10, 19}, {60, 1}}},
        {"gap of 21 splits", {{10, 2}, {33, 2}}, {{10, 2}, {33, 2}}},
        {"gap of exactly 20 joins", {{10, 2}, {32, 2}}, {{10, 24}}},
        {"too long splits", {{0, 90}, {95, 10}}, {{0, 90}, {95, 10}}},
        {"entry inside a block", {{100, 20}, {105, 2}}, {{100, 20}}},
        {"exactly 100 joins", {{0, 50}, {70, 30}}, {{0, 100}}},
        {"101 splits", {{0, 50}, {70, 31}}, {{0, 50}, {70, 31}}},
        {"overlapping entry too long is read next", {{0, 90}, {50, 60}}, {{0, 90}, {50, 60}}},
        {"empty list", {}, {}},
        {"registered in any order", {{60, 1}, {25, 4}, {10, 2}}, {{10, 19}, {60, 1}}},
    };
    for (const sPlanCase& c : cases)
        EXPECT_EQ(PlanPass(c.entries), c.blocks) << c.name;
}

} // namespace
