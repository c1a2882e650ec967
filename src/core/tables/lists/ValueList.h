#pragma once
// A value list: a named selection of meter values. Each entry names one value definition of
// the catalogue and the meter it is read from: the meter of the window that shows the list,
// every meter of the site, or one meter.
#include "core/tables/lists/ListHead.h"
#include "core/tables/lists/ListUsm.h"

#include <QString>
#include <vector>

class CUSM;
class Cusewert;
class CUSMWerte;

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

struct sValueList : sListHead
{
    std::vector<CListEntry> entries;

    // True with an ALL_USM entry or entries for two different meters (SELECTED_USM entries
    // are not counted).
    bool HasSeveralUsms() const;
    // Whether a row of the meter is in the list when selected is the selected meter.
    bool Shows(const CUSM* meter, const CUSM* selected) const;
    // True when any entry's value is shown for the meter under the filter text; a list
    // without entries is never shown.
    bool IsShownForUsm(const CUSM* meter, const QString& filter) const;
    // Entries := every parameter of the meter's catalogue version whose unit a selector gives.
    void FillVariableUnits(const CUSM* meter);
    // Appends every parameter of version 2 that version 1 lacks or whose menu texts differ.
    void AddNewParameters(const CUSMWerte* version1, const CUSMWerte* version2);
};
