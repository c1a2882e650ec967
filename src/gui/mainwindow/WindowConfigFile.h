#pragma once
// Reading a window-configuration file ("*.tvk"): an XML file with the root "winconf",
// version 1, and one element per recorded window.
#include "core/util/Xml.h"

#include <QString>

class QWidget;

inline constexpr int WINDOW_CONFIG_VERSION = 1;
// A window writes a few dozen elements (its place, its meter, its screens' settings): the
// limits leave room for hundreds of windows.
inline constexpr sXmlLimits WINDOW_CONFIG_XML_LIMITS{2 * 1024 * 1024, 100'000};

// The file's root when it is a window configuration this program reads. A missing or
// malformed file shows the XML reader's box over parent, a file of another kind or version
// a box of its own; nothing is returned then, so nothing of it is opened.
XmlNodeOwner LoadWindowConfig(QWidget* parent, const QString& path);
