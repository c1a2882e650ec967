#include "core/app/ReservedSiteNames.h"

#include "core/meter/usm/MeterFiles.h"
#include "core/util/FileNameOfName.h"

#include <QStringList>

bool IsReservedSiteName(const QString& name)
{
    // Judged by the file the name becomes: a blank or a leading dot the file name drops
    // leads to the same file. "sites" is the site list's file, "BodyDataSettings" the vector
    // parametrisation's settings.
    static const QStringList programFiles{QStringLiteral("site"), QStringLiteral("sites"), QStringLiteral("usrlist"),
                                          QStringLiteral("usrplot"), QStringLiteral("bodydatasettings")};
    const QString file = FileNameOfName(name);
    return programFiles.contains(file, Qt::CaseInsensitive) || IsMeterFileName(file + QStringLiteral(".xml"));
}
