// A write queued through a pointer to the master's member.
// refused with: QueueWriteRegisters\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"

void Queue(CModbusMaster* master, sMbResult* completion)
{
    const auto queue = &CModbusMaster::QueueWriteRegisters;
    (master->*queue)(1116, 2, completion, 0, 0, 0, 0);
}
