#pragma once
// A value list: a named selection of meter values. Each entry names one value definition of
// the catalogue and the meter it is read from: the meter of the window that shows the list,
// every meter of the site, or one meter.
#include <QString>
#include <vector>

class CUSM;
class Cusewert;
class CUSMWerte;

// The two special meters of an entry (and of a plot curve), as the files write them.
constexpr int SELECTED_USM = -1;
constexpr int ALL_USM = -2;
// An entry that names one meter of the site.
constexpr int FIXED_USM = 0;

// Where a list is stored; fixed when the list is made.
enum EValueListKind {
    LIST_PREDEFINED = 0, // "deflist.xml" beside the program, read only
    LIST_USER = 1,       // "usrlist.xml" in the settings folder
    LIST_SITE = 2,       // the "usrlist" element of the site file
};

// Which meters the entries refer to.
enum EValueListScope {
    SCOPE_SELECTED = 0,       // every entry is SELECTED_USM
    SCOPE_ALL = 1,            // at least one entry is ALL_USM
    SCOPE_CHOSEN = 2,         // entries name meters of the site
    SCOPE_NEW_PARAMETERS = 3, // parameters to program when a meter is upgraded
    SCOPE_VARIABLE_UNITS = 4, // refilled from the meter whenever the list window rebuilds
};

class CListEntry
{
public:
    CListEntry(int which, const Cusewert* definition, CUSM* meter = nullptr)
        : which(which), meter(which == FIXED_USM ? meter : nullptr), definition(definition)
    {
    }

    // SELECTED_USM, ALL_USM or FIXED_USM.
    int which;
    // The meter of a FIXED_USM entry, else null.
    CUSM* meter;
    // The catalogue's definition (not owned).
    const Cusewert* definition;

    // "sel", "all" or the meter's name.
    QString GetUsmText() const;
    bool SameMeter(const CListEntry& other) const { return which == other.which && meter == other.meter; }
};

struct sValueList
{
    int kind = LIST_PREDEFINED;
    int scope = SCOPE_SELECTED;
    QString title; // the list's identity: remembered selection, duplicate check, "selectedlist"
    QString titleDe;
    QString titleRu;
    QString titlePl;
    QString titleEs;
    std::vector<CListEntry> entries;

    // The title in the user-interface language; an empty language title falls back to the
    // default title.
    QString GetTitle() const;
    // True with an ALL_USM entry or entries for two different meters (SELECTED_USM entries
    // are not counted).
    bool HasSeveralUsms() const;
    // True when any entry's value is shown for the meter under the filter text; a list
    // without entries is never shown.
    bool IsShownForUsm(const CUSM* meter, const QString& filter) const;
    // Entries := every parameter of the meter's catalogue version whose unit a selector gives.
    void FillVariableUnits(const CUSM* meter);
    // Appends every parameter of version 2 that version 1 lacks or whose menu texts differ.
    void AddNewParameters(const CUSMWerte* version1, const CUSMWerte* version2);
};

// Predefined lists (and plot definitions) are never changed or deleted.
bool IsPredefinedList(const sValueList* list);
