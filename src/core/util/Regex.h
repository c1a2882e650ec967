#pragma once
// Regular expressions (PCRE2) matched against the whole text.
#include <QStringView>

// True when the whole text matches the pattern; case-insensitive unless caseSensitive.
// A pattern that does not compile, or any matching error, gives false.
bool RegexFullMatch(QStringView pattern, QStringView text, bool caseSensitive);
