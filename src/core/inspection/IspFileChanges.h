#pragma once
// The inspection settings file "<meter>_isp.xml" as a shared file of plain elements
// (core/util/SharedXmlElements.h): two programs may each run an inspection of one meter, and
// each save puts in only the settings it changed. The root carries the meter's number
// (core/meter/usm/MeterFiles.h: a file of another meter never gets here).
#include "core/meter/usm/MeterFiles.h"
#include "core/util/SharedXmlElements.h"

class CIspFileChanges : public CSharedXmlElements
{
public:
    CIspFileChanges(Elements read, XmlNodeOwner current, sMeterFilesOf of);

protected:
    bool Apply(xmlNode* root) override;

private:
    sMeterFilesOf m_of;
};
