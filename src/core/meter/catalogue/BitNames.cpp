/*
 * Keeps the names of status bits in sets and turns them into lists, titles and text. CBitValues
 * owns the sets and finds the one for a value's macro and catalogue version, where a set may stand
 * for the same value on several paths. CollectUsmBitNames groups a meter's definitions by their
 * set, GetBitSetTitle names such a group, and GetStatusBitsText lists the names of the bits set in
 * a value.
 */
#include "core/meter/catalogue/BitNames.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/util/LangStrings.h"
#include "core/util/StringUtils.h"
#include "core/util/textids/MeterTextIds.h"

#include <algorithm>

namespace {
}

QString CBitNames::GetBitName(int bit) const
{
    return bit >= 0 && bit < kStatusBits ? names[UiLanguage()][bit] : QString();
}

bool CBitNames::Matches(const QString& definitionMacro, int versionNumber) const
{
    if (versionNumber < firstVersion || versionNumber > lastVersion)
        return false;
    if (pathPosition < 0)
        return definitionMacro == macro;
    if (definitionMacro.size() <= pathPosition)
        return false;
    // The path digit is replaced by 0 before comparing: with macro "Status_0" and position 7,
    // "Status_3" becomes "Status_0" and matches.
    QString generic = definitionMacro;
    generic[pathPosition] = QLatin1Char('0');
    return generic == macro;
}

CBitValues::~CBitValues()
{
    Clear();
}

int CBitValues::Add(CBitNames* set)
{
    // The index is the position in the list and later serves as the sort key in
    // CollectUsmBitNames.
    set->index = static_cast<int>(size());
    push_back(set);
    return set->index;
}

CBitNames* CBitValues::FindSet(const Cusewert* def, const CUSMWerte* version) const
{
    // The first match wins, so the order of adding decides between overlapping version ranges.
    for (CBitNames* set : *this) {
        if (set->Matches(def->macro, version->versionNumber))
            return set;
    }
    return nullptr;
}

CBitNames* CBitValues::FindExact(const QString& macro, int first, int last) const
{
    for (CBitNames* set : *this) {
        if (set->macro == macro && set->firstVersion == first && set->lastVersion == last)
            return set;
    }
    return nullptr;
}

void CBitValues::Clear()
{
    // The sets are deleted here, so pointers obtained from FindSet or FindExact must not be used
    // afterwards.
    for (CBitNames* set : *this)
        delete set;
    clear();
}

void CollectUsmBitNames(const CCatalogueMeter* meter, std::vector<sBitNameEntry>& list, bool statusOnly)
{
    list.clear();
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : nullptr;
    if (!version)
        return;
    for (const Cusewert* def : *version) {
        CBitNames* set = def->bitNames;
        if (!set || (statusOnly && !set->status))
            continue;
        // Each set gets one entry, however many definitions share it; a per-path set gathers its
        // paths in that entry.
        auto it = std::find_if(list.begin(), list.end(), [set](const sBitNameEntry& e) { return e.set == set; });
        if (it == list.end()) {
            list.push_back(sBitNameEntry{set, {}});
            it = list.end() - 1;
        }
        if (set->pathPosition < 0) {
            it->definitions[0] = def;
            continue;
        }
        // A macro too short for the position gives a null character, which lies below 0 and fails
        // the range test.
        const QChar digit = def->macro.size() > set->pathPosition ? def->macro[set->pathPosition] : QChar();
        // The digit is the index into definitions: 0 to 2 for a three-path meter, otherwise 0 to
        // 7. Other digits are left out.
        const int limit = meter->IsThreePath() ? 2 : 7;
        if (digit >= u'0' && digit <= QChar(u'0' + limit))
            it->definitions[digit.unicode() - '0'] = def;
    }
    // The entries arose in the order of the definitions; sorting restores the order in which the
    // sets were added.
    std::sort(list.begin(), list.end(), [](const sBitNameEntry& a, const sBitNameEntry& b) { return a.set->index < b.set->index; });
}

QString GetBitSetTitle(const sBitNameEntry& entry)
{
    // A per-path set whose path 1 is missing is titled by the first path the meter has.
    const Cusewert* def = nullptr;
    for (const Cusewert* d : entry.definitions) {
        if (d) {
            def = d;
            break;
        }
    }
    if (!def)
        return QString();
    QString text = def->GetText();
    if (!entry.set || entry.set->pathPosition < 0)
        return text;
    const QString word = LoadLangString(IDS_PATH);
    // An empty word would be found at once in any text, so it counts as not found.
    const qsizetype at = word.isEmpty() ? -1 : StrStrNoCase(text, word);
    if (at < 0)
        return text;
    // Takes out the separators and one digit after the word, so the title fits all paths: if the
    // word is "Path", "Path-1 status" becomes "Path status".
    qsizetype i = at + word.size();
    while (i < text.size() && (text[i] == u' ' || text[i] == u'-'))
        text.remove(i, 1);
    if (i < text.size() && text[i].isDigit())
        text.remove(i, 1);
    return text;
}

QString& Cusewert::GetStatusBitsText(QString& out, const CCatalogueMeter* meter, const CRegisterSet* set,
                                     const QString& separator) const
{
    out.clear();
    const Cusewert* v = VariantOrSelf(meter);
    if (!v->bitNames || v->type == TYPE_TEXT || v->type == TYPE_CODE)
        return out;
    int value = 0;
    if (!v->ReadInt(meter, set, &value))
        return out;
    for (int bit = 0; bit < kStatusBits; ++bit) {
        const QString name = v->bitNames->GetBitName(bit);
        // A value of 5 yields the names of bits 0 and 2. Set bits without a name are passed over,
        // so no separator stands without a name.
        if ((value >> bit & 1) && !name.isEmpty()) {
            if (!out.isEmpty())
                out += separator;
            out += name;
        }
    }
    return out;
}
