// A meter's file path made of a name with QString::arg.
// refused with: invalid initialization of reference of type 'const sMeterFilesOf&' from expression of type 'QString'
#include "core/meter/usm/MeterFiles.h"

QString ParameterPath(const QString& name)
{
    return MeterFilePath(QStringLiteral("%1").arg(name), EMeterFile::ParameterSet);
}
