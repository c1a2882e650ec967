#pragma once
// Little-endian writer and bounds-checked reader of the catalogue cache's encodings.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class CCacheWriter
{
public:
    void Int32(std::int32_t v) { Raw(&v, 4); }
    void UInt32(std::uint32_t v) { Raw(&v, 4); }
    void Int64(std::int64_t v) { Raw(&v, 8); }
    void Bool(bool v) { m_data.append(v ? '\1' : '\0'); }
    void Byte(std::uint8_t v) { m_data.append(static_cast<char>(v)); }
    void String(const QString& s);
    void Bytes(const QByteArray& bytes) { m_data.append(bytes); }
    const QByteArray& Data() const { return m_data; }

private:
    void Raw(const void* p, int size);
    QByteArray m_data;
};

void WriteCacheStringArray(CCacheWriter& out, const QStringList& list);

// Every read fails once the data runs short or breaks a limit; the first failure sticks.
class CCacheReader
{
public:
    static constexpr int kMaxString = 200;
    static constexpr int kMaxArray = 100;

    explicit CCacheReader(QByteArray data) : m_data(std::move(data)) {}

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos == m_data.size(); }
    void Fail() { m_ok = false; }
    qsizetype Remaining() const { return m_data.size() - m_pos; }

    QByteArray Bytes(qsizetype count);
    std::int32_t Int32();
    std::uint32_t UInt32() { return static_cast<std::uint32_t>(Int32()); }
    std::int64_t Int64();
    bool Bool();
    std::uint8_t Byte();
    QString String();
    QStringList StringArray();
    // A count that must lie in 0..limit and cannot exceed what the data can still hold.
    int Count(int limit, int minBytesPerItem);

private:
    bool Take(void* p, qsizetype size);
    QByteArray m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};
