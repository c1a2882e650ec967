#pragma once
// The files of a meter of the name, as a site file's meter of that name has them: the tests
// name files of names no meter of theirs carries (an old name, one that reaches out of the
// folder), and the program makes a meter's files only of a meter (core/meter/usm/MeterFiles.h).
#include "core/meter/usm/MeterFiles.h"
#include "core/util/Xml.h"

#include <QString>

inline sMeterFilesOf MeterFilesNamed(const QString& name)
{
    const XmlNodeOwner usm(XmlNewElement("usm"));
    XmlAddChildText(usm.get(), "name", name);
    return MeterFilesOfSiteEntry(usm.get());
}
