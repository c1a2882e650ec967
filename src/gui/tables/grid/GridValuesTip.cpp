// The tooltips of the values grid: a value's definition at the start of its coordinate
// cell, the set status bits at the end of its value cell.
#include "gui/tables/grid/GridValues.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/Format.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"

namespace {

// Indexed by language number, so the order must follow the numbering behind LANG_DE and LANG_RU.
// If kLanguageCount grows without a new entry here, the array still compiles and the gap holds
// text id 0.
constexpr unsigned LANGUAGE_NAMES[kLanguageCount] = {IDS_TIP_LANGUAGE_GERMAN, IDS_TIP_LANGUAGE_ENGLISH, IDS_TIP_LANGUAGE_RUSSIAN,
                                                     IDS_TIP_LANGUAGE_POLISH, IDS_TIP_LANGUAGE_SPANISH};

QString Line(unsigned label, const QString& value)
{
    // The label is padded on the right to 25 characters: one of 7 gets 18 spaces before the colon,
    // and one longer than 25 pushes the colon out.
    return Sprintf(u"%-25s: %s\n", LoadLangString(label), value);
}

QString Line(unsigned label, int value)
{
    return Sprintf(u"%-25s: %d\n", LoadLangString(label), value);
}

QString LanguageLabel(unsigned label, int language)
{
    // The language indexes the table unchecked, so callers must pass 0 to kLanguageCount - 1.
    return Sprintf(u"%s (%s)", LoadLangString(label), LoadLangString(LANGUAGE_NAMES[language]));
}

QString LanguageLine(unsigned label, int language, const QString& value)
{
    return Sprintf(u"%-25s: %s\n", LanguageLabel(label, language), value);
}

} // namespace

QString CGridValues::GetCellToolTip(int row, int column, int xInCell)
{
    const Cusewert* def = GetRowDefinition(row);
    CUSM* meter = GetRowUsm(row);
    // DetailsTip dereferences the row's definition and meter without a test of its own and relies
    // on this one.
    if (!def || !meter || !AppCore() || !AppCore()->Settings().tooltips)
        return {};
    if (column == VGC_COORDINATE && xInCell < kTipZone)
        return DetailsTip(row);
    // The zone is measured from the current column width: at 100 pixels it starts at x = 80.
    if (column == VGC_VALUE && xInCell >= GetColumnWidth(VGC_VALUE) - kTipZone) {
        const CMbRegisterSet set(m_registrations, meter->GetMaster());
        QString bits;
        return def->GetStatusBitsText(bits, meter, &set, QStringLiteral("\n"));
    }
    return {};
}

QString CGridValues::DetailsTip(int row) const
{
    const Cusewert* def = GetRowDefinition(row);
    const CUSM* meter = GetRowUsm(row);
    // The meter may use a variant of the row's definition. Everything below describes that
    // variant, except the macro, which is taken from the row's own definition.
    const Cusewert* v = def->VariantOrSelf(meter);
    const int type = v->GetType(meter);
    QString tip = Line(IDS_COLUMN_MODBUS_ADDRESS, v->GetRegister(meter));
    tip += Line(IDS_COLUMN_COORDINATE, v->GetCoordinate());
    tip += Line(IDS_TIP_MACRO, def->macro);
    tip += Line(IDS_TIP_REGISTER_COUNT, v->GetCount(meter));
    tip += Line(IDS_TIP_TYPE, v->GetTypeName(meter));
    tip += Line(IDS_TIP_ACCESS, v->GetProtectionText(meter));
    // With a unit selector, the tip names the selector's macro and register instead of a unit
    // text.
    if (const Cusewert* selector = v->GetUnitSelector(meter)) {
        tip += Sprintf(u"%-25s: %s (%d)\n", LoadLangString(IDS_COLUMN_UNIT), selector->macro, selector->GetRegister(meter));
    } else {
        tip += Line(IDS_COLUMN_UNIT, v->GetUnitByLanguage(meter, LANG_DE));
        tip += LanguageLine(IDS_COLUMN_UNIT, LANG_RU, v->GetUnitByLanguage(meter, LANG_RU));
    }
    if (type == TYPE_MENUE) {
        for (int language = 0; language < kLanguageCount; ++language)
            tip += LanguageLine(IDS_TIP_MENU, language, v->GetEnumList(meter, language));
        // The default is shown as stored, then as its menu text. A default that is not a number
        // converts to 0 and so gets the text of entry 0.
        tip += Sprintf(u"%-25s: %s (%s)\n", LoadLangString(IDS_TIP_DEFAULT), v->DefaultText(),
                       v->GetEnumText(meter, v->DefaultText().toInt()));
    } else {
        tip += Line(IDS_TIP_FORMAT, v->GetFormat(meter));
        // Text and code values show no limits, and code values no default either.
        if (type != TYPE_TEXT && type != TYPE_CODE) {
            tip += Line(IDS_TIP_MINIMUM, v->MinText());
            tip += Line(IDS_TIP_MAXIMUM, v->MaxText());
        }
        if (type != TYPE_CODE)
            tip += Line(IDS_TIP_DEFAULT, v->DefaultText());
    }
    for (int language = 0; language < kLanguageCount; ++language)
        tip += LanguageLine(IDS_TIP_TEXT, language, v->GetTextByLanguage(meter, language));
    for (int language = 0; language < kLanguageCount; ++language)
        tip += LanguageLine(IDS_TIP_DESCRIPTION, language, v->GetMenuTextByLanguage(meter, language));
    return tip;
}
