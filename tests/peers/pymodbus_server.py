"""A pymodbus slave for the peer tests: holding register i holds (7 * i) mod 65536.

usage: pymodbus_server.py tcp PORT | rtu DEVICE
"""
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartSerialServer, StartTcpServer
from pymodbus.transaction import ModbusRtuFramer

REGISTERS = 10000  # covers the link probe register 9078


def main():
    block = ModbusSequentialDataBlock(0, [(7 * i) % 65536 for i in range(REGISTERS)])
    slave = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves=slave, single=True)
    print("ready", flush=True)
    if sys.argv[1] == "tcp":
        StartTcpServer(context=context, address=("127.0.0.1", int(sys.argv[2])))
    else:
        StartSerialServer(context=context, framer=ModbusRtuFramer, port=sys.argv[2],
                          baudrate=9600, timeout=0.05)


if __name__ == "__main__":
    main()
