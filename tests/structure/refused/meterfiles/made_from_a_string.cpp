// A meter's file read under a name made of a bare string.
// refused with: sMeterFilesOf::sMeterFilesOf\(QString, (std::)?uint32_t\)' is private within this context
#include "core/meter/usm/MeterFiles.h"

sMeterFile ReadParameters()
{
    return ReadMeterFile(sMeterFilesOf(QStringLiteral("M1"), 0), EMeterFile::ParameterSet);
}
