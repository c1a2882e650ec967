/*
 * Encodes a picture completely in memory and only then passes the bytes to SaveWholeFile, so a
 * failed encoding returns before anything is done with the path.
 */
#include "core/ui/images/ImageFile.h"

#include "core/util/SaveFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

bool SaveImageFile(const QImage& image, const QString& path, const char* format, int quality, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    return SaveWholeFile(path, bytes, error);
}
