#pragma once
// The value tree's view of one installed catalogue version: its definitions in catalogue
// order with the texts of no particular meter.
#include "gui/ui/grid/TreeValues.h"

class CUSMWerte;

class CCatalogueTreeSource : public CValueTreeSource
{
public:
    explicit CCatalogueTreeSource(const CUSMWerte* version) : m_version(version) {}

    int Count() const override;
    sValueTreeEntry Entry(int index) const override;
    bool MatchesFilter(int index, const QString& filter) const override;

private:
    const CUSMWerte* m_version;
};
