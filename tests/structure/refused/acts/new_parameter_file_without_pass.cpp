// A new stored parameter set written on a level compared beside MayAct.
// refused with: could not convert|no matching function for call to 'WriteWholeMeterFile|cannot convert
#include "core/app/AppCore.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"

sMeterFileWrite NewSet(const CUSM& meter, const std::function<bool(const QString&, QString*)>& write)
{
    if (AppCore()->GetUserLevel() < ActLevel(EAct::NewParameterFile))
        return {};
    return WriteWholeMeterFile(MeterFilesOf(meter), EMeterFile::ParameterSet, write);
}
