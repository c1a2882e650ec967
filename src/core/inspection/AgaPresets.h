#pragma once
// Named gas compositions: six built-in presets (the example gases of AGA Report No. 8 and
// air) and the user's own, which the site file keeps. The program holds one list from its
// first use to its end; the gas-input page extends and edits it.
#include "core/inspection/gas/GasComposition.h"

#include <QString>
#include <libxml/tree.h>
#include <memory>
#include <vector>

struct sAgaPreset
{
    QString name;        // the user's presets only
    unsigned nameId = 0; // the built-in presets only
    bool user = false;
    sGasComposition composition;

    // The shown name: a built-in preset's follows the user-interface language.
    QString DisplayName() const;
};

class CAgaPresetList
{
public:
    // The six built-in presets, in their order.
    void AddBuiltInPresets();
    // Appends one user preset per "preset" child (attribute "name", composition in its
    // children); other children are skipped. A preset equal in name and composition to a
    // user preset already listed is not added again, so that reading a site file twice
    // (an import) does not double the user's presets. False when a value of a preset could
    // not be read (the preset keeps 0 there).
    bool ReadXml(const xmlNode* aga10presets);
    // A new "aga10presets" element, owned by the caller, with the user presets in order.
    xmlNode* WriteXml() const;

    std::size_t size() const { return m_presets.size(); }
    sAgaPreset& at(std::size_t index) { return *m_presets.at(index); }
    const sAgaPreset& at(std::size_t index) const { return *m_presets.at(index); }
    sAgaPreset& Append(sAgaPreset preset);
    void Remove(std::size_t index);
    // Leaves the built-in presets only.
    void RemoveUserPresets();

private:
    std::vector<std::unique_ptr<sAgaPreset>> m_presets;
};

// The composition of a built-in preset by its name id; all 0 for an unknown id.
sGasComposition BuiltInPresetComposition(unsigned nameId);

// The program's preset list, with the built-in presets from its first use.
CAgaPresetList& AgaPresets();
// The site-file hooks on the program's list.
bool ReadAgaPresetsXml(const xmlNode* aga10presets);
xmlNode* WriteAgaPresetsXml();
