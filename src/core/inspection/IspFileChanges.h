#pragma once
// The inspection settings file "<meter>_isp.xml" as a shared file of plain elements
// (core/util/SharedXmlElements.h). Meters of the same name on two sites share it, and two
// programs may each run an inspection: each save puts in only the settings it changed.
#include "core/util/SharedXmlElements.h"

class CIspFileChanges : public CSharedXmlElements
{
public:
    CIspFileChanges(Elements read, XmlNodeOwner current);
};
