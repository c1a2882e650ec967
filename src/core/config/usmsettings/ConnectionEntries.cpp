#include "core/config/usmsettings/ConnectionEntries.h"

#include "core/meter/modbus/ModbusLimits.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/modbus/SerialDevice.h"
#include "core/meter/modbus/TcpAddress.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/Scan.h"
#include "core/util/textids/UsmSettingsTextIds.h"

namespace {

constexpr unsigned MAX_TCP_PORT = 65535;
const QString DEFAULT_FRAME_FORMAT = QStringLiteral("8N1");

// A leading number as "%u" reads it.
bool ScanUInt(const QString& text, unsigned& value) { return CScanner(text).UInt(value); }

sConnectionProblem Problem(EConnectionField field, const QString& message) { return {field, message}; }

// Two meters behind one address are the same meter only when port and unit agree too: a
// Modbus gateway serves several units at one address.
const sOtherConnection* SameTcpMeter(const std::vector<sOtherConnection>& others, const sUsmSettings& record)
{
    for (const sOtherConnection& other : others) {
        if (other.tcp && other.ipAddress == record.ipAddress && other.ipPort == record.tcpPort
            && other.unit == record.unit)
            return &other;
    }
    return nullptr;
}

// A serial port serves one meter, however its device is named.
const sOtherConnection* SameSerialMeter(const std::vector<sOtherConnection>& others, const QString& comPort)
{
    const QString device = CanonicalSerialDevice(comPort);
    for (const sOtherConnection& other : others) {
        if (!other.tcp && other.comDevice == device)
            return &other;
    }
    return nullptr;
}

// An address that reads as a host is compared with the other TCP meters in either mode.
bool ComparesTcpAddress(const sUsmSettings& record, bool portValid)
{
    return IsValidTcpHost(record.ipAddress) && portValid;
}

} // namespace

sOtherConnection OtherConnectionOf(const QString& name, const sUsmSettings& record)
{
    return {name, record.useTcp, record.ipAddress, record.tcpPort, record.unit,
            record.comPort.isEmpty() ? QString() : CanonicalSerialDevice(record.comPort)};
}

std::vector<sOtherConnection> OtherConnections(const std::vector<CUSM*>& meters, const CUSM* self)
{
    std::vector<sOtherConnection> others;
    for (const CUSM* meter : meters) {
        if (meter == self)
            continue;
        // As the link uses them: what the meter was last given.
        others.push_back(OtherConnectionOf(meter->GetName(), meter->GetSettings()));
    }
    return others;
}

const sOtherConnection* SharedConnection(const std::vector<sOtherConnection>& others, const sUsmSettings& record)
{
    // As the page reads the record's entries.
    sUsmSettings read = record;
    read.ipAddress = record.ipAddress.trimmed();
    const bool portValid = !read.useTcp || IsValidTcpPort(read.tcpPort);
    if (ComparesTcpAddress(read, portValid)) {
        if (const sOtherConnection* other = SameTcpMeter(others, read))
            return other;
    }
    const QString comPort = read.comPort.trimmed();
    return read.useTcp || comPort.isEmpty() ? nullptr : SameSerialMeter(others, comPort);
}

sConnectionProblem ReadConnectionEntries(const sConnectionEntries& entries,
                                         const std::vector<sOtherConnection>& others, sUsmSettings& record)
{
    unsigned number = 0;
    if (!ScanUInt(entries.address, number) || number < MB_UNIT_MIN || number > MB_UNIT_MAX)
        return Problem(EConnectionField::Address, LoadLangString(IDS_MB_ADDRESS_INVALID));
    record.unit = static_cast<std::uint8_t>(number);
    record.useTcp = entries.tcp;
    record.ipAddress = entries.ipAddress.trimmed();

    // The port is read before the address is compared: whether another meter has this
    // address depends on it. In serial mode a port that does not read is the default one.
    const bool portRead = ScanUInt(entries.ipPort, number) && number <= MAX_TCP_PORT;
    record.tcpPort = portRead ? static_cast<int>(number) : MB_TCP_DEFAULT_PORT;
    // Port 0 cannot be connected to.
    const bool portValid = !record.useTcp || (portRead && IsValidTcpPort(record.tcpPort));
    if (ComparesTcpAddress(record, portValid)) {
        if (const sOtherConnection* other = SameTcpMeter(others, record))
            return Problem(EConnectionField::IpAddress,
                           LoadLangString(IDS_IP_DUPLICATE) + Sprintf(u"\n(%s)", other->name));
    } else if (record.useTcp && !IsValidTcpHost(record.ipAddress)) {
        return Problem(EConnectionField::IpAddress, LoadLangString(IDS_IP_INVALID));
    }
    if (!portValid)
        return Problem(EConnectionField::IpPort, LoadLangString(IDS_IP_PORT_INVALID));

    const QString comPort = entries.comPort.trimmed();
    if (comPort.isEmpty()) {
        if (!record.useTcp)
            return Problem(EConnectionField::ComPort, LoadLangString(IDS_COM_MISSING));
        record.comPort.clear();
    } else {
        record.comPort = comPort;
        if (!record.useTcp && SameSerialMeter(others, comPort))
            return Problem(EConnectionField::ComPort, LoadLangString(IDS_COM_DUPLICATE));
    }

    int baud = 0;
    record.baudRate = CScanner(entries.baud).Int(baud) ? baud : DEFAULT_PAGE_BAUD;
    record.frameFormat = entries.frameFormat.isEmpty() ? DEFAULT_FRAME_FORMAT : entries.frameFormat;

    const bool timeoutRead = ScanUInt(entries.timeout, number);
    if (timeoutRead)
        record.charTimeout = static_cast<int>(number);
    if (!timeoutRead || !IsValidCharTimeout(record.charTimeout))
        return Problem(EConnectionField::Timeout, Sprintf(LoadLangString(IDS_TIMEOUT_INVALID), record.charTimeout,
                                                          MB_CHAR_TIMEOUT_MIN, MB_CHAR_TIMEOUT_MAX));
    return {};
}

sConnectionEntries EntriesOfRecord(const sUsmSettings& record)
{
    return {Sprintf(u"%d", int(record.unit)), record.useTcp,           record.ipAddress,
            Sprintf(u"%d", record.tcpPort),   record.comPort,          Sprintf(u"%d", record.baudRate),
            record.frameFormat,               Sprintf(u"%d", record.charTimeout)};
}
