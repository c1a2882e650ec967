#include "core/inspection/AgaPresets.h"

CAgaPresetArray& AgaPresets()
{
    static CAgaPresetArray presets = [] {
        CAgaPresetArray builtIn;
        InitAgaPresets(builtIn);
        return builtIn;
    }();
    return presets;
}

void ReadAgaPresetsXml(const xmlNode* element, const QString&)
{
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || XmlCompareName(child, "preset") != 0)
            continue;
        AgaPresets().push_back(
            {XmlGetAttr(child, "name"), false, XmlNodeOwner(xmlCopyNode(const_cast<xmlNode*>(child), 1))});
    }
}

xmlNode* WriteAgaPresetsXml()
{
    xmlNode* root = XmlNewElement("aga10presets");
    for (const sAgaPreset& preset : AgaPresets()) {
        if (!preset.builtIn && preset.element)
            xmlAddChild(root, xmlCopyNode(preset.element.get(), 1));
    }
    return root;
}

void RemoveUserAgaPresets()
{
    std::erase_if(AgaPresets(), [](const sAgaPreset& preset) { return !preset.builtIn; });
}
