#pragma once
// MD5 digests (RFC 1321) of buffers and files as 32 lower-case hexadecimal digits.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The file digested is the program's own, which holds little more than its start (its code
// lies in its libraries): a few megabytes at most, also with its debugging information. A
// file that gives more (its size said 0, or it grows while read) is not digested.
constexpr qint64 MD5_FILE_MAX_BYTES = 64 * 1024 * 1024;

class CMd5
{
public:
    CMd5() = default;
    // An object holding the digest of the bytes.
    static CMd5 CMd5FromData(const void* data, qsizetype length);

    // Digests the bytes, replaces the object's digest and returns it.
    QString DigestData(const void* data, qsizetype length);
    // Digests the whole file, read in parts; false (digest unchanged) when it cannot be
    // opened or read, or gives more than MD5_FILE_MAX_BYTES.
    bool DigestFile(const QString& path);
    // The hex digest; empty until one was computed.
    QString GetDigest() const { return m_digest; }

private:
    QString m_digest;
};
