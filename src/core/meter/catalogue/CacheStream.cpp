/*
 * Turns integers, strings and string lists into little-endian bytes and back. On the read side
 * fixed-size values go through Take, which moves m_pos only on success, while longer runs check
 * Remaining() themselves. Once m_ok is false later reads give zeros or empty values, so a caller
 * can read a whole run of fields and test Ok() once at the end.
 */
#include "core/meter/catalogue/CacheStream.h"

#include <QtEndian>
#include <cstring>

void CCacheWriter::Raw(const void* p, int size)
{
    // Host and file are little-endian on every platform we build for; qToLittleEndian keeps
    // it true elsewhere.
    unsigned char buffer[8];
    // The copy relies on size being at most 8, the room in buffer; the inline callers pass 4 or 8.
    std::memcpy(buffer, p, static_cast<size_t>(size));
    if (size == 4)
        qToLittleEndian(*reinterpret_cast<std::uint32_t*>(buffer), buffer);
    else if (size == 8)
        qToLittleEndian(*reinterpret_cast<std::uint64_t*>(buffer), buffer);
    m_data.append(reinterpret_cast<const char*>(buffer), size);
}

// Layout is a 16-bit count of UTF-16 units, the units, then a zero unit: "ab" takes 2 + 4 + 2 = 8
// bytes, an empty string 4. Text beyond 65535 units is cut so that the count fits.
void CCacheWriter::String(const QString& s)
{
    const qsizetype length = std::min<qsizetype>(s.size(), 0xFFFF);
    const std::uint16_t l = static_cast<std::uint16_t>(length);
    m_data.append(static_cast<char>(l & 0xFF)).append(static_cast<char>(l >> 8));
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = s[i].unicode();
        m_data.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
    }
    m_data.append('\0').append('\0');
}

void WriteCacheStringArray(CCacheWriter& out, const QStringList& list)
{
    out.Int32(static_cast<std::int32_t>(list.size()));
    for (const QString& s : list)
        out.String(s);
}

bool CCacheReader::Take(void* p, qsizetype size)
{
    if (!m_ok || Remaining() < size) {
        m_ok = false;
        // Callers decode their buffer without testing the result, so it is zeroed here rather than
        // left uninitialized.
        std::memset(p, 0, static_cast<size_t>(size));
        return false;
    }
    std::memcpy(p, m_data.constData() + m_pos, static_cast<size_t>(size));
    m_pos += size;
    return true;
}

QByteArray CCacheReader::Bytes(qsizetype count)
{
    if (!m_ok || count < 0 || Remaining() < count) {
        m_ok = false;
        return {};
    }
    const QByteArray bytes = m_data.mid(m_pos, count);
    m_pos += count;
    return bytes;
}

std::int32_t CCacheReader::Int32()
{
    unsigned char b[4];
    Take(b, 4);
    return static_cast<std::int32_t>(qFromLittleEndian<std::uint32_t>(b));
}

std::int64_t CCacheReader::Int64()
{
    unsigned char b[8];
    Take(b, 8);
    return static_cast<std::int64_t>(qFromLittleEndian<std::uint64_t>(b));
}

bool CCacheReader::Bool()
{
    const std::uint8_t b = Byte();
    if (b > 1)
        m_ok = false;
    return b == 1;
}

std::uint8_t CCacheReader::Byte()
{
    std::uint8_t b = 0;
    Take(&b, 1);
    return b;
}

QString CCacheReader::String()
{
    unsigned char b[2];
    if (!Take(b, 2))
        return {};
    const int length = b[0] | b[1] << 8;
    // Checked before the string is allocated. The count is already consumed, so "ab" needs 2 * (2
    // + 1) = 6 more bytes, terminator included.
    if (length > kMaxString || Remaining() < 2 * (length + 1)) {
        m_ok = false;
        return {};
    }
    QString s(length, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(m_data.constData() + m_pos);
    for (int i = 0; i < length; ++i)
        s[i] = QChar(static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8));
    if (p[2 * length] != 0 || p[2 * length + 1] != 0)
        m_ok = false;
    m_pos += 2 * (length + 1);
    return s;
}

QStringList CCacheReader::StringArray()
{
    // 4 is the size of an empty string: count plus terminator.
    const int count = Count(kMaxArray, 4);
    QStringList list;
    for (int i = 0; i < count && m_ok; ++i)
        list.append(String());
    return list;
}

int CCacheReader::Count(int limit, int minBytesPerItem)
{
    const std::int32_t count = Int32();
    // Dividing the remaining bytes avoids an overflowing product: with 40 bytes left and 4 per
    // item, a count of 10 passes and 11 fails. The 0 returned on failure keeps the caller's loop
    // from running.
    if (!m_ok || count < 0 || count > limit || Remaining() / minBytesPerItem < count) {
        m_ok = false;
        return 0;
    }
    return count;
}
