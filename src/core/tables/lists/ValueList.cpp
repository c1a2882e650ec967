/*
 * Answers which meters a value list refers to and whether it has something to show, and fills
 * lists from a meter's catalogue version. The queries scan the entries on each call and keep no
 * result, so they follow changes to the entries at once. The filling methods add entries for the
 * selected meter and leave the list's scope to the caller.
 */
#include "core/tables/lists/ValueList.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"

#include <algorithm>

QString CListEntry::GetUsmText() const
{
    if (which == SELECTED_USM)
        return QStringLiteral("sel");
    if (which == ALL_USM)
        return QStringLiteral("all");
    return meter ? meter->GetName() : QString();
}

bool sValueList::Shows(const CUSM* meter, const CUSM* selected) const
{
    return std::any_of(entries.begin(), entries.end(), [&](const CListEntry& entry) {
        return entry.which == ALL_USM || (entry.which == FIXED_USM && entry.meter == meter)
               || (entry.which == SELECTED_USM && meter == selected);
    });
}

bool sValueList::HasSeveralUsms() const
{
    const CUSM* first = nullptr;
    for (const CListEntry& entry : entries) {
        if (entry.which == ALL_USM)
            return true;
        if (entry.which != FIXED_USM)
            continue;
        if (first && entry.meter != first)
            return true;
        // Reached only for the first named meter or the same one again, so a later different meter
        // is still compared with it.
        first = entry.meter;
    }
    return false;
}

bool sValueList::IsShownForUsm(const CUSM* meter, const QString& filter) const
{
    // The definition is tested against the meter passed in; the entry's own meter plays no part.
    for (const CListEntry& entry : entries) {
        if (Cusewert::MatchesFilter(entry.definition, meter, filter))
            return true;
    }
    return false;
}

void sValueList::FillVariableUnits(const CUSM* meter)
{
    // Cleared before the meter is checked, so a null meter or one without a version leaves the
    // list empty rather than with the previous meter's entries.
    entries.clear();
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : nullptr;
    if (!version)
        return;
    for (const Cusewert* def : *version) {
        if (def->GetUnitSelector(meter) && Cusewert::IsParameter(def, nullptr))
            entries.emplace_back(SELECTED_USM, def);
    }
}

// Existing entries are kept, so a second call with the same versions adds the same parameters
// again.
void sValueList::AddNewParameters(const CUSMWerte* version1, const CUSMWerte* version2)
{
    if (!version2)
        return;
    for (const Cusewert* def : *version2) {
        // Definitions with display protection are left out, whether new or changed.
        if (def->protection == PROT_DISPLAY)
            continue;
        const Cusewert* old = def->GetVariantFor(version1);
        // Only the German texts are compared; a difference in another language alone does not add
        // the parameter. The entry names the definition of version 2, not the old one.
        if (!old || StringArraysDiffer(old->enums[LANG_DE], def->enums[LANG_DE]))
            entries.emplace_back(SELECTED_USM, def);
    }
}
