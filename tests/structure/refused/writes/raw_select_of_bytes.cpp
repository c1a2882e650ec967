// The raw-signal reader's narrow request, made of bytes for a register of its own.
// refused with: no matching function for call to 'bit_cast<CMbRawPathSelect>
#include "core/meter/modbus/ModbusMaster.h"

#include <array>
#include <bit>

void WriteGain(CModbusMaster* master, sMbResult* completion)
{
    master->QueueRawPathSelect(std::bit_cast<CMbRawPathSelect>(std::array<int, 2>{1116, 4}), completion);
}
