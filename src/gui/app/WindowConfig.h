#pragma once
// Window-configuration files ("*.tvk"): which windows are open and where. An XML file with
// the root "winconf", version 1, and one element per recorded window.
#include <QString>

class QWidget;

inline constexpr int WINDOW_CONFIG_VERSION = 1;

// Writes the open windows to the file; false when it could not be written.
bool SaveWindowConfigFile(const QString& path);
// Opens the windows the file describes, beside those already open. A missing or
// malformed file shows the XML reader's box over parent; a file of another kind or
// version opens nothing.
void RestoreWindowConfigFile(QWidget* parent, const QString& path);
