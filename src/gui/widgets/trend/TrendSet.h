#pragma once
// The value groups a trend can show: each a name and the value-table slots of its curves.
#include <vector>

struct sTrendWert
{
    int slot;   // value-table slot
    int index;  // the curve's index within its group
};

struct CTrendSet
{
    unsigned nameId;  // string id of the group's name
    std::vector<sTrendWert> values;
};

// The groups in their fixed order; a three-path meter has three paths and no swirl and
// cross-flow groups, every other meter six paths.
std::vector<CTrendSet> BuildTrendSets(bool threePath);
