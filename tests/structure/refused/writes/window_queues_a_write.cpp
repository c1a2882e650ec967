// A window queues a command word straight to the meter's master, past the write gate.
// refused with: QueueWriteRegister\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/ValuesInterfaces.h"

void DeleteArchive(CValuesMeter* meter, sMbResult* completion)
{
    meter->GetMaster()->QueueWriteRegister(252, 1, completion, 0, 0, 1, 1);
}
