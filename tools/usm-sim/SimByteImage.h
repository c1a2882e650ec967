#pragma once
// A logbook image written byte by byte as the program sees it after reading: each register
// holds two bytes, the earlier one in its low half; 32-bit values take two registers, the
// low half first.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

class CSimByteImage
{
public:
    explicit CSimByteImage(int bytes) : m_bytes(static_cast<std::size_t>(bytes), 0) {}

    void U16(int at, unsigned v)
    {
        m_bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    void U32(int at, std::uint32_t v)
    {
        U16(at, v & 0xFFFF);
        U16(at + 2, v >> 16);
    }
    void F32(int at, float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(at, bits);
    }
    // The bytes as they stand, at most max of them (no terminating zero is added).
    void Text(int at, const QByteArray& text, int max)
    {
        for (int i = 0; i < text.size() && i < max; ++i)
            m_bytes[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(text[i]);
    }

    std::vector<std::uint16_t> Registers() const
    {
        std::vector<std::uint16_t> regs(m_bytes.size() / 2);
        for (std::size_t i = 0; i < regs.size(); ++i)
            regs[i] = static_cast<std::uint16_t>(m_bytes[2 * i] | (m_bytes[2 * i + 1] << 8));
        return regs;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// 2026-03-02 08:00:00 on the simulated meter's wall clock, stored as if it were UTC.
constexpr std::uint32_t SIM_LOG_TIME = 1772438400;
constexpr std::uint32_t SIM_DAY = 86400;
