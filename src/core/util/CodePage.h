#pragma once
// Conversions between the program's wide (UTF-16) texts and narrow texts in UTF-8 or a
// Windows code page. Code pages go through iconv; "ANSI" means the code page of the
// runtime locale (1252, or 1251/1250 for Russian/Polish texts).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

constexpr int CP_ACP = 0;          // the ANSI code page
constexpr int CP_THREAD_ACP = 3;   // the thread's ANSI code page (the same here)
constexpr int CP_UTF8 = 65001;

// The code page a number stands for: CP_ACP and CP_THREAD_ACP become the runtime
// locale's code page, every other number stays.
int ResolveCodePage(int codePage);

// Narrow text in a code page to wide text. Bytes the code page cannot decode become
// U+FFFD; an empty input or an unknown code page gives an empty text.
QString CodePageToWide(QByteArrayView bytes, int codePage);

// Wide text to a code page. For every code page but UTF-8 a character the code page
// cannot hold becomes defaultChar ('?' when 0) and *usedDefault is set; no best-fit
// substitutes. An unknown code page gives an empty result.
QByteArray WideToCodePage(QStringView text, int codePage, char defaultChar = 0, bool* usedDefault = nullptr);

// Bytes in an encoding named as iconv names it ("ISO-2022-JP", "windows-1252", ...) to
// UTF-8; false for an encoding iconv does not know or bytes it cannot decode.
bool EncodingToUtf8(QByteArrayView bytes, const char* encoding, QByteArray& utf8);

QByteArray WideToAnsi(QStringView text);
QByteArray WideToUtf8(QStringView text);
QString Utf8ToWide(QByteArrayView text);
