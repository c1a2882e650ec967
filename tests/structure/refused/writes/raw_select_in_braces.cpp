// The raw-signal reader's narrow request, made in braces for a register of its own.
// refused with: CMbRawPathSelect::CMbRawPathSelect\(int, int\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"

void WriteGain(CModbusMaster* master, sMbResult* completion)
{
    master->QueueRawPathSelect({1116, 0}, completion);
}
