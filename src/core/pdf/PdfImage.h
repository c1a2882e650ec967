#pragma once
// Pictures for a document: from encoded bytes, whose first byte tells the kind ('B' BMP,
// 'I' or 'M' TIFF, 0x89 PNG, 0xFF JPEG; anything else is a library error of the general
// level), and from a bitmap in memory.
#include "core/pdf/PdfDocument.h"

#include <QByteArray>

class QImage;

// The frame counts for multi-picture files (TIFF) only.
sPdfImage PdfLoadImageFromMemory(CPdfDocument& document, const QByteArray& bytes, int frame = 0);
// The bitmap's pixels without transparency.
sPdfImage PdfImageFromBitmap(CPdfDocument& document, const QImage& bitmap);
