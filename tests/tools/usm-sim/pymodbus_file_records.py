"""Reads function-20 file records (and writes single registers) with pymodbus's client and
prints what came back, one line a request, for the simulator's logbook test to compare.

usage: pymodbus_file_records.py tcp PORT|rtu DEVICE ITEM...
  ITEM  r:UNIT:FILE:RECORD:LENGTH[+FILE:RECORD:LENGTH...]   one request, one or more records
        w:UNIT:ADDRESS:VALUE                                 write one register (function 6)
        h:UNIT:ADDRESS:COUNT                                 read holding registers (function 3)
prints  "ok W W ..." (the registers of every record in order), "ok" for a write, or
        "exception CODE"
"""
import os
import sys

from pymodbus.client import ModbusSerialClient, ModbusTcpClient

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peers"))
from pymodbus_compat import read_file_records  # noqa: E402

TIMEOUT = 20  # seconds: a busy machine may be slow


def main():
    if sys.argv[1] == "tcp":
        client = ModbusTcpClient("127.0.0.1", port=int(sys.argv[2]), timeout=TIMEOUT, retries=1)
    else:
        client = ModbusSerialClient(port=sys.argv[2], baudrate=9600, timeout=TIMEOUT, retries=1)
    if not client.connect():
        print("cannot connect")
        return 2
    for item in sys.argv[3:]:
        kind, rest = item.split(":", 1)
        if kind == "h":
            unit, address, count = (int(x) for x in rest.split(":"))
            r = client.read_holding_registers(address, count=count, slave=unit)
            print(f"exception {r.exception_code}" if r.isError() else " ".join(["ok"] + [str(w) for w in r.registers]))
            continue
        if kind == "w":
            unit, address, value = (int(x) for x in rest.split(":"))
            r = client.write_register(address, value, slave=unit)
            print(f"exception {r.exception_code}" if r.isError() else "ok")
            continue
        unit, records = rest.split(":", 1)
        wanted = [tuple(int(x) for x in part.split(":")) for part in records.split("+")]
        r = read_file_records(client, int(unit), wanted)
        if r.isError():
            print(f"exception {getattr(r, 'exception_code', '?')}")
            continue
        words = []
        for record in r.records:
            data = record.record_data
            words += [int.from_bytes(data[i:i + 2], "big") for i in range(0, len(data), 2)]
        print(" ".join(["ok"] + [str(w) for w in words]))
    client.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
