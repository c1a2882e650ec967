#pragma once
// The one write into a meter beside the write gate: the raw-signal reader tells the meter which
// path's record to prepare, as part of reading raw signals, which every level may. It writes a
// path number into the register of the catalogue's RawDataSelect and can write nothing else:
// only the reader's look-up in the catalogue (RawPathSelect, core/meter/raw) makes one.
#include <cstdint>
#include <optional>

class CValuesMeter;

class CMbRawPathSelect
{
public:
    // Paths 0..MB_RAW_PATHS-1; the meter counts them from 1.
    static constexpr int MB_RAW_PATHS = 8;

    // Not trivially copyable: no copy of bytes makes a path select.
    ~CMbRawPathSelect() {}
    CMbRawPathSelect(const CMbRawPathSelect&) = default;
    CMbRawPathSelect& operator=(const CMbRawPathSelect&) = default;

    int Register() const { return m_register; }
    std::uint16_t Value() const { return static_cast<std::uint16_t>(m_path + 1); }

private:
    CMbRawPathSelect(int reg, int path) : m_register(reg), m_path(path) {}
    friend std::optional<CMbRawPathSelect> RawPathSelect(const CValuesMeter* meter, int path);

    int m_register;
    int m_path;
};
