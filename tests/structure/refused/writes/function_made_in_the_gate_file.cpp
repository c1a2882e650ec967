// A std::function made beside the gate's functions, in its own file, and called from a window.
// refused with: QueueWriteRegisters\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/values/WriteGate.h"

#include <functional>

std::function<void(int)> MakeWrite(CModbusMaster* master, sMbResult* completion)
{
    return [=](int address) { master->QueueWriteRegisters(address, 1, completion, 0, 0); };
}
