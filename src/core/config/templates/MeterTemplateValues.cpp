#include "core/config/templates/MeterTemplateValues.h"

#include "core/config/parsets/ParProtCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"

namespace {

// Columns of the standard parameter line that come from the meter's data.
constexpr std::size_t LINE_VALUE = 2, LINE_UNIT = 3;

} // namespace

const Cusewert* CMeterTemplateValues::Find(const QString& macro) const
{
    CMatrixCatalogue* catalogue = MeterCatalogue();
    return catalogue && m_set.meter ? catalogue->FindByMacro(m_set.meter, macro) : nullptr;
}

bool CMeterTemplateValues::HasUnit(const Cusewert* def, const CRegisterSet& set) const
{
    const Cusewert* selector = def->GetUnitSelector(m_set.meter);
    bool available = true;
    QString text;
    if (selector)
        Cusewert::ReadText(selector, text, m_set.meter, &set, &available);
    return available;
}

ETemplateValue CMeterTemplateValues::Text(ETemplateMacro kind, const QString& macro, QString& text)
{
    const Cusewert* def = Find(macro);
    if (!def)
        return TPL_VALUE_UNKNOWN;
    CUSM* meter = m_set.meter;
    const CMbRegisterSet set(m_set.id, meter->GetMaster());
    bool available = true;
    switch (kind) {
    case MACRO_K: text = def->GetCoordinate(); break;
    case MACRO_N: text = def->GetDisplayText(meter); break;
    case MACRO_W: Cusewert::ReadText(def, text, meter, &set, &available); break;
    case MACRO_E:
        text = def->GetUnit(meter, &set);
        available = HasUnit(def, set);
        break;
    case MACRO_U: text = def->GetMenuName(meter); break;
    default: return TPL_VALUE_UNKNOWN;
    }
    return available ? TPL_VALUE_FILLED : TPL_VALUE_NO_DATA;
}

ETemplateValue CMeterTemplateValues::StandardLine(const QString& macro, std::array<QString, 4>& texts)
{
    const Cusewert* def = Find(macro);
    if (!def)
        return TPL_VALUE_UNKNOWN;
    bool value = false;
    texts = m_set.StandardLineTexts(def, &value);
    const bool unit = HasUnit(def, CMbRegisterSet(m_set.id, m_set.meter->GetMaster()));
    if (!value)
        texts[LINE_VALUE] = TEMPLATE_MARK.toString();
    if (!unit)
        texts[LINE_UNIT] = TEMPLATE_MARK.toString();
    return value && unit ? TPL_VALUE_FILLED : TPL_VALUE_NO_DATA;
}
