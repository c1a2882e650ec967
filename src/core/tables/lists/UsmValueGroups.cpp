/*
 * Splits the definitions of a meter's catalogue version into value lists, one for each run of
 * equal coordinate prefixes. It makes one pass in catalogue order and appends each definition to
 * the newest group. A null meter or one without a version gives no groups.
 */
#include "core/tables/lists/UsmValueGroups.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"

ValueListArray BuildUsmValueGroups(const CUSM* meter)
{
    ValueListArray groups;
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : nullptr;
    if (!version)
        return groups;
    QString letters;
    for (const Cusewert* def : *version) {
        const QString prefix = def->GetCoordPrefix(meter);
        // The empty test makes a group even when the first prefix is itself empty, so back() below
        // always has an element. Only neighbours are compared: prefixes A A B A give three groups,
        // and the first definition of each run supplies the title.
        if (groups.empty() || prefix != letters) {
            auto group = std::make_unique<sValueList>();
            group->title = def->GetMenuName(meter);
            groups.push_back(std::move(group));
            letters = prefix;
        }
        groups.back()->entries.emplace_back(SELECTED_USM, def);
    }
    return groups;
}
