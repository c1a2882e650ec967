/*
 * Expands a fixed table of rules into the curve groups for a meter's path layout, numbering the
 * curves of each group from 0.
 */
#include "gui/widgets/trend/TrendSet.h"

#include "core/meter/values/ValueSlots.h"
#include "core/util/textids/WidgetsTextIds.h"

namespace {

constexpr int THREE_PATHS = 3;

struct sGroupRule
{
    unsigned nameId;
    std::vector<int> fixedSlots;  // fixed slots first
    int firstPathSlot;            // then one slot per path from here; -1 for none
    bool notOnThreePath;
};

// Built on the first call and shared afterwards. The order of the entries is the order of the
// groups in the result, so inserting one shifts the index of those behind it.
const std::vector<sGroupRule>& Rules()
{
    static const std::vector<sGroupRule> rules = {
        {IDS_TREND_FLOW, {SLOT_VOLUMENSTROM}, -1, false},
        {IDS_TREND_GAS_VELOCITY, {SLOT_VWK}, SLOT_VK0, false},
        {IDS_TREND_SOS, {SLOT_CM}, SLOT_C0, false},
        {IDS_TREND_SWIRL, {SLOT_DRALLWINKEL0, SLOT_DRALLWINKEL0 + 1, SLOT_DRALLWINKEL0 + 2, SLOT_SWIRLAVERAGE}, -1, true},
        {IDS_TREND_CROSS_FLOW, {SLOT_VEX0, SLOT_VEX0 + 1, SLOT_VEX0 + 2}, -1, true},
        {IDS_TREND_PERFORMANCE, {}, SLOT_G0, false},
        // Upstream and downstream of the outer paths 1, 2, 5 and 6.
        {IDS_TREND_AGC_OUTER,
         {SLOT_AGCUP0, SLOT_AGCDOWN0, SLOT_AGCUP0 + 1, SLOT_AGCDOWN0 + 1, SLOT_AGCUP0 + 4, SLOT_AGCDOWN0 + 4,
          SLOT_AGCUP0 + 5, SLOT_AGCDOWN0 + 5},
         -1, false},
        // And of the inner paths 3 and 4.
        {IDS_TREND_AGC_INNER, {SLOT_AGCUP0 + 2, SLOT_AGCDOWN0 + 2, SLOT_AGCUP0 + 3, SLOT_AGCDOWN0 + 3}, -1, false},
        {IDS_TREND_PROFILE_FACTOR, {SLOT_PROFILFAKTOR}, -1, false},
        {IDS_TREND_SYMMETRY, {SLOT_SYMMETRIE}, -1, false},
        {IDS_TREND_LEVEL_RATIOS, {SLOT_VRATIO_12, SLOT_VRATIO_32, SLOT_VRATIO_13}, -1, false},
        {IDS_TREND_IN_LEVEL_RATIOS, {SLOT_VRATIO_0, SLOT_VRATIO_0 + 1, SLOT_VRATIO_0 + 2}, -1, false},
        {IDS_TREND_TURBULENCE, {}, SLOT_TURBULENZ0, false},
    };
    return rules;
}

} // namespace

std::vector<CTrendSet> BuildTrendSets(bool threePath)
{
    const int paths = threePath ? THREE_PATHS : USM_PATHS;
    std::vector<CTrendSet> sets;
    for (const sGroupRule& rule : Rules())
    {
        // Leaving groups out moves the later ones up: performance is at index 5 for six paths but
        // at 3 for three. An index is therefore valid just for the layout its list was built for.
        if (threePath && rule.notOnThreePath)
            continue;
        CTrendSet set{rule.nameId, {}};
        // The size before the insertion is the curve's index, so indices run without gaps. Gas
        // velocity on a three-path meter gets SLOT_VWK as 0 and SLOT_VK0 to SLOT_VK0 + 2 as 1 to
        // 3.
        auto add = [&set](int slot) { set.values.push_back({slot, static_cast<int>(set.values.size())}); };
        for (int slot : rule.fixedSlots)
            add(slot);
        if (rule.firstPathSlot >= 0)
            for (int path = 0; path < paths; ++path)
                add(rule.firstPathSlot + path);
        sets.push_back(std::move(set));
    }
    return sets;
}
