#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/BitNames.h"
#include "core/meter/catalogue/CatalogueInterfaces.h"
#include "core/meter/catalogue/CatalogueOptions.h"
#include "core/meter/catalogue/Coordinate.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/StringUtils.h"
#include "core/util/UserActs.h"

namespace {

// Indexed by the type number, so the order must follow the type constants.
const char16_t* const kTypeNames[kTypeCount] = {u"Float", u"Integer", u"Menue", u"Double",
                                                u"Unixtime", u"Text", u"Long", u"Code"};
// String ids of the protection texts.
constexpr unsigned kProtectionTextIds[kProtectionCount] = {24101, 24102, 24103, 24104, 24105};

int LanguageOrGerman(int language)
{
    // A language number outside the range from English to Spanish becomes German, so the result
    // can index the text arrays.
    return language >= LANG_EN && language <= LANG_ES ? language : LANG_DE;
}

} // namespace

// A lone definition is a ring of one, so the walks below need no special case for it.
Cusewert::Cusewert() : nextVariant(this) {}

const Cusewert* Cusewert::GetVariantFor(const CUSMWerte* version) const
{
    if (!version)
        return nullptr;
    const Cusewert* d = this;
    // The walk tests this object first and ends once it is back there; the null test also ends a
    // chain that is not closed. Version bits 6 fit the versions with bit 2 or 4, but not the one
    // with bit 1.
    do {
        if (d->versionBits & version->versionBit)
            return d;
        d = d->nextVariant;
    } while (d && d != this);
    return nullptr;
}

const Cusewert* Cusewert::VariantForMeter(const CCatalogueMeter* meter) const
{
    if (!meter)
        return nullptr;
    // Zero means no version bit to look for; no member could match it.
    const std::uint32_t bit = meter->GetVersionBit();
    if (bit == 0)
        return nullptr;
    const Cusewert* d = this;
    do {
        if (d->versionBits & bit)
            return d;
        d = d->nextVariant;
    } while (d && d != this);
    return nullptr;
}

const Cusewert* Cusewert::VariantOrSelf(const CCatalogueMeter* meter) const
{
    const Cusewert* v = VariantForMeter(meter);
    // The fallback gives the getters an answer even for a null meter or one whose version lacks
    // the value. Their result therefore does not prove that the meter has it; ExistsFor tells
    // that.
    return v ? v : this;
}

bool Cusewert::ExistsFor(const Cusewert* def, const CCatalogueMeter* meter)
{
    return def && def->VariantForMeter(meter);
}

int Cusewert::GetRegister(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->reg; }
int Cusewert::GetCount(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->count; }
int Cusewert::GetType(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->type; }
QString Cusewert::GetFormat(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->format; }
bool Cusewert::IsUnsigned(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->isUnsigned; }
int Cusewert::GetProtection(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->protection; }

QString Cusewert::GetTypeName(const CCatalogueMeter* meter) const
{
    const int t = GetType(meter);
    return t >= 0 && t < kTypeCount ? QString::fromUtf16(kTypeNames[t]) : QStringLiteral("???");
}

QString Cusewert::GetProtectionText(const CCatalogueMeter* meter) const
{
    const int p = GetProtection(meter);
    return p >= 0 && p < kProtectionCount ? LoadLangString(kProtectionTextIds[p]) : QStringLiteral("???");
}

QString Cusewert::GetCoordPrefix(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->coordLetters; }

QString Cusewert::GetCoordinate() const { return FormatCoordinate(coordLetters, coordNumber); }

// The language is used as the index directly, so UiLanguage must stay within the language range.
QString Cusewert::GetText() const { return texts[UiLanguage()]; }

QString Cusewert::GetDisplayText(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->GetText(); }

QString Cusewert::GetTextByLanguage(const CCatalogueMeter* meter, int language) const
{
    return VariantOrSelf(meter)->texts[LanguageOrGerman(language)];
}

QString Cusewert::GetMenuTextByLanguage(const CCatalogueMeter* meter, int language) const
{
    return VariantOrSelf(meter)->descriptions[LanguageOrGerman(language)];
}

QString Cusewert::GetFixedUnit(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->units[0]; }

QString Cusewert::GetUnitByLanguage(const CCatalogueMeter* meter, int language) const
{
    const Cusewert* v = VariantOrSelf(meter);
    // German and English share slot 0, and the three overlay languages follow. Polish comes right
    // after Russian, so it gives 1 + 1 = slot 2.
    return language >= LANG_RU && language <= LANG_ES ? v->units[language - LANG_RU + 1] : v->units[0];
}

const Cusewert* Cusewert::GetUnitSelector(const CCatalogueMeter* meter) const
{
    const Cusewert* v = VariantForMeter(meter);
    // There is no fallback to the object itself here: a meter without the value has no selector
    // for it either.
    return v ? v->unitSelector : nullptr;
}

QString Cusewert::GetUnit(const CCatalogueMeter* meter, const CRegisterSet* set) const
{
    const Cusewert* v = VariantForMeter(meter);
    if (!v)
        return QStringLiteral("???");
    // When another value selects the unit, the unit is that value's current text, so it can change
    // with the meter's registers. Otherwise it is the fixed text in the interface language.
    if (v->unitSelector) {
        QString text;
        return ReadText(v->unitSelector, text, meter, set);
    }
    return v->GetUnitByLanguage(meter, UiLanguage());
}

QString Cusewert::GetBaseUnit(const Cusewert* def, const CCatalogueMeter* meter, const CRegisterSet* set)
{
    const Cusewert* v = def ? def->VariantForMeter(meter) : nullptr;
    if (!v)
        return QStringLiteral("???");
    // Unlike GetUnit, the result does not follow the interface language: it is the shared unit or
    // the selector's German menu text.
    if (!v->unitSelector)
        return v->units[0];
    const Cusewert* sel = v->unitSelector->VariantForMeter(meter);
    std::uint16_t value = 0;
    // value has room for one register, so the count must be checked before the read. A selector
    // that is no menu has no list to look the number up in.
    if (!sel || sel->type != TYPE_MENUE || sel->count != 1 || !set || !set->Read(sel->reg, 1, &value))
        return QStringLiteral("???");
    return value < sel->enums[LANG_DE].size() ? sel->enums[LANG_DE][value] : QStringLiteral("???");
}

QString Cusewert::GetEnumTextAt(int index) const
{
    const QStringList& list = enums[UiLanguage()];
    return index >= 0 && index < list.size() ? list[index] : SprintfC(u"??%d", index);
}

QString Cusewert::GetEnumText(const CCatalogueMeter* meter, int index) const
{
    return VariantOrSelf(meter)->GetEnumTextAt(index);
}

QStringList Cusewert::GetEnumTexts(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->enums[UiLanguage()]; }

int Cusewert::FindEnumIndex(const QString& text) const
{
    // The languages are searched in array order and the first exact match wins, so a text can be
    // found whatever language it was written in. If it stands at different positions in two
    // languages, the earlier language decides.
    for (const QStringList& list : enums) {
        const qsizetype i = list.indexOf(text);
        if (i >= 0)
            return static_cast<int>(i);
    }
    return -1;
}

int Cusewert::FindEnumValue(const CCatalogueMeter* meter, const QString& text) const
{
    return VariantOrSelf(meter)->FindEnumIndex(text);
}

// The entries Off and On give Off|On.
QString Cusewert::JoinEnumTexts(int language) const { return enums[LanguageOrGerman(language)].join(QLatin1Char('|')); }

QString Cusewert::GetEnumList(const CCatalogueMeter* meter, int language) const
{
    return VariantOrSelf(meter)->JoinEnumTexts(language);
}

QString Cusewert::GetMenuName(const CCatalogueMeter* meter) const
{
    // Without a meter the headings come from the newest version of the loaded catalogue, which may
    // be none.
    const CUSMWerte* version = meter ? meter->GetUsmWerte() : NewestCatalogueVersion();
    const int index = CoordinateLettersToIndex(VariantOrSelf(meter)->coordLetters);
    if (!version || index < 0)
        return QStringLiteral("???");
    const QStringList& headers = version->headers[UiLanguage()];
    if (index >= headers.size() || headers[index].isEmpty())
        return QStringLiteral("???");
    return Sprintf(u"%s: %s", coordLetters, headers[index]);
}

// Text is the one type left out, so menus and codes count as numeric too.
bool Cusewert::IsNumericFor(const CCatalogueMeter* meter) const { return GetType(meter) != TYPE_TEXT; }

bool Cusewert::IsHex(const CCatalogueMeter* meter) const { return VariantOrSelf(meter)->isHex; }

bool Cusewert::IsParameter(const Cusewert* def, const CCatalogueMeter* meter)
{
    // GetProtection falls back to the object itself, so a definition the meter lacks is judged by
    // its own protection.
    return def && def->GetProtection(meter) != PROT_DISPLAY;
}

bool Cusewert::IsReportable(const Cusewert* def, const CCatalogueMeter* meter, bool restrict)
{
    // Without the restriction even a null definition passes, so a caller must not take true as
    // proof that there is one.
    if (!restrict)
        return true;
    return IsParameter(def, meter);
}

bool Cusewert::IsWritable(const Cusewert* def, const CCatalogueMeter* meter)
{
    // A meter's own version decides: a definition it no longer has is no value of it.
    if (!def || (meter && !ExistsFor(def, meter)) || def->GetProtection(meter) == PROT_DISPLAY)
        return false;
    // The user level must reach the one set for writing a value; a display value has already
    // failed above at any level. Without a meter the definition's own protection was tested.
    return CatalogueOptions().userLevel >= ActLevel(EAct::WriteValue);
}

bool Cusewert::IsVisible(const Cusewert* def, const CCatalogueMeter* meter)
{
    if (!def)
        return false;
    // With a meter the value must exist in its version and its coordinate must not lie on an
    // inactive path. Without one only the advanced flag below decides.
    if (meter) {
        if (!def->VariantForMeter(meter) || meter->IsCoordinateOnInactivePath(def->coordLetters))
            return false;
    }
    return !def->advanced || CatalogueOptions().advancedMode;
}

bool Cusewert::MatchesFilter(const Cusewert* def, const CCatalogueMeter* meter, const QString& filter)
{
    if (!IsVisible(def, meter))
        return false;
    if (filter.isEmpty())
        return true;
    // The option decides whether the macro or the shown text is searched. A match at the very
    // start has position 0, so the test must include it.
    const QString& haystack = CatalogueOptions().useMacroForFiltering ? def->macro : def->GetDisplayText(meter);
    return StrStrNoCase(haystack, filter) >= 0;
}

void Cusewert::Register(const CCatalogueMeter* meter, CRegisterSet* set) const
{
    const Cusewert* v = VariantForMeter(meter);
    if (!v || !set)
        return;
    set->Register(v->reg, v->count);
    // GetUnit and GetBaseUnit read the selector from the same set, so its registers have to be
    // announced along with the value's own.
    if (v->unitSelector) {
        if (const Cusewert* sel = v->unitSelector->VariantForMeter(meter))
            set->Register(sel->reg, sel->count);
    }
}

void Cusewert::Unregister(const CCatalogueMeter* meter, CRegisterSet* set) const
{
    if (!set)
        return;
    const Cusewert* v = VariantOrSelf(meter);
    set->Unregister(v->reg, v->count);
    if (v->unitSelector) {
        const Cusewert* sel = v->unitSelector->VariantOrSelf(meter);
        set->Unregister(sel->reg, sel->count);
    }
}

bool Cusewert::ReadRaw(const Cusewert* def, const CRegisterSet* set, std::uint16_t* buffer)
{
    // No variant is looked up here: def must already be the one that fits the meter, and buffer
    // must hold def->count registers.
    return def && set && set->Read(def->reg, def->count, buffer);
}

const Cusewert* Cusewert::ReadRegisters(const CCatalogueMeter* meter, const CRegisterSet* set, std::uint16_t* buffer) const
{
    const Cusewert* v = VariantForMeter(meter);
    // The variant is returned rather than a flag because its type and count, not this object's,
    // describe what is now in the buffer.
    return v && set && set->Read(v->reg, v->count, buffer) ? v : nullptr;
}

bool Cusewert::SameDefinition(const Cusewert& o) const
{
    // bitNames is compared by address, so both must point to the same object. Macro, version bits
    // and the Russian, Polish and Spanish texts are left out; definitions that differ only there
    // still count as the same.
    return reg == o.reg && coordNumber == o.coordNumber && protection == o.protection && type == o.type
           && count == o.count && coordLetters == o.coordLetters && units[0] == o.units[0] && format == o.format
           && texts[LANG_DE] == o.texts[LANG_DE] && texts[LANG_EN] == o.texts[LANG_EN]
           && !StringArraysDiffer(enums[LANG_DE], o.enums[LANG_DE]) && !StringArraysDiffer(enums[LANG_EN], o.enums[LANG_EN])
           && bitNames == o.bitNames;
}
