"""A pymodbus slave for the peer tests: holding register i holds (7 * i) mod 65536.

usage: pymodbus_server.py tcp PORT | rtu DEVICE
"""
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartSerialServer, StartTcpServer

from pymodbus_compat import RTU_FRAMER

REGISTERS = 10000  # covers the link probe register 9078


def main():
    # The context adds one to a request's address (every release; 3.8 has no zero mode).
    block = ModbusSequentialDataBlock(1, [(7 * i) % 65536 for i in range(REGISTERS)])
    slave = ModbusSlaveContext(hr=block)
    context = ModbusServerContext(slaves=slave, single=True)
    print("ready", flush=True)
    if sys.argv[1] == "tcp":
        StartTcpServer(context=context, address=("127.0.0.1", int(sys.argv[2])))
    else:
        StartSerialServer(context=context, framer=RTU_FRAMER, port=sys.argv[2],
                          baudrate=9600, timeout=0.05)


if __name__ == "__main__":
    main()
