/*
 * Judges a settings file by its raw bytes, from the cheapest test to the line scan, and names the
 * first damage found. The path variant reads the file with a size limit and translates a refused
 * read into the same values.
 */
#include "core/util/IniShape.h"

#include <QByteArray>
#include <QStringDecoder>

ESettingsDamage SettingsFileDamage(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return ESettingsDamage::Empty;
    if (bytes.size() > SETTINGS_FILE_MAX_BYTES)
        return ESettingsDamage::TooLarge;
    // Stateless, so a character cut off at the end counts as an error instead of waiting for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder decodes, and finds errors, only when its result becomes a string.
    const QString text = utf8.decode(bytes);
    // A NUL is valid UTF-8, so the decoder does not report it.
    if (utf8.hasError() || bytes.contains('\0'))
        return ESettingsDamage::NotUtf8;
    if (!bytes.endsWith('\n'))
        return ESettingsDamage::CutLine;
    // The check above guarantees a final line feed, so indexOf always finds one and end is never
    // -1.
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (line.trimmed().startsWith('[') && !line.contains(']'))
            return ESettingsDamage::OpenSection;
        start = end + 1;
    }
    return ESettingsDamage::None;
}

ESettingsDamage SettingsFileDamageAt(const QString& path, sReadRefusal* unread)
{
    CReadableFile file(path);
    sReadRefusal refusal;
    if (OpenFileToRead(file, SETTINGS_FILE_MAX_BYTES, &refusal))
        return SettingsFileDamage(file.data());
    switch (refusal.kind) {
    case EReadRefusal::TooLarge: return ESettingsDamage::TooLarge;
    case EReadRefusal::Unreadable:
        if (unread)
            *unread = refusal;
        return ESettingsDamage::Unreadable;
    case EReadRefusal::Missing:
    case EReadRefusal::None: break;
    }
    // A missing file is a first start.
    return ESettingsDamage::None;
}
