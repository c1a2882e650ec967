#pragma once
// Texts of system and socket errors, and the warning box built from them.
#include <QString>

// The English text of an error code: the system's (errno) text, else the socket text of
// the classic socket error numbers (10004..11004), else "Error <code>".
QString GetErrorText(int code);
// GetErrorText of the calling thread's errno.
QString GetLastErrorText();
// Shows a warning: the text of the string id filled with argument, followed by "\r" and the
// last error's text when errno is not 0.
void ShowLastErrorMessage(const QString& argument, unsigned stringId);
