#pragma once
// A file the program has just written (a report, an export) opened with the desktop's
// program for its kind. Where the desktop has none, a box says where the file lies: the
// window that wrote it may close next, and the user must not be left without a word.
class QObject;
class QString;

void OpenResult(QObject* owner, const QString& path);
