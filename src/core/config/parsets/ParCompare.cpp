/*
 * Reports how a meter's current parameters differ from a stored set, as text that stays empty when
 * nothing is found. Each current entry is matched to a stored one by its definition pointer, so
 * both lists must refer to the same catalogue objects. The walk follows the current list: an entry
 * that exists only in the stored one is not reported.
 */
#include "core/config/parsets/ParCompare.h"

#include "core/meter/catalogue/Usewert.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ParsetsTextIds.h"

namespace {

// Enumerations compare their index: the texts differ by language.
bool SameParValue(const CCatalogueMeter* meter, const CParProtCore::sParWert& a, const CParProtCore::sParWert& b)
{
    // An enumeration without registers on either side counts as different.
    if (a.def->GetType(meter) == TYPE_MENUE)
        return a.regs && b.regs && (*a.regs)[0] == (*b.regs)[0];
    // When both sides have hex, it alone decides; value is the fallback when one lacks it.
    if (!a.hex.isEmpty() && !b.hex.isEmpty())
        return a.hex == b.hex;
    return a.value == b.value;
}

} // namespace

QString CompareParameterSets(const CCatalogueMeter* meter, const CParProtCore::ParList& current,
                             const CParProtCore::ParList& stored, bool calibrationOnly)
{
    QString report;
    std::vector<bool> matched(stored.size(), false);
    for (const CParProtCore::sParWert& c : current) {
        std::size_t s = 0;
        while (s < stored.size() && stored[s].def != c.def)
            ++s;
        if (s == stored.size()) {
            report += Sprintf(LoadLangString(IDS_PARCOMP_MISSING), c.def->macro) + QStringLiteral("\r\n");
            continue;
        }
        // A definition listed twice in the current set finds the same stored entry again; only its
        // first occurrence is compared.
        if (matched[s])
            continue;
        // Marked before the tests below, so a repeat is skipped whatever their outcome.
        matched[s] = true;
        if (calibrationOnly && c.def->GetProtection(meter) != PROT_CALIBRATION)
            continue;
        if (SameParValue(meter, c, stored[s]))
            continue;
        const QString heading = Sprintf(u"%s %s (%s) :", c.def->GetCoordinate(), c.def->GetDisplayText(meter), c.def->macro);
        report += Sprintf(LoadLangString(IDS_PARCOMP_DIFFERENT), heading) + QStringLiteral("\r\n");
        report += Sprintf(u"  %s\t\t: %s\r\n", LoadLangString(IDS_PARCOMP_CURRENT), c.exact);
        report += Sprintf(u"  \t\t: %s\r\n", c.hex);
        report += Sprintf(u"  %s\t: %s\r\n", LoadLangString(IDS_PARCOMP_STORED), stored[s].exact);
        report += Sprintf(u"  \t\t: %s\r\n", stored[s].hex);
    }
    return report;
}
