#include "core/util/FileNameOfName.h"
#include "core/util/PathUtils.h"

QString FileNameOfName(const QString& name)
{
    QString file = MakeValidFileName(name.trimmed());
    // Hidden names would hide in the folder.
    if (file.startsWith(u'.'))
        file[0] = u'_';
    return file;
}
