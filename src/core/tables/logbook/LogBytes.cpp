/*
 * Implements the bounded reads: each checks its range against m_size before touching m_data. The
 * views returned by Sub share the same bytes without copying, so the buffer must outlive them.
 */
#include "core/tables/logbook/LogBytes.h"

#include <algorithm>
#include <cstring>

CLogBytes CLogBytes::Sub(int at, int length) const
{
    if (at < 0 || at >= m_size || length <= 0)
        return CLogBytes(m_data, 0);
    return CLogBytes(m_data + at, std::min(length, m_size - at));
}

std::uint16_t CLogBytes::U16(int at) const
{
    if (!Has(at, 2))
        return 0;
    // Copied rather than cast, because at may be odd and the address unaligned.
    std::uint16_t v;
    std::memcpy(&v, m_data + at, sizeof v);
    return v;
}

// Registers 0x0001, 0x0002 give 0x00020001. If only the low half fits, the high half counts as 0.
std::uint32_t CLogBytes::U32(int at) const
{
    // Two registers, the low half first.
    return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
}

float CLogBytes::F32(int at) const
{
    const std::uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QByteArray CLogBytes::Text(int at, int length) const
{
    if (at < 0 || at >= m_size || length <= 0)
        return {};
    const int n = std::min(length, m_size - at);
    const auto* begin = m_data + at;
    const auto* end = std::find(begin, begin + n, 0);
    return QByteArray(reinterpret_cast<const char*>(begin), static_cast<qsizetype>(end - begin));
}
