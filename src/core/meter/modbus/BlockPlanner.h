#pragma once
// Which registers the worker reads next: registered blocks merged into one read of at most
// 100 registers, reading gaps of up to 20 unregistered registers along.
#include "core/meter/modbus/ModbusMaster.h"

struct sPlannedBlock
{
    int start = 0;
    int count = 0;  // 0: no entry at or above from, the pass is over
    int resume = 0; // where the next block starts: the first entry that did not join
};

// Plans the block that starts at the first entry at or above from. An entry that overlaps
// the block but would make it too long starts the next block instead of being passed
// over. The caller holds the value-list lock.
sPlannedBlock MbPlanBlock(const CModbusMaster::sWert* head, int from);
