#pragma once
// Pictures written as whole files: the file is replaced only once all of the picture is on
// the disk.
#include <QString>

class QImage;

// Encodes the image in the format (e.g. "PNG", "JPG"; quality -1 for the format's default)
// and writes it as the whole file. False when the image cannot be encoded or the file
// cannot be written (the old file stays), with the reason in error when given.
bool SaveImageFile(const QImage& image, const QString& path, const char* format, int quality = -1,
                   QString* error = nullptr);
