// A write queued through a macro.
// refused with: QueueWriteRegisters\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"

#define QV_WRITE(master, address, record) (master)->QueueWriteRegisters((address), 1, (record), 0, 0)

void Queue(CModbusMaster* master, sMbResult* completion)
{
    QV_WRITE(master, 1116, completion);
}
