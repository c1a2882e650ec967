#pragma once
// The names of the files a raw-signal recording writes: a pattern of text, "%u" (the
// meter's name, every '%' in it taken literally), "%n" (the file counter) and the
// conversions of strftime with the letters a A b B c d H I j m M p S U w W x X y z Z and
// "%%" (optionally written "%#" and the letter); others are dropped.
#include <QString>
#include <QStringView>
#include <cstdint>

inline constexpr char16_t RAW_DEFAULT_PATTERN[] = u"%u_%H_%M_%S";
constexpr int RAW_FILE_NAME_MAX = 79;         // characters of an expanded pattern
inline constexpr char16_t RAW_FILE_EXTENSION[] = u".bin";

// The pattern with "%u" and "%n" replaced, other conversions removed unless allowed, and
// the time's conversions filled in (local time). May be longer than RAW_FILE_NAME_MAX.
QString ExpandFileNamePattern(QStringView pattern, const QString& meterName, int counter, std::int64_t time);

enum class ERawPatternError { None, InvalidPlaceholder, InvalidFileName };
// Whether a pattern gives a usable file name for the meter at that time ("%n" as 123):
// no conversion outside the allowed ones, and an expansion of 1 to RAW_FILE_NAME_MAX
// characters that names a file in the folder itself.
ERawPatternError ValidateFileNamePattern(QStringView pattern, const QString& meterName, std::int64_t time);
// The text of an error ("ungültiger Platzhalter", "ungültig als Filename"); empty for None.
QString RawPatternErrorText(ERawPatternError error);
