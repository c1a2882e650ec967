#pragma once
// The texts of the version line on the About and splash pictures. The application fills
// them at start-up from its version information and the optional plug-in.
#include <QString>

struct sVersionTexts
{
    QString copyright;      // the version resource's "LegalCopyright"
    QString version;        // the program's file version
    QString revision;       // the program's source revision
    QString pluginRevision; // empty when the plug-in or its revision function is missing
};

void SetVersionTexts(const sVersionTexts& texts);
const sVersionTexts& GetVersionTexts();
// "Version %s   Revision %s" with, when the plug-in reports one, its revision added.
QString FormatVersionLine(const sVersionTexts& texts);
