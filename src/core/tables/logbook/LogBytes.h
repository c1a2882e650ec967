#pragma once
// Bounded reading of a logbook image: the registers the meter sent, in host order, seen
// as bytes. A read that would reach past the end gives 0 (or the bytes up to the end),
// so a count the image does not back can never lead past the buffer.
#include <QByteArray>
#include <cstdint>
#include <vector>

class CLogBytes
{
public:
    CLogBytes(const std::uint8_t* data, int size) : m_data(data), m_size(size > 0 ? size : 0) {}
    explicit CLogBytes(const std::vector<std::uint16_t>& registers)
        : CLogBytes(reinterpret_cast<const std::uint8_t*>(registers.data()), static_cast<int>(registers.size() * 2))
    {
    }

    int Size() const { return m_size; }
    bool Has(int at, int length) const { return at >= 0 && length >= 0 && at <= m_size - length; }
    CLogBytes Sub(int at, int length) const;

    std::uint16_t U16(int at) const;
    std::uint32_t U32(int at) const;
    std::int32_t I32(int at) const { return static_cast<std::int32_t>(U32(at)); }
    float F32(int at) const;
    // Up to length bytes from at, cut at the first NUL.
    QByteArray Text(int at, int length) const;

private:
    const std::uint8_t* m_data;
    int m_size;
};
