/*
 * Copies a compiled-in resource into the caller's array, which stays untouched when the resource
 * cannot be opened.
 */
#include "core/util/Resource.h"

#include <QFile>

bool LoadResourceData(const QString& type, unsigned id, QByteArray& data)
{
    QFile file(QStringLiteral(":/%1/%2").arg(type).arg(id));
    if (type.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}
