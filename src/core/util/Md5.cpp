#include "core/util/Md5.h"

#include "core/util/ReadableFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

constexpr qint64 kFileChunk = 10000;

} // namespace

CMd5 CMd5::CMd5FromData(const void* data, qsizetype length)
{
    CMd5 md5;
    md5.DigestData(data, length);
    return md5;
}

QString CMd5::DigestData(const void* data, qsizetype length)
{
    const QByteArrayView bytes(static_cast<const char*>(data), (data && length > 0) ? length : 0);
    m_digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return m_digest;
}

bool CMd5::DigestFile(const QString& path)
{
    QFile file(path);
    if (!OpenFileToRead(file, NO_FILE_SIZE_LIMIT))
        return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray chunk(kFileChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), kFileChunk);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), read));
    }
    m_digest = QString::fromLatin1(hash.result().toHex());
    return true;
}
