#pragma once
// The gas presets of the speed-of-sound inspection: the built-in ones, set up before the
// application starts, and the user's, which the site file keeps. Until the gas
// calculation is built a user preset is kept as the site file holds it.
#include "core/util/Xml.h"

#include <QString>
#include <vector>

struct sAgaPreset
{
    QString name;
    bool builtIn = false;
    XmlNodeOwner element; // a user preset's "preset" element as read
};

using CAgaPresetArray = std::vector<sAgaPreset>;

// The program-wide preset array; the built-in presets are in it from its first use on.
CAgaPresetArray& AgaPresets();
// Creates the built-in presets and appends them.
void InitAgaPresets(CAgaPresetArray& presets);

// The site file's "aga10presets" element: one user preset per child "preset"; the presets
// already there stay.
void ReadAgaPresetsXml(const xmlNode* element, const QString& path);
// A new "aga10presets" element, owned by the caller, with the user presets.
xmlNode* WriteAgaPresetsXml();
// Forgets the user presets (a run starts without a site).
void RemoveUserAgaPresets();
