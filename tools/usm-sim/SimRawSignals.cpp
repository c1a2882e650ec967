/*
 * Runs the raw-signal selection of each unit: the constructor looks up the register addresses
 * once, Update advances a unit's selection and builds its record, and Read hands out registers of
 * the last record built. Update does its work only when called, so it has to precede Read for a
 * finished preparation to show. All units share one clock, while selection and record belong to
 * each unit.
 */
#include "SimRawSignals.h"

#include <QDateTime>
#include <cstring>

namespace {

float FloatAt(const std::uint16_t* regs, int address, float fallback)
{
    // An address of -1 means the map lacks the value; the input's default then stands.
    if (address < 0)
        return fallback;
    const std::uint32_t bits = regs[address] | static_cast<std::uint32_t>(regs[address + 1]) << 16; // low word first
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

CSimRawSignals::CSimRawSignals(const CSimRegisterMap& map)
{
    auto find = [&map](const QString& name) {
        int address = -1; // the last definition wins: a catalogue's follows the map's own
        for (const sSimValue& v : map.values)
            if (v.name == name)
                address = v.address;
        return address;
    };
    m_select = find(QStringLiteral("RawDataSelect"));
    m_type = find(QStringLiteral("RawDataTypeSelect"));
    m_mask = find(QStringLiteral("PfadFreigabe"));
    // The mask's length in registers, which Inputs needs to read it from the register image alone.
    for (const sSimValue& v : map.values)
        if (v.address == m_mask)
            m_maskRegisters = v.count;
    for (int path = 0; path < SIM_RAW_MAX_PATHS; ++path) {
        m_agc[0][path] = find(QStringLiteral("AgcUp%1").arg(path));
        m_agc[1][path] = find(QStringLiteral("AgcDown%1").arg(path));
        m_snr[0][path] = find(QStringLiteral("SNRUp%1").arg(path));
        m_snr[1][path] = find(QStringLiteral("SNRDown%1").arg(path));
    }
    // Has to run before Update, which takes both the waiting time and the signal's time from this
    // clock.
    m_clock.start();
}

sSimRawInputs CSimRawSignals::Inputs(int path, const std::uint16_t* regs) const
{
    sSimRawInputs in;
    if (m_mask >= 0) {
        // Eight characters '0'/'1', two a register, the first in the low byte.
        QByteArray mask;
        for (int i = 0; i < m_maskRegisters; ++i)
            mask.append(static_cast<char>(regs[m_mask + i] & 0xFF)).append(static_cast<char>(regs[m_mask + i] >> 8));
        in.threePath = mask.startsWith("11100000");
        // A path beyond the mask's characters counts as inactive. Without any mask in the map, the
        // defaults of sSimRawInputs apply.
        in.active = path < mask.size() && mask[path] == '1';
    }
    in.type = m_type >= 0 ? regs[m_type] : 0;
    for (int i = 0; i < 2; ++i) {
        in.agc[i] = FloatAt(regs, m_agc[i][path], in.agc[i]);
        in.snr[i] = FloatAt(regs, m_snr[i][path], in.snr[i]);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    in.date = d.day() * 10000 + d.month() * 100 + d.year() % 100;
    in.time = t.hour() * 10000 + t.minute() * 100 + t.second();
    return in;
}

void CSimRawSignals::Update(int unit, std::uint16_t* regs)
{
    if (m_select < 0)
        return;
    sUnitState& u = m_units[unit];
    const int value = regs[m_select];
    // Writing 0 cancels a preparation; the previous record stays readable.
    if (value == 0) {
        u.selected = 0;
        return;
    }
    // A different number restarts the full wait, even in the middle of a preparation.
    if (value != u.selected) {
        u.selected = value;
        u.since = m_clock.elapsed();
        return;
    }
    if (m_clock.elapsed() - u.since < SIM_RAW_PREPARE_MS)
        return;
    // A number outside 1 to 8 also waits and is reset to 0, but leaves the old record in place.
    if (value >= 1 && value <= SIM_RAW_MAX_PATHS)
        u.record = SimRawRecord(value - 1, static_cast<double>(m_clock.elapsed()) / 1000, Inputs(value - 1, regs));
    regs[m_select] = 0;
    u.selected = 0;
}

bool CSimRawSignals::Read(int unit, int record, int length, std::vector<std::uint16_t>& out) const
{
    constexpr int kRegisters = SIM_RAW_RECORD_BYTES / 2;
    // A record has 6584 / 2 = 3292 registers, so number 3291 with length 1 is the last valid
    // request.
    if (record < 0 || length < 1 || record + length > kRegisters)
        return false;
    static const std::vector<std::uint8_t> empty(SIM_RAW_RECORD_BYTES, 0);
    const auto it = m_units.find(unit);
    const std::vector<std::uint8_t>& bytes = it == m_units.end() ? empty : it->second.record;
    // The first byte of each pair goes to the low half of the register. The registers are appended
    // to out, which isn't cleared.
    for (int i = record; i < record + length; ++i)
        out.push_back(static_cast<std::uint16_t>(bytes[static_cast<size_t>(2 * i)] | bytes[static_cast<size_t>(2 * i + 1)] << 8));
    return true;
}
