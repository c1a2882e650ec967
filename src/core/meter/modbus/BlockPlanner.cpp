/*
 * Walks the value list once, in address order, to merge registrations from the first usable entry
 * onward into one read; entries with count 0 hold no registers and are passed over.
 */
#include "core/meter/modbus/BlockPlanner.h"

#include <algorithm>

sPlannedBlock MbPlanBlock(const CModbusMaster::sWert* head, int from)
{
    sPlannedBlock block;
    const CModbusMaster::sWert* entry = head;
    while (entry && (entry->address < from || entry->count == 0))
        entry = entry->next;
    if (!entry)
        return block;
    block.start = entry->address;
    block.count = entry->count;
    block.resume = block.start + block.count;
    for (entry = entry->next; entry; entry = entry->next) {
        if (entry->count == 0)
            continue;
        // The maximum keeps an entry lying inside the block from shrinking it.
        const int extended = std::max(block.count, entry->address + entry->count - block.start);
        if (entry->address > block.start + block.count + MB_GAP_BRIDGE || extended > MB_CYCLIC_MAX_REGS) {
            // An overlapping entry must be read whole by the next block: with registers 0 to 89
            // planned, an entry of 30 at 80 would need 110, so the next block resumes at 80, not
            // 90.
            block.resume = std::min(entry->address, block.start + block.count);
            break;
        }
        block.count = extended;
        block.resume = block.start + block.count;
    }
    return block;
}
