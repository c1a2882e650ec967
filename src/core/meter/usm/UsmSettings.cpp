// The meter settings record and its "usm" element.
#include "core/meter/usm/UsmSettings.h"

#include "core/meter/modbus/ModbusLimits.h"
#include "core/util/Numbers.h"
#include "core/util/Scan.h"
#include "core/util/Xml.h"

#include <cmath>
#include <limits>

namespace {

// Reads a whole number child into value when it lies in [low, high]; a child that is
// there but holds anything else is refused.
template <typename T>
void ReadRanged(const xmlNode* usm, const char* element, long long low, long long high, T& value,
                std::vector<sRefusedValue>* refused)
{
    QString text;
    if (!XmlGetChildText(usm, element, text))
        return;
    CScanner scanner(text);
    long long number = 0;
    bool read = false;
    // The lower bound picks the scan: serial numbers run up to 4294967295, which a signed int
    // cannot hold, so ranges starting at 0 or above are read unsigned.
    if (low < 0) {
        int signedNumber = 0;
        read = scanner.Int(signedNumber);
        number = signedNumber;
    } else if (!text.trimmed().startsWith(u'-')) {
        // Text with a leading minus never gets here, so read stays false and "-1" ends up refused
        // rather than being handed to the unsigned scan.
        unsigned unsignedNumber = 0;
        read = scanner.UInt(unsignedNumber);
        number = unsignedNumber;
    }
    // The range is tested on the wide number, before the cast. For the 8-bit unit address a text
    // of 256 would otherwise narrow to 0 and pass as a valid address.
    if (read && number >= low && number <= high)
        value = static_cast<T>(number);
    else if (refused)
        refused->push_back({QString::fromLatin1(element), text});
}

void ReadFinite(const xmlNode* usm, const char* element, double& value, std::vector<sRefusedValue>* refused)
{
    QString text;
    if (!XmlGetChildText(usm, element, text))
        return;
    double number = 0;
    // NaN and infinity must not become limits: a comparison such as d > limit is false for NaN,
    // which would silence the check that uses it.
    if (ScanDoubleAnySeparator(text, number) && std::isfinite(number))
        value = number;
    else if (refused)
        refused->push_back({QString::fromLatin1(element), text});
}

} // namespace

bool sUsmSettings::Differs(const sUsmSettings& other) const
{
    // A COM port change from COM1 to COM2 is ignored between two TCP records, but counts as soon
    // as either record is serial. The fields below, the IP address among them, are compared in
    // both modes.
    if ((!useTcp || !other.useTcp) && comPort != other.comPort)
        return true;
    return baudRate != other.baudRate || frameFormat != other.frameFormat || unit != other.unit
           || charTimeout != other.charTimeout || ipAddress != other.ipAddress || tcpPort != other.tcpPort
           || useTcp != other.useTcp || ignoreSerialNumber != other.ignoreSerialNumber
           || limits.Differs(other.limits);
}

bool sUsmSettings::ReachesSameDevice(const sUsmSettings& other) const
{
    if (useTcp != other.useTcp || unit != other.unit)
        return false;
    // Both records have the same connection type by now, so only the address that type uses is
    // compared; a leftover COM port in a TCP record makes no difference.
    return useTcp ? ipAddress == other.ipAddress && tcpPort == other.tcpPort : comPort == other.comPort;
}

bool sUsmSettings::ReadXml(const xmlNode* usm, QString* name, std::uint32_t* serial, int* state,
                           std::vector<sRefusedValue>* refused)
{
    // A null node is the one case that gives false. Refused children still end in true, so a
    // caller that wants to know about them has to pass refused and look at it.
    if (!usm)
        return false;
    if (name)
        XmlGetChildText(usm, "name", *name);
    if (serial)
        ReadRanged(usm, "messwerknr", 0, std::numeric_limits<std::uint32_t>::max(), *serial, refused);
    if (state)
        XmlGetChildInt(usm, "state_messwerknr", *state);
    int value = 0;
    // Any number but 0 selects TCP; when no number is read, the type set before stays.
    if (XmlGetChildInt(usm, "mbisip", value))
        useTcp = value != 0;
    ReadRanged(usm, "mbadr", 0, MB_UNIT_MAX, unit, refused);
    XmlGetChildText(usm, "ipadresse", ipAddress);
    ReadRanged(usm, "ipport", 1, MB_TCP_PORT_MAX, tcpPort, refused);
    XmlGetChildText(usm, "comport", comPort);
    ReadRanged(usm, "baud", 1, std::numeric_limits<int>::max(), baudRate, refused);
    XmlGetChildText(usm, "bps", frameFormat);
    ReadRanged(usm, "mbtimeout", MB_CHAR_TIMEOUT_MIN, MB_CHAR_TIMEOUT_MAX, charTimeout, refused);
    XmlGetChildBool(usm, "ignore_messwerknr", ignoreSerialNumber);
    // Each table entry pairs an element name with a member pointer. WriteXml walks the same
    // tables, so a limit entered there is both loaded and saved.
    for (const auto& key : USM_LIMIT_KEYS)
        ReadFinite(usm, key.key, limits.*key.field, refused);
    for (const auto& key : USM_LIMIT_FLAG_KEYS)
        XmlGetChildBool(usm, key.key, limits.*key.field);
    return true;
}

// The element names have to match those in ReadXml, since a child missing under its expected name
// leaves the field unchanged there without being reported.
void sUsmSettings::WriteXml(xmlNode* parent, const QString& name, std::uint32_t serial, int state) const
{
    xmlNode* usm = XmlAddChild(parent, "usm");
    if (!usm)
        return;
    XmlAddChildText(usm, "name", name);
    XmlAddChildUInt(usm, "messwerknr", serial);
    XmlAddChildInt(usm, "state_messwerknr", state);
    XmlAddChildInt(usm, "mbisip", useTcp ? 1 : 0);
    XmlAddChildInt(usm, "mbadr", unit);
    XmlAddChildText(usm, "ipadresse", ipAddress);
    XmlAddChildInt(usm, "ipport", tcpPort);
    XmlAddChildText(usm, "comport", comPort);
    XmlAddChildInt(usm, "baud", baudRate);
    XmlAddChildText(usm, "bps", frameFormat);
    XmlAddChildInt(usm, "mbtimeout", charTimeout);
    XmlAddChildBool(usm, "ignore_messwerknr", ignoreSerialNumber);
    for (const auto& key : USM_LIMIT_KEYS)
        XmlAddChildDouble(usm, key.key, limits.*key.field);
    for (const auto& key : USM_LIMIT_FLAG_KEYS)
        XmlAddChildBool(usm, key.key, limits.*key.field);
}

// The unit address is not copied either, so ReachesSameDevice can still be false afterwards when
// the two records differ in it.
void sUsmSettings::TakeConnection(const sUsmSettings& other)
{
    comPort = other.comPort;
    ipAddress = other.ipAddress;
    tcpPort = other.tcpPort;
    useTcp = other.useTcp;
}

bool sUsmSettings::IsConnectionComplete() const
{
    // Only the selected type is judged: an empty COM port does not matter for TCP, nor a bad IP
    // address for serial.
    return useTcp ? IsValidTcpHost(ipAddress) && IsValidTcpPort(tcpPort) : !comPort.isEmpty();
}
