// The meter settings record and its "usm" element.
#include "core/meter/usm/UsmSettings.h"

#include "core/util/Xml.h"

#include <cstring>

namespace {

// The limits with their element names, in the element's order (performance alarm first).
struct sDoubleKey
{
    const char* key;
    double sUsmLimits::*field;
};

constexpr sDoubleKey DOUBLE_KEYS[] = {
    {"performance_min_alarm", &sUsmLimits::performanceMinAlarm},
    {"performance_min_warning", &sUsmLimits::performanceMinWarning},
    {"abw_sos_warning", &sUsmLimits::sosDeviationWarning},
    {"abw_sos_alarm", &sUsmLimits::sosDeviationAlarm},
    {"abw_agc_warning_db", &sUsmLimits::agcDeviationWarning},
    {"abw_agc_alarm_db", &sUsmLimits::agcDeviationAlarm},
    {"snr_min_warning", &sUsmLimits::snrMinWarning},
    {"snr_min_alarm", &sUsmLimits::snrMinAlarm},
    {"swirl_max_warning", &sUsmLimits::swirlMaxWarning},
    {"swirl_max_alarm", &sUsmLimits::swirlMaxAlarm},
    {"turbulence_max_warning", &sUsmLimits::turbulenceMaxWarning},
    {"turbulence_max_alarm", &sUsmLimits::turbulenceMaxAlarm},
    {"abw_profile_factor_max_warning", &sUsmLimits::profileFactorDeviationWarning},
    {"abw_profile_factor_max_alarm", &sUsmLimits::profileFactorDeviationAlarm},
    {"profile_factor_target", &sUsmLimits::profileFactorTarget},
    {"abw_symmetry_max_warning", &sUsmLimits::symmetryDeviationWarning},
    {"abw_symmetry_max_alarm", &sUsmLimits::symmetryDeviationAlarm},
    {"symmetry_target", &sUsmLimits::symmetryTarget},
};

struct sBoolKey
{
    const char* key;
    bool sUsmLimits::*field;
};

constexpr sBoolKey BOOL_KEYS[] = {
    {"performance_min_used", &sUsmLimits::performanceUsed},
    {"abw_sos_avg_max_used", &sUsmLimits::sosUsed},
    {"abw_agc_db_max_used", &sUsmLimits::agcUsed},
    {"snr_min_used", &sUsmLimits::snrUsed},
    {"swirl_max_used", &sUsmLimits::swirlUsed},
    {"turbulence_max_used", &sUsmLimits::turbulenceUsed},
    {"abw_profile_factor_max_used", &sUsmLimits::profileFactorUsed},
    {"abw_symmetry_max_used", &sUsmLimits::symmetryUsed},
};

} // namespace

bool sUsmLimits::Differs(const sUsmLimits& other) const
{
    for (const auto& key : DOUBLE_KEYS) {
        if (std::memcmp(&(this->*key.field), &(other.*key.field), sizeof(double)) != 0)
            return true;
    }
    for (const auto& key : BOOL_KEYS) {
        if (this->*key.field != other.*key.field)
            return true;
    }
    return false;
}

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
    for (const auto& key : DOUBLE_KEYS)
        XmlGetChildDouble(usm, key.key, limits.*key.field);
    for (const auto& key : BOOL_KEYS)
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
    for (const auto& key : DOUBLE_KEYS)
        XmlAddChildDouble(usm, key.key, limits.*key.field);
    for (const auto& key : BOOL_KEYS)
        XmlAddChildBool(usm, key.key, limits.*key.field);
}
