#include "app/core/FileNameOfName.h"

QString FileNameOfName(const QString& name)
{
    QString file = name.trimmed();
    for (QChar& c : file) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.unicode() < 0x20)
            c = u'_';
    }
    // "." and ".." and hidden names would leave or hide in the folder.
    if (file.startsWith(u'.'))
        file[0] = u'_';
    return file;
}
