#include "core/inspection/AgaPresets.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/InspectionTextIds.h"
#include "core/util/Xml.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

struct sBuiltInPreset
{
    unsigned nameId;
    std::initializer_list<std::pair<EGasComponent, double>> components; // mol %
};

// clang-format off
const sBuiltInPreset BUILT_IN_PRESETS[] = {
    {IDS_PRESET_AIR,        {{GAS_N2, 78.084}, {GAS_O2, 20.942}, {GAS_AR, 0.934}, {GAS_CO2, 0.038}}},
    {IDS_PRESET_GULF_COAST, {{GAS_C1, 96.5222}, {GAS_C2, 1.8186}, {GAS_C3, 0.4596}, {GAS_IC4, 0.0977}, {GAS_NC4, 0.1007},
                             {GAS_IC5, 0.0473}, {GAS_NC5, 0.0324}, {GAS_C6, 0.0664}, {GAS_CO2, 0.5956}, {GAS_N2, 0.2595}}},
    {IDS_PRESET_AMARILLO,   {{GAS_C1, 90.6724}, {GAS_C2, 4.5279}, {GAS_C3, 0.828}, {GAS_IC4, 0.1037}, {GAS_NC4, 0.1563},
                             {GAS_IC5, 0.0321}, {GAS_NC5, 0.0443}, {GAS_C6, 0.0393}, {GAS_CO2, 0.4676}, {GAS_N2, 3.1284}}},
    {IDS_PRESET_EKOFISK,    {{GAS_C1, 85.9063}, {GAS_C2, 8.4919}, {GAS_C3, 2.3015}, {GAS_IC4, 0.3486}, {GAS_NC4, 0.3506},
                             {GAS_IC5, 0.0509}, {GAS_NC5, 0.048}, {GAS_CO2, 1.4954}, {GAS_N2, 1.0068}}},
    {IDS_PRESET_HIGH_N2,    {{GAS_C1, 81.441}, {GAS_C2, 3.3}, {GAS_C3, 0.605}, {GAS_IC4, 0.1}, {GAS_NC4, 0.104},
                             {GAS_CO2, 0.985}, {GAS_N2, 13.465}}},
    {IDS_PRESET_HIGH_CO2,   {{GAS_C1, 81.211}, {GAS_C2, 4.303}, {GAS_C3, 0.895}, {GAS_IC4, 0.151}, {GAS_NC4, 0.152},
                             {GAS_CO2, 7.585}, {GAS_N2, 5.702}}},
};
// clang-format on

sGasComposition CompositionOf(const sBuiltInPreset& builtIn)
{
    sGasComposition composition;
    for (const auto& [component, value] : builtIn.components)
        composition[component] = value;
    return composition;
}

// Equal as the site file stores them ("%f": six decimals), so that a preset made in this
// session is known again when the file it was saved to is read.
bool SameStoredComposition(const sGasComposition& a, const sGasComposition& b)
{
    constexpr double STORED_SCALE = 1e6;
    for (int i = 0; i < GAS_COMPONENTS; ++i) {
        if (sGasComposition::IsUsed(i) && std::round(a[i] * STORED_SCALE) != std::round(b[i] * STORED_SCALE))
            return false;
    }
    return true;
}

const char* const PRESETS_ELEMENT = "aga10presets";
const char* const PRESET_ELEMENT = "preset";
const char* const PRESET_NAME_ATTRIBUTE = "name";

} // namespace

QString sAgaPreset::DisplayName() const
{
    return user ? name : LoadLangString(nameId);
}

void CAgaPresetList::AddBuiltInPresets()
{
    for (const sBuiltInPreset& builtIn : BUILT_IN_PRESETS) {
        sAgaPreset preset;
        preset.nameId = builtIn.nameId;
        preset.composition = CompositionOf(builtIn);
        Append(std::move(preset));
    }
}

bool CAgaPresetList::ReadXml(const xmlNode* aga10presets)
{
    if (!aga10presets)
        return true;
    bool whole = true;
    for (const xmlNode* child = aga10presets->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, PRESET_ELEMENT) != 0)
            continue;
        sAgaPreset preset;
        preset.user = true;
        preset.name = XmlGetAttr(child, PRESET_NAME_ATTRIBUTE);
        if (!preset.composition.ReadXml(child))
            whole = false;
        const bool known = std::any_of(m_presets.begin(), m_presets.end(), [&preset](const auto& listed) {
            return listed->user && listed->name == preset.name && SameStoredComposition(listed->composition, preset.composition);
        });
        if (!known)
            Append(std::move(preset));
    }
    return whole;
}

xmlNode* CAgaPresetList::WriteXml() const
{
    xmlNode* element = XmlNewElement(PRESETS_ELEMENT);
    for (const auto& preset : m_presets) {
        if (!preset->user)
            continue;
        xmlNode* child = preset->composition.WriteXml(element, PRESET_ELEMENT);
        XmlAddAttr(child, PRESET_NAME_ATTRIBUTE, preset->name);
    }
    return element;
}

sAgaPreset& CAgaPresetList::Append(sAgaPreset preset)
{
    m_presets.push_back(std::make_unique<sAgaPreset>(std::move(preset)));
    return *m_presets.back();
}

void CAgaPresetList::Remove(std::size_t index)
{
    if (index < m_presets.size())
        m_presets.erase(m_presets.begin() + static_cast<std::ptrdiff_t>(index));
}

void CAgaPresetList::RemoveUserPresets()
{
    std::erase_if(m_presets, [](const auto& preset) { return preset->user; });
}

sGasComposition BuiltInPresetComposition(unsigned nameId)
{
    for (const sBuiltInPreset& builtIn : BUILT_IN_PRESETS) {
        if (builtIn.nameId == nameId)
            return CompositionOf(builtIn);
    }
    return {};
}

CAgaPresetList& AgaPresets()
{
    static CAgaPresetList list = [] {
        CAgaPresetList builtIns;
        builtIns.AddBuiltInPresets();
        return builtIns;
    }();
    return list;
}

bool ReadAgaPresetsXml(const xmlNode* aga10presets)
{
    return AgaPresets().ReadXml(aga10presets);
}

xmlNode* WriteAgaPresetsXml()
{
    return AgaPresets().WriteXml();
}
