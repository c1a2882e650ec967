// A second write in the raw-signal reader, whose one write is the path select.
// refused with: QueueWriteRegisters\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/values/ValuesInterfaces.h"

void WriteGain(CValuesMeter* meter, sMbResult* completion)
{
    meter->GetMaster()->QueueWriteRegisters(1116, 1, completion, 0, 0);
}
