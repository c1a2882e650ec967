#pragma once
// A file or web address opened with the desktop's program; when the desktop cannot, a
// warning names it.
class QString;
class QWidget;

void OpenOrReport(QWidget* parent, const QString& pathOrUrl);
