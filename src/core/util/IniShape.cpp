#include "core/util/IniShape.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

bool HasSettingsFileShape(QByteArrayView bytes)
{
    if (bytes.isEmpty() || !bytes.endsWith('\n') || bytes.contains('\0'))
        return false;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (line.trimmed().startsWith('[') && !line.contains(']'))
            return false;
        start = end + 1;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder decodes, and finds errors, only when its result becomes a string.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

bool IsSettingsFileDamaged(const QString& path)
{
    // Only a regular file is read: a missing one is a first start, and anything else is no
    // file the store could have written.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(SETTINGS_FILE_MAX_BYTES + 1);
    return bytes.size() > SETTINGS_FILE_MAX_BYTES || !HasSettingsFileShape(bytes);
}
