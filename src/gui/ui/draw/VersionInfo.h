#pragma once
// The version line on the About and splash pictures. The program's own texts come from
// its version information; the optional plug-in's revision is handed in by the
// application once it has loaded the plug-in.
#include <QString>

struct sVersionTexts
{
    QString version;        // the program's file version
    QString revision;       // the program's source revision
    QString pluginRevision; // empty when the plug-in or its revision function is missing
};

void SetPluginRevision(const QString& revision);
// "Version %s   Revision %s", with the plug-in's revision added when there is one.
QString FormatVersionLine(const sVersionTexts& texts);
