/*
 * Computes MD5 through QCryptographicHash, a buffer in one call and a file part by part, and keeps
 * the result as hex text.
 */
#include "core/util/Md5.h"

#include "core/util/ReadableFile.h"

#include <QCryptographicHash>

CMd5 CMd5::CMd5FromData(const void* data, qsizetype length)
{
    CMd5 md5;
    md5.DigestData(data, length);
    return md5;
}

QString CMd5::DigestData(const void* data, qsizetype length)
{
    // A null pointer or a length not above 0 counts as empty input, which still gives a digest of
    // 32 digits.
    const QByteArrayView bytes(static_cast<const char*>(data), (data && length > 0) ? length : 0);
    m_digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return m_digest;
}

bool CMd5::DigestFile(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!ReadFileInParts(path, MD5_FILE_MAX_BYTES, [&hash](QByteArrayView part) { hash.addData(part); }))
        return false;
    m_digest = QString::fromLatin1(hash.result().toHex());
    return true;
}
