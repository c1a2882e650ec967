#pragma once
// A file or web address opened with the desktop's program; when the desktop cannot, or
// that program fails, a warning names it. Returns at once; the warning may come later.
class QString;
class QWidget;

void OpenOrReport(QWidget* parent, const QString& pathOrUrl);
