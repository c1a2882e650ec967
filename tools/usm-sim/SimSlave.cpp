/*
 * Answers Modbus PDUs from a register image kept for each unit. Tick encodes the map's values into
 * the images and lays the meter state over them; reads take the stored words. A write goes into
 * the same image and marks the value it touches, so that later ticks leave it alone. Process
 * applies the general exception fault and the calibration protection before it picks a handler,
 * while the faults of function 20 are counted in FileRecordReply.
 */
#include "SimSlave.h"

namespace {

constexpr int VERSION_REGISTER = 200; // the catalogue version, which lays out file 3
// The response data length of function 20 may not exceed 0xF5 bytes.
constexpr int MAX_FILE_RESPONSE_BYTES = 0xF5;

// High byte first: 0x01 0x2C gives 300. The caller must have checked that two bytes are there.
int Word(const std::uint8_t* p)
{
    return (p[0] << 8) | p[1];
}

void AppendWord(QByteArray& out, int value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

} // namespace

// File 2, index 5 gives 0x2005. Only the low four bits of the file number survive the cast, and an
// index from 4096 up reaches into them.
std::uint16_t SimFileRegister(int file, int index)
{
    return static_cast<std::uint16_t>((file << 12) ^ index);
}

// The map is kept by reference and must outlive the slave. The closing Tick(0) fills the registers
// before a first request can come.
CSimSlave::CSimSlave(const CSimRegisterMap& map, const std::vector<int>& units)
    : m_map(map),
      m_state(map),
      m_logbooks(map.logbooks ? std::make_unique<CSimLogbooks>() : nullptr),
      m_raw(map.rawSignals ? std::make_unique<CSimRawSignals>(map) : nullptr)
{
    for (int unit : units) {
        m_units[unit];
        m_state.Unit(unit);
    }
    Tick(0);
}

std::vector<int> CSimSlave::Units() const
{
    std::vector<int> units;
    for (const auto& [unit, u] : m_units)
        units.push_back(unit);
    return units;
}

void CSimSlave::Tick(double t)
{
    m_lastTick = t;
    const double factor = m_map.meterState ? m_state.FlowFactor(t) : 1.0;
    for (auto& [unit, u] : m_units)
        m_map.Encode(t, u.regs.data(), u.written, factor);
    // Must follow Encode, which would otherwise write over the state.
    ApplyState();
}

void CSimSlave::ApplyState()
{
    if (!m_map.meterState)
        return;
    // Uses the time of the last tick, so a change made between ticks fits the values already
    // encoded.
    for (auto& [unit, u] : m_units)
        m_state.Apply(unit, m_lastTick, u.regs.data(), u.written);
}

std::uint16_t CSimSlave::Get(int unit, int address) const
{
    const auto it = m_units.find(unit);
    return it == m_units.end() ? 0 : it->second.regs[static_cast<size_t>(address & 0xFFFF)];
}

// Goes through Write, so a value set this way is also held against the live model; an unknown unit
// is ignored.
void CSimSlave::Set(int unit, int address, std::uint16_t value)
{
    const auto it = m_units.find(unit);
    if (it != m_units.end())
        Write(it->second, address & 0xFFFF, value);
}

void CSimSlave::Write(sUnit& u, int address, std::uint16_t value)
{
    u.regs[static_cast<size_t>(address)] = value;
    // A written value stays as the client left it; the live model no longer moves it.
    for (const sSimValue& v : m_map.values)
        if (address >= v.address && address < v.address + v.count)
            u.written[static_cast<size_t>(v.address)] = true;
}

QByteArray CSimSlave::Exception(int function, int code)
{
    QByteArray out;
    out.append(static_cast<char>(function | 0x80));
    out.append(static_cast<char>(code));
    return out;
}

QByteArray CSimSlave::Process(int unit, const QByteArray& pdu)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(pdu.constData());
    const int n = static_cast<int>(pdu.size());
    if (n < 1)
        return Exception(0, 1);
    const int function = p[0];
    // Counted before the faults and checks, so requests answered with an exception count too.
    ++requests;
    if (function == 20)
        ++fileRequests;
    if (faults.exception != 0)
        return Exception(function, faults.exception);
    // The index operator would create a missing unit, so callers ask Serves first.
    sUnit& u = m_units[unit];
    // At least five bytes are needed to read both words. Function 6 has the value where function
    // 16 has the count, hence the fixed 1.
    if ((function == 6 || function == 16) && n >= 5 && !m_state.Unit(unit).calSwitchOpen
        && m_map.IsCalibrationProtected(Word(p + 1), function == 6 ? 1 : Word(p + 3))) {
        // This return skips the switch, where function 16 is otherwise counted.
        if (function == 16)
            ++writesMultiple;
        return Exception(function, 3);
    }
    if (m_raw)
        m_raw->Update(unit, u.regs.data());
    switch (function) {
    case 3: return ReadHolding(u, p, n);
    case 6:
        // A delete command goes to the logbooks instead of the registers, and past the hole and
        // read-only checks of WriteSingle.
        if (n == 5 && m_logbooks && m_logbooks->IsDeleteCommand(unit, Word(p + 1)))
            return DeleteArchive(p, n);
        return WriteSingle(u, p, n);
    case 16:
        ++writesMultiple;
        return WriteMultiple(u, p, n);
    case 20: return FileRecordReply(unit, p, n);
    default: return Exception(function, 1);
    }
}

QByteArray CSimSlave::ReadHolding(sUnit& u, const std::uint8_t* p, int n)
{
    if (n != 5)
        return Exception(3, 3);
    const int address = Word(p + 1), count = Word(p + 3);
    // 125 registers make 250 bytes, which still fits the one-byte count in the reply.
    if (count < 1 || count > 125)
        return Exception(3, 3);
    if (m_map.InHole(address, count))
        return Exception(3, 2);
    QByteArray out;
    out.append(static_cast<char>(3));
    out.append(static_cast<char>(2 * count));
    for (int i = 0; i < count; ++i)
        AppendWord(out, u.regs[static_cast<size_t>(address + i)]);
    return out;
}

QByteArray CSimSlave::WriteSingle(sUnit& u, const std::uint8_t* p, int n)
{
    if (n != 5)
        return Exception(6, 3);
    const int address = Word(p + 1);
    if (m_map.InHole(address, 1) || m_map.IsReadOnly(address, 1))
        return Exception(6, 2);
    Write(u, address, static_cast<std::uint16_t>(Word(p + 3)));
    return QByteArray(reinterpret_cast<const char*>(p), 5);
}

QByteArray CSimSlave::WriteMultiple(sUnit& u, const std::uint8_t* p, int n)
{
    if (n < 6)
        return Exception(16, 3);
    const int address = Word(p + 1), count = Word(p + 3), bytes = p[5];
    // The byte count must agree with both the register count and the PDU size: two registers need
    // bytes 4 and n 10.
    if (count < 1 || count > 123 || bytes != 2 * count || n != 6 + bytes)
        return Exception(16, 3);
    // The whole range is checked before the first write, so a refused request changes nothing.
    if (m_map.InHole(address, count) || m_map.IsReadOnly(address, count))
        return Exception(16, 2);
    for (int i = 0; i < count; ++i)
        Write(u, address + i, static_cast<std::uint16_t>(Word(p + 6 + 2 * i)));
    return QByteArray(reinterpret_cast<const char*>(p), 5);
}

// Process has already made sure that the logbooks exist and that n is 5. Success echoes the
// request, as for a plain write.
QByteArray CSimSlave::DeleteArchive(const std::uint8_t* p, int n)
{
    if (!m_logbooks->Delete(Word(p + 3)))
        return Exception(6, 3);
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

QByteArray CSimSlave::FileRecordReply(int unit, const std::uint8_t* p, int n)
{
    // Counts down to the k-th request: with 2 the first passes and the second fails, after which 0
    // means off. A failed request returns here, so it neither counts for staleAt nor becomes the
    // last reply.
    if (faults.failFileAt > 0 && --faults.failFileAt == 0)
        return Exception(20, faults.failFileCode);
    const QByteArray reply = ReadFileRecord(unit, p, n);
    // The counter runs out even when there is no earlier reply; the real one is then sent.
    const bool stale = faults.staleAt > 0 && --faults.staleAt == 0 && !m_lastFileReply.isEmpty();
    const QByteArray answer = stale ? m_lastFileReply : reply;
    // Keeps the true reply, not the stale one sent. It is shared by all units.
    m_lastFileReply = reply;
    return answer;
}

bool CSimSlave::FileWords(int unit, int number, int record, int length, std::vector<std::uint16_t>& words) const
{
    // Raw signals come first, then logbooks, then the patterned files, so a number served by an
    // earlier source hides the later ones.
    if (m_raw && m_raw->Serves(number))
        return m_raw->Read(unit, record, length, words);
    if (m_logbooks && m_logbooks->Serves(unit, number))
        return m_logbooks->Read(unit, number, record, length, Get(unit, VERSION_REGISTER), words);
    const sSimFile* file = m_map.File(number);
    if (!file || length < 1 || record + length > file->length)
        return false;
    for (int i = 0; i < length; ++i)
        words.push_back(SimFileRegister(number, record + i));
    return true;
}

QByteArray CSimSlave::ReadFileRecord(int unit, const std::uint8_t* p, int n)
{
    // Each sub-request has 7 bytes: type, file, record and length. One of them means p[1] is 7 and
    // n is 9.
    if (n < 2 || p[1] < 7 || p[1] % 7 != 0 || n != 2 + p[1])
        return Exception(20, 3);
    QByteArray body;
    for (int s = 2; s < n; s += 7) {
        if (p[s] != 6)
            return Exception(20, 2);
        const int number = Word(p + s + 1), record = Word(p + s + 3), length = Word(p + s + 5);
        std::vector<std::uint16_t> words;
        // One bad sub-request fails the whole request; what was gathered for the others is
        // dropped.
        if (!FileWords(unit, number, record, length, words))
            return Exception(20, 2);
        // The length counts the type byte and the data: 10 registers give 21.
        body.append(static_cast<char>(2 * length + 1));
        body.append(static_cast<char>(6));
        for (std::uint16_t word : words)
            AppendWord(body, word);
    }
    // A single sub-request can thus read 121 registers (244 bytes) but not 122 (246). The limit
    // also keeps the size below in one byte.
    if (body.size() > MAX_FILE_RESPONSE_BYTES)
        return Exception(20, 3);
    QByteArray out;
    out.append(static_cast<char>(20));
    out.append(static_cast<char>(body.size()));
    return out + body;
}
