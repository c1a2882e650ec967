#pragma once
// Byte images of the meter's logbooks for the decoder and reader tests, written field by
// field in the host order the Modbus master stores them in.
#include "core/tables/logbook/LogBytes.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

class CImage
{
public:
    explicit CImage(int bytes) : m_bytes(static_cast<std::size_t>(bytes), 0) {}

    CImage& U16(int at, std::uint16_t v)
    {
        std::memcpy(&m_bytes[static_cast<std::size_t>(at)], &v, 2);
        return *this;
    }
    // Two registers, the low half first.
    CImage& U32(int at, std::uint32_t v)
    {
        U16(at, static_cast<std::uint16_t>(v & 0xFFFF));
        return U16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    CImage& F32(int at, float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(at, bits);
    }
    CImage& Bytes(int at, const QByteArray& text)
    {
        std::memcpy(&m_bytes[static_cast<std::size_t>(at)], text.constData(), static_cast<std::size_t>(text.size()));
        return *this;
    }

    CLogBytes View() const { return CLogBytes(m_bytes.data(), static_cast<int>(m_bytes.size())); }
    std::vector<std::uint16_t> Registers() const
    {
        std::vector<std::uint16_t> regs(m_bytes.size() / 2);
        std::memcpy(regs.data(), m_bytes.data(), regs.size() * 2);
        return regs;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// 2026-03-02 08:00:00 on the meter's wall clock.
constexpr std::uint32_t METER_TIME = 1772438400;
