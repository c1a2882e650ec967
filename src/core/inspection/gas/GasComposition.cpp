/*
 * Holds the gas component tables and the operations that bring a composition into calculable form.
 * A composition comes from XML or from a log, a lumped C6+ share can be spread over the single
 * hexanes and heavier, and Normalize then scales the result to GAS_FULL. The total and C6+ are
 * stored beside the components as derived entries, so code that changes a component has to renew
 * them. Table rows and enum values must keep the same order, because components are looked up by
 * position.
 */
#include "core/inspection/gas/GasComposition.h"
#include "core/meter/values/UsmValueTable.h"
#include "core/meter/values/ValueSlots.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionTextIds.h"
#include "core/util/Xml.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// clang-format off
const std::array<sGasComponentInfo, GAS_COMPONENTS> GAS_COMPONENT_TABLE = {{
    {IDS_GAS_METHANE,           "C1",  "ch4",      false},
    {IDS_GAS_ETHANE,            "C2",  "c2h6",     false},
    {IDS_GAS_PROPANE,           "C3",  "c3h8",     false},
    {IDS_GAS_ISOBUTANE,         "IC4", "ic4h10",   false},
    {IDS_GAS_N_BUTANE,          "C4",  "nc4h10",   false},
    {IDS_GAS_ISOPENTANE,        "IC5", "ic5h12",   false},
    {IDS_GAS_N_PENTANE,         "NC5", "nc5h12",   false},
    {IDS_GAS_NEOPENTANE,        "nC5", "neop",     false},
    {IDS_GAS_HEXANES_PLUS,      "C6+", nullptr,    false},
    {IDS_GAS_HEXANE,            "C6",  "c6h14",    true},
    {IDS_GAS_HEPTANE,           "C7",  "c7h16",    true},
    {IDS_GAS_OCTANE,            "C8",  "c8h18",    true},
    {IDS_GAS_NONANE,            "C9",  "c9h20",    true},
    {IDS_GAS_DECANE,            "C10", "c10h22",   true},
    {IDS_GAS_CARBON_DIOXIDE,    "CO2", "co2",      false},
    {IDS_GAS_NITROGEN,          "N2",  "n2",       false},
    {IDS_GAS_CARBON_MONOXIDE,   "CO",  "co",       false},
    {IDS_GAS_HYDROGEN_SULPHIDE, "H2S", "h2s",      false},
    {IDS_GAS_HELIUM,            "He",  "he",       false},
    {IDS_GAS_ARGON,             "Ar",  "ar",       false},
    {IDS_GAS_OXYGEN,            "O2",  "o2",       false},
    {IDS_GAS_HYDROGEN,          "H2",  "hydrogen", false},
    {IDS_GAS_WATER,             "H2O", "h2o",      false},
}};
// clang-format on

const std::array<EGasComponent, GAS_AGA8_COMPONENTS> GAS_AGA8_ORDER = {
    GAS_C1, GAS_N2,  GAS_CO2, GAS_C2, GAS_C3, GAS_H2O, GAS_H2S, GAS_H2, GAS_CO, GAS_O2, GAS_IC4,
    GAS_NC4, GAS_IC5, GAS_NC5, GAS_C6, GAS_C7, GAS_C8, GAS_C9, GAS_C10, GAS_HE, GAS_AR,
};

namespace {

// The C6, C7 and C8 shares of the fixed split modes 1 to 3; C8 takes what is left.
struct sSplitShares
{
    double c6, c7;
};
// Listed in mode order. The remainder for C8 is 0.18985 in mode 1, 0 in mode 2 and 0.25 in mode 3.
constexpr sSplitShares FIXED_SPLITS[] = {{0.47466, 0.33549}, {0.5, 0.5}, {0.5, 0.25}};
constexpr int FIRST_FIXED_SPLIT = 1;

double UsedSum(const sGasComposition& gas, bool positiveOnly)
{
    double sum = 0;
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        if (sGasComposition::IsUsed(i) && (!positiveOnly || gas[i] > 0))
            sum += gas[i];
    }
    return sum;
}

} // namespace

// Relies on C6 to C10 having consecutive enum values.
double sGasComposition::HexanePlusSum() const
{
    double sum = 0;
    for (int i = GAS_C6; i <= GAS_C10; ++i)
        sum += (*this)[i];
    return sum;
}

// Fills d with the normalised gas and also updates s, whose total and C6+ are rewritten. Pro rata
// scales all positive entries alike: if they add up to half of GAS_FULL, each is doubled. The
// other method keeps the other components and lets methane fill the rest.
void sGasComposition::Normalize(sGasComposition& s, int method, sGasComposition& d)
{
    const double sum = UsedSum(s, true);
    s[GAS_TOTAL] = sum;
    // Nothing positive to scale: the result becomes pure methane, which also avoids a division by
    // zero.
    if (sum <= 0) {
        d = sGasComposition{};
        d[GAS_C1] = GAS_FULL;
    } else if (method == GAS_NORMALIZE_PRO_RATA) {
        for (int i = 0; i < GAS_COMPONENTS; ++i)
            d[i] = IsUsed(i) && s[i] > 0 ? s[i] * GAS_FULL / sum : 0.0;
    } else {
        // Negative entries count as 0 here too, as in the sum: a negative mole fraction
        // would otherwise reach the calculation.
        const double methane = std::max(s[GAS_C1], 0.0);
        // The sum already left out a negative methane value, so the clamped one is subtracted.
        // With methane −2 and the others at 90 this gives 90; the raw value would give 92.
        const double others = sum - methane;
        if (GAS_FULL - others >= 0) {
            for (int i = 0; i < GAS_COMPONENTS; ++i)
                d[i] = IsUsed(i) ? std::max(s[i], 0.0) : s[i];
            d[GAS_C1] = GAS_FULL - others;
        } else {
            // The others alone exceed GAS_FULL, so methane is dropped and they are scaled down: at
            // 1.25 times GAS_FULL the factor is 0.8. The source total then shows the sum without
            // methane.
            s[GAS_TOTAL] = others;
            const double factor = others != 0 ? GAS_FULL / others : 0.0;
            for (int i = 0; i < GAS_COMPONENTS; ++i)
                d[i] = IsUsed(i) && s[i] > 0 ? s[i] * factor : 0.0;
            // Has to follow the loop, which has just given methane a scaled share.
            d[GAS_C1] = 0;
        }
    }
    d[GAS_TOTAL] = UsedSum(d, false);
    // C6+ is replaced by the sum of C6 to C10, so a C6+ figure given on its own has to pass
    // through SplitHexanePlus before this.
    s[GAS_C6PLUS] = s.HexanePlusSum();
    d[GAS_C6PLUS] = d.HexanePlusSum();
}

sGasSplitShares GasSplitShares(int mode, double customC6Share, double customC7Share)
{
    sSplitShares shares{customC6Share, customC7Share};
    if (mode != GAS_SPLIT_CUSTOM) {
        // A mode that is neither custom nor in the table falls back to the first split. Mode 3
        // picks index 2.
        const bool known = mode >= FIRST_FIXED_SPLIT && mode < FIRST_FIXED_SPLIT + static_cast<int>(std::size(FIXED_SPLITS));
        shares = FIXED_SPLITS[known ? mode - FIRST_FIXED_SPLIT : 0];
    }
    return {shares.c6, shares.c7, 1.0 - shares.c6 - shares.c7};
}

void sGasComposition::SplitHexanePlus(int mode, double customC6Share, double customC7Share)
{
    if (mode == GAS_SPLIT_NONE)
        return;
    const sGasSplitShares shares = GasSplitShares(mode, customC6Share, customC7Share);
    sGasComposition& gas = *this;
    const double plus = gas[GAS_C6PLUS];
    gas[GAS_C6] = plus * shares.c6;
    gas[GAS_C7] = plus * shares.c7;
    gas[GAS_C8] = plus * shares.c8;
    // C9 and C10 are cleared so that C6 to C10 add up to the C6+ value again, apart from rounding.
    gas[GAS_C9] = 0;
    gas[GAS_C10] = 0;
}

bool sGasComposition::ReadXml(const xmlNode* element, const char* childName)
{
    if (childName)
        element = XmlFindChild(element, childName);
    // A missing element is not an error: the values stay as they were and the result is true.
    if (!element)
        return true;
    bool whole = true;
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        const char* name = GAS_COMPONENT_TABLE[static_cast<std::size_t>(i)].element;
        // A missing child keeps its old value without making the result false; only one that is
        // present but unreadable does that, and the others are still read.
        if (!IsUsed(i) || !XmlFindChild(element, name))
            continue;
        double read = 0;
        // Infinite or undefined values are as unreadable as text.
        if (XmlGetChildDouble(element, name, read) && std::isfinite(read))
            (*this)[i] = read;
        else
            whole = false;
    }
    return whole;
}

xmlNode* sGasComposition::WriteXml(xmlNode* parent, const char* name) const
{
    xmlNode* element = XmlAddChild(parent, name);
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        // The C6+ row has no element name, so IsUsed has to be asked before the name is used.
        if (IsUsed(i))
            XmlAddChildDouble(element, GAS_COMPONENT_TABLE[static_cast<std::size_t>(i)].element, (*this)[i]);
    }
    return element;
}

void sGasComposition::ReadFromLog(const CUsmValueTable& log)
{
    sGasComposition& gas = *this;
    double total = 0;
    for (int k = 0; k < GAS_AGA8_COMPONENTS; ++k) {
        const double sample = log.GetValue(SLOT_AGA10KOMP0 + k, 0);
        gas[GAS_AGA8_ORDER[static_cast<std::size_t>(k)]] = sample;
        // One missing sample turns the total into NO_VALUE, and it stays so for the remaining
        // components.
        total = HasValue(sample) && HasValue(total) ? total + sample : NO_VALUE;
    }
    // The log order has no neopentane, so it is set to 0 rather than left with an older value.
    gas[GAS_NEOC5] = 0;
    gas[GAS_TOTAL] = total;
    // Tied to the complete total: a missing sample of any component, even methane, leaves C6+
    // without a value.
    gas[GAS_C6PLUS] = HasValue(total) ? gas.HexanePlusSum() : NO_VALUE;
}

QString GasComponentLabel(int component)
{
    // The component must lie within 0 to GAS_COMPONENTS − 1, as it indexes the table directly.
    return LoadLangString(GAS_COMPONENT_TABLE[static_cast<std::size_t>(component)].labelId);
}
