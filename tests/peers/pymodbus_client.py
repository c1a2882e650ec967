"""A pymodbus master that reads and writes the simulator; exit code 0 when all checks pass.

usage: pymodbus_client.py tcp PORT | rtu DEVICE
"""
import sys

from pymodbus.client import ModbusSerialClient, ModbusTcpClient
from pymodbus.file_message import FileRecord, ReadFileRecordRequest

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def main():
    if sys.argv[1] == "tcp":
        client = ModbusTcpClient("127.0.0.1", port=int(sys.argv[2]), timeout=3, retries=1)
    else:
        client = ModbusSerialClient(port=sys.argv[2], baudrate=9600, timeout=1, retries=1)
    if not client.connect():
        print("cannot connect")
        return 2

    r = client.read_holding_registers(12, 5, slave=1)
    check("identification", None if r.isError() else r.registers, [88, 111, 118, 0, 1001])

    r = client.write_register(1400, 1234, slave=1)
    check("write single", r.isError(), False)
    r = client.write_registers(1402, [5, 6, 7], slave=1)
    check("write multiple", r.isError(), False)
    r = client.read_holding_registers(1400, 5, slave=1)
    check("read back", None if r.isError() else r.registers, [1234, 0, 5, 6, 7])

    r = client.read_holding_registers(1000, 100, slave=2)
    check("unit 2, 100 registers", None if r.isError() else len(r.registers), 100)

    r = client.read_holding_registers(5000, 4, slave=1)
    check("hole", getattr(r, "exception_code", None), 2)

    request = ReadFileRecordRequest(
        records=[FileRecord(file_number=1, record_number=100, record_length=10)], unit=1)
    r = client.execute(request)
    if r.isError():
        failures.append(f"file record: {r}")
    else:
        data = r.records[0].record_data
        words = [int.from_bytes(data[i:i + 2], "big") for i in range(0, len(data), 2)]
        check("file record", words, [(1 << 12) ^ (100 + i) for i in range(10)])

    client.close()
    for failure in failures:
        print(failure)
    print("done" if not failures else "failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
