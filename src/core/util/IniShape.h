#pragma once
// What the settings file can be, checked on its bytes before the settings store reads it.
// Qt writes it as UTF-8 lines, each ending with a line feed, with every control character
// of a value escaped. Qt's own reader takes a file cut inside a line, or one in another
// encoding, without a word: it gives the keys before the cut, a cut value as if whole, and
// the replacement character for bytes it cannot decode. So a file that breaks that shape is
// damaged, and so is one far larger than the program ever writes, which would take seconds
// to read and to write back.
#include "core/util/ReadableFile.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The program's own keys take about two kilobytes, and each named user a line of about a
// hundred bytes: a megabyte leaves room for thousands of users, and Qt reads it in a
// fraction of a second.
constexpr qint64 SETTINGS_FILE_MAX_BYTES = 1024 * 1024;

// Why the bytes cannot be a settings file as Qt writes it, or None when they can be.
enum class ESettingsDamage
{
    None,
    Empty,
    // Larger than SETTINGS_FILE_MAX_BYTES.
    TooLarge,
    // The last line ends without its line feed: cut, or edited without one.
    CutLine,
    // No UTF-8 text, or one with a NUL (a UTF-16 file has them).
    NotUtf8,
    // A section name not closed on its line (Qt's reader refuses it, but only the first time
    // it reads the file).
    OpenSection,
    // No damage: something is there that cannot be read at all (no permission, a pipe, a
    // device; core/util/ReadableFile.h). Not read, and never written over nor moved aside.
    Unreadable,
};

ESettingsDamage SettingsFileDamage(QByteArrayView bytes);

// The damage of the file at the path: None also when there is no file there (a first start);
// Unreadable, with why in unread when given, when it cannot be read. Only
// SETTINGS_FILE_MAX_BYTES and one byte more are read.
ESettingsDamage SettingsFileDamageAt(const QString& path, sReadRefusal* unread = nullptr);
