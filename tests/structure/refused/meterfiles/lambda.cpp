// A meter's file path made of a name in a lambda.
// refused with: invalid initialization of reference of type 'const sMeterFilesOf&' from expression of type 'const QString'
#include "core/meter/usm/MeterFiles.h"

QString ReferencePath(const QString& name)
{
    const auto path = [](const QString& meterName) { return MeterFilePath(meterName, EMeterFile::RefValues); };
    return path(name);
}
