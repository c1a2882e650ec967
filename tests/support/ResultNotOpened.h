#pragma once
// What the program says of a file it wrote (a report, an export) that no program on the
// computer opens. Tests have no opener of their own (TestMain): without a CUrlCatcher, every
// file the program hands to the desktop meets this.
#include <QString>

inline QString ResultNotOpenedText(const QString& path)
{
    return QStringLiteral("Gespeichert unter:\n") + path
           + QStringLiteral("\n\nAuf diesem Rechner ist kein Programm eingerichtet, das die Datei öffnet.");
}
