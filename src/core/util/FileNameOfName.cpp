/*
 * Turns a name into a file name and measures it in UTF-8 bytes, not characters: "ä" counts 2, and
 * 150 bytes still pass.
 */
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

bool IsNameTooLongForFiles(const QString& name)
{
    return FileNameOfName(name).toUtf8().size() > MAX_NAME_FILE_BYTES;
}
