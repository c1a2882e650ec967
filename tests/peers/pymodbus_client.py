"""A pymodbus master that reads and writes the simulator; exit code 0 when all checks pass.

usage: pymodbus_client.py tcp PORT | rtu DEVICE
"""
import sys

from pymodbus.client import ModbusSerialClient, ModbusTcpClient

from pymodbus_compat import read_file_records

failures = []
TIMEOUT = 20  # seconds


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def main():
    # A busy machine may delay a reply by seconds; one that came after its time-out would
    # pass for the reply to the next request.
    if sys.argv[1] == "tcp":
        client = ModbusTcpClient("127.0.0.1", port=int(sys.argv[2]), timeout=TIMEOUT, retries=1)
    else:
        client = ModbusSerialClient(port=sys.argv[2], baudrate=9600, timeout=TIMEOUT, retries=1)
    if not client.connect():
        print("cannot connect")
        return 2

    r = client.read_holding_registers(12, count=5, slave=1)
    check("identification", None if r.isError() else r.registers, [88, 111, 118, 3, 1001])

    r = client.write_register(1400, 1234, slave=1)
    check("write single", r.isError(), False)
    r = client.write_registers(1402, [5, 6, 7], slave=1)
    check("write multiple", r.isError(), False)
    r = client.read_holding_registers(1400, count=5, slave=1)
    check("read back", None if r.isError() else r.registers, [1234, 0, 5, 6, 7])

    r = client.read_holding_registers(1000, count=100, slave=2)
    check("unit 2, 100 registers", None if r.isError() else len(r.registers), 100)

    r = client.read_holding_registers(5000, count=4, slave=1)
    check("hole", getattr(r, "exception_code", None), 2)

    # Two sub-requests in one request: the reply carries one record for each.
    wanted = [(1, 100, 10), (2, 40, 5)]
    r = read_file_records(client, 1, wanted)
    if r.isError():
        failures.append(f"file records: {r}")
    else:
        check("file records", len(r.records), len(wanted))
        for record, (f, n, k) in zip(r.records, wanted):
            data = record.record_data
            words = [int.from_bytes(data[i:i + 2], "big") for i in range(0, len(data), 2)]
            check(f"file {f} record {n}", words, [(f << 12) ^ (n + i) for i in range(k)])

    client.close()
    for failure in failures:
        print(failure)
    print("done" if not failures else "failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
