#include "core/app/ReservedSiteNames.h"

#include "core/app/OwnFiles.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/util/FileNameOfName.h"
#include "core/util/PathUtils.h"

#include <QStringList>

bool IsReservedSiteName(const QString& name)
{
    // Judged by the file the name becomes: a blank or a leading dot the file name drops
    // leads to the same file. The program's other ".xml" files of the settings folder: the
    // site list, the value lists and plots, the vector parametrisation's settings.
    static const QStringList programFiles{
        QStringLiteral("site"), GetFileTitleOfPath(SITE_LIST_FILE), GetFileTitleOfPath(VALUE_LISTS_FILE),
        GetFileTitleOfPath(PLOTS_FILE), GetFileTitleOfPath(VECTOR_PARAM_SETTINGS_FILE)};
    const QString file = FileNameOfName(name);
    return programFiles.contains(file, Qt::CaseInsensitive) || IsMeterFileName(file + QStringLiteral(".xml"));
}
