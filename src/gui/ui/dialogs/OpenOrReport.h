#pragma once
// A file, folder or web address opened with the desktop's program; when the desktop cannot,
// or that program fails, a box names it (a file with where it lies and why, as the results
// the program writes are named). Returns at once; the box may come later.
class QString;
class QWidget;

void OpenOrReport(QWidget* parent, const QString& pathOrUrl);
