"""What the peers need from pymodbus, in each release they meet: Debian 12 has 3.0, Debian 13
has 3.8, which moved the RTU framer and the file-record messages and sends a request another
way. Each name is looked up where the running release keeps it.
"""
try:
    from pymodbus import FramerType
    RTU_FRAMER = FramerType.RTU
except ImportError:
    from pymodbus.transaction import ModbusRtuFramer as RTU_FRAMER

try:
    from pymodbus.pdu.file_message import FileRecord, ReadFileRecordRequest
except ImportError:
    from pymodbus.file_message import FileRecord, ReadFileRecordRequest


def read_file_records(client, unit, wanted):
    """Reads the records (file, record, length in registers) in one function-20 request."""
    records = []
    for file_number, record_number, length in wanted:
        record = FileRecord(file_number=file_number, record_number=record_number)
        # Set afterwards: 3.8 takes a length given to the constructor for bytes.
        record.record_length = length
        records.append(record)
    if hasattr(client, "read_file_record"):
        return client.read_file_record(records, slave=unit)
    return client.execute(ReadFileRecordRequest(records=records, unit=unit))
