// A meter's file read at a path of the settings folder and a name (QFileInfo(dir, name)).
// refused with: too many arguments to function 'sMeterFile ReadMeterFile|no matching function for call to 'ReadMeterFile
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"

#include <QDir>
#include <QFileInfo>

sMeterFile ReadInspectionSettings(const CUSM& meter, const QString& folder, const QString& name)
{
    return ReadMeterFile(MeterFilesOf(meter), EMeterFile::InspectionSettings,
                         QFileInfo(QDir(folder), name + QStringLiteral("_isp.xml")).filePath());
}
