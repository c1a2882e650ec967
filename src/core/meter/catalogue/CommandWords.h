#pragma once
// The command words the program writes into a meter: each a number of the program's own from
// this list, never a value typed, so that the write gate sends them without the held-as-typed
// check. Nothing but this list makes one, and each names the act that sends it.
#include "core/util/UserActs.h"

#include <cstdint>
#include <optional>

// The unit address of the meter's archives: their records are read and deleted there.
constexpr std::uint8_t ARCHIVE_UNIT = 2;

class CCommandWord
{
public:
    // The archive delete: function code 6 of register 40000 at the archives' unit, with the
    // archive's number (1 period, 2 day, 3 month); none for another number.
    static std::optional<CCommandWord> ArchiveDelete(int archive)
    {
        if (archive < 1 || archive > 3)
            return std::nullopt;
        return CCommandWord(EAct::ArchiveDelete, 40000, static_cast<std::uint16_t>(archive), ARCHIVE_UNIT);
    }

    // Not trivially copyable: no copy of bytes makes a command word.
    ~CCommandWord() {}
    CCommandWord(const CCommandWord&) = default;
    CCommandWord& operator=(const CCommandWord&) = default;

    EAct Act() const { return m_act; }

    int Register() const { return m_register; }
    std::uint16_t Value() const { return m_value; }
    std::uint8_t Unit() const { return m_unit; }

private:
    CCommandWord(EAct act, int reg, std::uint16_t value, std::uint8_t unit)
        : m_act(act), m_register(reg), m_value(value), m_unit(unit)
    {
    }

    EAct m_act;
    int m_register;
    std::uint16_t m_value;
    std::uint8_t m_unit;
};
