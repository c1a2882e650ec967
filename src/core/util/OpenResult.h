#pragma once
// A file the program has just written (a report, an export) opened with the desktop's
// program for its kind. Where the desktop has none, or that program fails, a box says where
// the file lies, also after the window that wrote it has closed: the user must not be left
// without a word. Returns at once; the box may come later.
class QObject;
class QString;

void OpenResult(QObject* owner, const QString& path);
