#pragma once
// Single-byte code pages of the catalogue files (437, 1250, 1251, 1252) through iconv.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Converts bytes of a code page to text; a zero byte ends the text. An empty text with
// *ok false when the code page is unknown.
QString DecodeCodePage(QByteArrayView bytes, int codePage, bool* ok = nullptr);
// Converts text to a code page; characters it lacks become '?'.
QByteArray EncodeCodePage(const QString& text, int codePage, bool* ok = nullptr);
