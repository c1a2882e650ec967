/*
 * Turns a unit's state into register contents: Apply finds each affected value by name in the
 * register map and overwrites what the map encoded there, so it has to run after the encoding. It
 * draws on StatusWord and ActiveErrors, which in turn combine the stored state with the flow phase
 * from FlowFactor. Units come into being through Unit; the const methods treat an unknown unit as
 * one with default state. A value that the map lacks, or whose register a client has written, is
 * skipped.
 */
#include "SimMeterState.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// What an alarm switches on: the path-2 failure (codes 110..115 are "path n failed"),
// a disturbed direction 1 of path 3, the general device error, and the speed-of-sound
// warning between the paths.
constexpr int ALARM_PATH_FAILED = 111;
constexpr int ALARM_SIGNAL_DISTURBED = 26;
constexpr int ALARM_DEVICE = 0;
constexpr int ALARM_SOS_WARNING = 129;
constexpr int ALARM_PATH = 1;               // path 2, counted from 0
constexpr std::uint16_t PATH_NO_SIGNAL = 0x0001, PATH_SWITCHED_OFF = 0x0010;
constexpr int PATHS = 6, THREE_PATHS = 3;

// A three-path meter weighs its three paths so that the weights sum to 1.
constexpr float THREE_PATH_WEIGHTS[PATHS] = {0.2778f, 0.4444f, 0.2778f, 0.0f, 0.0f, 0.0f};

// One character per path, eight in all; Apply packs them two to a register.
const char* const PATH_MASK_SIX = "11111100";
const char* const PATH_MASK_THREE = "11100000";

} // namespace

// The map is held by reference, so it has to outlive this object.
CSimMeterState::CSimMeterState(const CSimRegisterMap& map) : m_map(map) {}

// Creates the unit on first use and numbers it then: unit 3 gets SIM_SERIAL_BASE + 2, while units
// 0 and 1 both get the base itself. The reference stays valid when further units are added,
// because std::map doesn't move its elements.
sSimUnitState& CSimMeterState::Unit(int unit)
{
    const auto [it, added] = m_units.try_emplace(unit);
    if (added)
        it->second.serial = SIM_SERIAL_BASE + static_cast<std::uint32_t>(std::max(0, unit - 1));
    return it->second;
}

// Follows a trapezoid within the cycle: 1 until second 470, down to 0.02 at 480, held until 540
// and back to 1 at 550.
double CSimMeterState::FlowFactor(double t) const
{
    if (lowFlow != ESimLowFlow::Cycle)
        return lowFlow == ESimLowFlow::Always ? SIM_LOW_FLOW_FACTOR : 1.0;
    // Seconds into the current cycle; floor keeps the result from 0 up to 600 even for a negative
    // t. At t = 1075 s is 475, so down is 5, up is 75, ramp is 0.5 and the factor is 1 - 0.5 *
    // 0.98 = 0.51.
    const double s = t - SIM_FLOW_CYCLE_S * std::floor(t / SIM_FLOW_CYCLE_S);
    const double down = s - (SIM_LOW_FLOW_START_S - SIM_FLOW_RAMP_S);
    const double up = SIM_LOW_FLOW_END_S + SIM_FLOW_RAMP_S - s;
    const double ramp = std::clamp(std::min(down, up) / SIM_FLOW_RAMP_S, 0.0, 1.0);
    return 1.0 - ramp * (1.0 - SIM_LOW_FLOW_FACTOR);
}

// The small margin absorbs the rounding of 1 - (1 - 0.02), which need not equal 0.02 exactly. The
// ramps, apart from their lowest end, don't count as low flow.
bool CSimMeterState::IsLowFlow(double t) const { return FlowFactor(t) <= SIM_LOW_FLOW_FACTOR * 1.0001; }

std::vector<int> CSimMeterState::ActiveErrors(int unit) const
{
    const auto it = m_units.find(unit);
    if (it == m_units.end())
        return {};
    // Works on a copy, so the alarm's codes never enter the unit's own set and vanish with the
    // alarm. The set merges a code that is present both ways and yields the codes in ascending
    // order.
    std::set<int> codes = it->second.errors;
    if (it->second.alarm)
        codes.insert({ALARM_DEVICE, ALARM_SIGNAL_DISTURBED, ALARM_PATH_FAILED, ALARM_SOS_WARNING});
    return {codes.begin(), codes.end()};
}

std::uint16_t CSimMeterState::StatusWord(int unit, double t) const
{
    std::uint16_t word = SIM_STATUS_MEASURING;
    if (IsLowFlow(t))
        word |= SIM_STATUS_LOW_FLOW;
    // Codes from 128 up are warnings, those below are errors. An alarm therefore raises both bits,
    // as 129 is a warning and 0, 26 and 111 are errors: 0x0C01 at normal flow with the switch
    // closed.
    for (const int code : ActiveErrors(unit))
        word |= code >= SIM_FIRST_WARNING ? SIM_STATUS_WARNING : SIM_STATUS_ERROR;
    const auto it = m_units.find(unit);
    if (it != m_units.end() && it->second.calSwitchOpen)
        word |= SIM_STATUS_CAL_SWITCH_OPEN;
    return word;
}

// Returns the first value of that name in map order, or null; the callers take null as nothing to
// write.
const sSimValue* CSimMeterState::Find(const char* name) const
{
    const QString wanted = QString::fromLatin1(name);
    for (const sSimValue& v : m_map.values) {
        if (v.name == wanted)
            return &v;
    }
    return nullptr;
}

// Accepts null and values of another type and does nothing for them, so callers can pass the
// result of Find unchecked.
void CSimMeterState::PutF32(const sSimValue* v, float x, std::uint16_t* regs, const std::vector<bool>& written) const
{
    if (!v || v->type != ESimType::F32 || written[static_cast<std::size_t>(v->address)])
        return;
    std::uint32_t u;
    std::memcpy(&u, &x, 4);
    regs[v->address] = u & 0xFFFF; // low word first
    regs[v->address + 1] = static_cast<std::uint16_t>(u >> 16);
}

void CSimMeterState::Apply(int unit, double t, std::uint16_t* regs, const std::vector<bool>& written) const
{
    // An unknown unit is shown with default state, without an entry being created for it.
    const auto it = m_units.find(unit);
    const sSimUnitState state = it == m_units.end() ? sSimUnitState{} : it->second;
    const auto free = [&written](const sSimValue* v) { return v && !written[static_cast<std::size_t>(v->address)]; };

    if (const sSimValue* v = Find("USE09Status"); free(v))
        regs[v->address] = StatusWord(unit, t);
    if (const sSimValue* v = Find("ErrorTab0"); free(v)) {
        // Clears the 208 / 16 = 13 registers first, so codes that are no longer active disappear.
        // Code n then sets bit n % 16 of register n / 16: 111 is bit 15 of register 6. Codes have
        // to lie within 0 to 207 to stay inside the table.
        for (int n = 0; n < SIM_ERROR_CODES / 16; ++n)
            regs[v->address + n] = 0;
        for (const int code : ActiveErrors(unit))
            regs[v->address + code / 16] |= static_cast<std::uint16_t>(1u << (code % 16));
    }
    const int paths = state.threePath ? THREE_PATHS : PATHS;
    for (int path = 0; path < PATHS; ++path) {
        const QByteArray name = QStringLiteral("PathStat%1").arg(path).toLatin1();
        if (const sSimValue* v = Find(name.constData()); free(v)) {
            const bool failed = state.alarm && path == ALARM_PATH;
            // Being absent from a three-path meter comes first: paths 3 to 5 then read 0x0010. The
            // failed path reads 0x0011, an ordinary one 0.
            regs[v->address] = path >= paths ? PATH_SWITCHED_OFF : failed ? PATH_NO_SIGNAL | PATH_SWITCHED_OFF : 0;
        }
    }
    if (const sSimValue* v = Find("PfadFreigabe"); free(v)) {
        const char* mask = state.threePath ? PATH_MASK_THREE : PATH_MASK_SIX;
        // The first character goes to the low byte: "11100000" becomes 0x3131, 0x3031, 0x3030,
        // 0x3030. Registers past the eight characters are filled with zero.
        for (int i = 0; i < v->count; ++i) {
            const int at = 2 * i;
            const auto low = static_cast<unsigned char>(at < 8 ? mask[at] : 0);
            const auto high = static_cast<unsigned char>(at + 1 < 8 ? mask[at + 1] : 0);
            regs[v->address + i] = static_cast<std::uint16_t>(low | (high << 8));
        }
    }
    // With six paths the weights encoded from the map remain.
    if (state.threePath) {
        for (int path = 0; path < PATHS; ++path) {
            const QByteArray name = QStringLiteral("W%1").arg(path).toLatin1();
            PutF32(Find(name.constData()), THREE_PATH_WEIGHTS[path], regs, written);
        }
    }
    if (const sSimValue* v = Find("AGA10Status"); free(v))
        regs[v->address] = state.aga10Status;
    if (const sSimValue* v = Find("MesswerkNr"); free(v) && v->type == ESimType::U32) {
        // Low word first: 12345678 is 0x00BC614E and becomes 0x614E, 0x00BC.
        regs[v->address] = state.serial & 0xFFFF;
        regs[v->address + 1] = static_cast<std::uint16_t>(state.serial >> 16);
    }
    // Below the cut-off the meter counts no flow.
    if (IsLowFlow(t))
        PutF32(Find("VolumenStrom"), 0.0f, regs, written);
    // A failed path measures nothing.
    if (state.alarm) {
        const QByteArray velocity = QStringLiteral("VK%1").arg(ALARM_PATH).toLatin1();
        const QByteArray performance = QStringLiteral("G%1").arg(ALARM_PATH).toLatin1();
        PutF32(Find(velocity.constData()), 0.0f, regs, written);
        PutF32(Find(performance.constData()), 0.0f, regs, written);
    }
}
