#pragma once
// What a value list and a plot definition share: where it is stored, which meters it refers
// to, and its names: the default one, which is its identity, and one per language.
#include <QString>
#include <libxml/tree.h>

// Where a value list or plot definition is stored; fixed when it is made.
enum EListKind {
    LIST_PREDEFINED = 0, // "deflist.xml" / "defplot.xml" beside the program, read only
    LIST_USER = 1,       // "usrlist.xml" / "usrplot.xml" in the settings folder
    LIST_SITE = 2,       // the "usrlist" / "usrplot" element of the site file
};

struct sListHead
{
    int kind = LIST_PREDEFINED;
    int scope = 0;
    QString title; // the identity: remembered selection, duplicate check, the window settings
    QString titleDe;
    QString titleRu;
    QString titlePl;
    QString titleEs;

    // The title in the user-interface language; an empty language title falls back to the
    // default title.
    QString GetTitle() const;
    // The five titles as the attributes base, base + "_de", "_ru", "_pl" and "_es".
    void ReadTitles(const xmlNode* element, const char* base);
    void WriteTitles(xmlNode* element, const char* base) const;
};

// Predefined lists and plot definitions are never changed or deleted.
bool IsPredefinedList(const sListHead* list);
