/*
 * Answers the tree's questions from the catalogue given to the constructor, which is kept as a
 * bare pointer and so has to outlive the source.
 */
#include "gui/ui/grid/CatalogueTreeSource.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/platform/Format.h"

int CCatalogueTreeSource::Count() const { return m_version ? static_cast<int>(m_version->size()) : 0; }

// Needs 0 <= index < Count(), as the index is not checked; without a catalogue Count() is 0 and no
// index is valid.
sValueTreeEntry CCatalogueTreeSource::Entry(int index) const
{
    const Cusewert* def = (*m_version)[static_cast<size_t>(index)];
    sValueTreeEntry e;
    e.definition = def;
    e.macro = def->macro;
    e.coordPrefix = def->GetCoordPrefix(nullptr);
    e.menuText = def->GetMenuName(nullptr);
    e.displayText = Sprintf(u"%s", def->GetDisplayText(nullptr));
    e.numeric = def->IsNumeric();
    return e;
}

bool CCatalogueTreeSource::MatchesFilter(int index, const QString& filter) const
{
    return Cusewert::MatchesFilter((*m_version)[static_cast<size_t>(index)], nullptr, filter);
}
