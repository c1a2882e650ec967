#pragma once
// The master's own tests frame and send writes without the write gate: the master lets this
// struct, and no code of the program, queue them.
#include "core/meter/modbus/ModbusMaster.h"

struct sMbWriteTestAccess
{
    static void QueueWriteRegisters(CModbusMaster& master, int address, int count, sMbResult* completion,
                                    PostHandle window, int cookie)
    {
        master.QueueWriteRegisters(address, count, completion, window, cookie);
    }
    static void QueueWriteRegister(CModbusMaster& master, int address, int count, sMbResult* completion,
                                   PostHandle window, int cookie)
    {
        master.QueueWriteRegister(address, count, completion, window, cookie);
    }
};
