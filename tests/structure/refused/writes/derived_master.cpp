// A master of its own, derived from the program's, that lets anyone write.
// refused with: QueueWriteRegisters\(int, int, .*\)' is private within this context
#include "core/meter/modbus/ModbusMaster.h"

class COpenMaster : public CModbusMaster
{
public:
    void Write(int address, sMbResult* completion) { QueueWriteRegisters(address, 1, completion, 0, 0); }
};
