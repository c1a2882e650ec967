#pragma once
// Texts of system and socket errors, and the warning box built from them.
#include <QString>

// The English text of an error code: the system's (errno) text, else the socket text of
// the classic socket error numbers (10004..11004), else "Error <code>".
QString GetErrorText(int code);
// The system's reason for a failed file operation in the program's language: Qt's words
// where Qt's language tables hold them, else the string table's for the common ones, else
// GetErrorText's English, whatever language the desktop's locale gives the C library.
QString FileErrorText(int code);
// GetErrorText of the calling thread's errno.
QString GetLastErrorText();
// The text of the string id filled with argument, followed by "\r" and the last error's
// text when errno is not 0.
QString LastErrorMessageText(const QString& argument, unsigned stringId);
// Shows that text as a warning.
void ShowLastErrorMessage(const QString& argument, unsigned stringId);
