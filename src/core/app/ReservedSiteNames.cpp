#include "core/app/ReservedSiteNames.h"

#include "core/meter/usm/MeterFiles.h"
#include "core/util/FileNameOfName.h"

bool IsReservedSiteName(const QString& name)
{
    // Judged by the file the name becomes: a blank or a leading dot the file name drops
    // leads to the same file.
    const QString file = FileNameOfName(name);
    const QString lower = file.toLower();
    return lower == u"site" || lower == u"usrlist" || lower == u"usrplot" || IsMeterFileName(file + QStringLiteral(".xml"));
}
