// The meter settings record and its "usm" element.
#include "core/meter/usm/UsmSettings.h"

#include "core/util/Xml.h"

bool sUsmSettings::Differs(const sUsmSettings& other) const
{
    if ((!useTcp || !other.useTcp) && comPort != other.comPort)
        return true;
    return baudRate != other.baudRate || frameFormat != other.frameFormat || unit != other.unit
           || charTimeout != other.charTimeout || ipAddress != other.ipAddress || tcpPort != other.tcpPort
           || useTcp != other.useTcp || ignoreSerialNumber != other.ignoreSerialNumber
           || limits.Differs(other.limits);
}

bool sUsmSettings::ReadXml(const xmlNode* usm, QString* name, std::uint32_t* serial, int* state)
{
    if (!usm)
        return false;
    if (name)
        XmlGetChildText(usm, "name", *name);
    unsigned number = 0;
    if (serial && XmlGetChildUInt(usm, "messwerknr", number))
        *serial = number;
    if (state)
        XmlGetChildInt(usm, "state_messwerknr", *state);
    int value = 0;
    if (XmlGetChildInt(usm, "mbisip", value))
        useTcp = value != 0;
    if (XmlGetChildInt(usm, "mbadr", value))
        unit = static_cast<std::uint8_t>(value & 0xFF);
    XmlGetChildText(usm, "ipadresse", ipAddress);
    XmlGetChildInt(usm, "ipport", tcpPort);
    XmlGetChildText(usm, "comport", comPort);
    XmlGetChildInt(usm, "baud", baudRate);
    XmlGetChildText(usm, "bps", frameFormat);
    XmlGetChildInt(usm, "mbtimeout", charTimeout);
    XmlGetChildBool(usm, "ignore_messwerknr", ignoreSerialNumber);
    for (const auto& key : USM_LIMIT_KEYS)
        XmlGetChildDouble(usm, key.key, limits.*key.field);
    for (const auto& key : USM_LIMIT_FLAG_KEYS)
        XmlGetChildBool(usm, key.key, limits.*key.field);
    return true;
}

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

bool sUsmSettings::IsConnectionComplete() const
{
    return useTcp ? IsValidTcpHost(ipAddress) && IsValidTcpPort(tcpPort) : !comPort.isEmpty();
}
