#pragma once
// The program's own functions on the PDF layer that every PDF writer shares: saving, the
// pictures from files and from the program's images, colours and text width.
//
// A writer runs: make a CPdfDocument; add fonts and pictures; per page append a standard
// page, draw on a CPdfCanvas, close it; PdfSaveToFile. It catches CPdfError around the whole
// run and shows PdfErrorText of its code; the document releases everything in every case.
#include "core/pdf/PdfCanvas.h"
#include "core/pdf/PdfDocument.h"
#include "core/platform/Colour.h"

#include <QString>

// Writes the document to the path, creating or replacing the file. A file that cannot be
// created raises PDF_ERR_CREATE; on any failure the path keeps what it held before (a
// file is never left half written).
void PdfSaveToFile(CPdfDocument& document, const QString& path);

// A larger picture file is refused unread: no report the program writes may grow beyond
// 64 MB, so no larger picture could go into one.
constexpr qint64 PDF_PICTURE_FILE_MAX_BYTES = 64 * 1024 * 1024;

// Loads a picture file (the kind told by its first byte). A file that is refused
// (core/util/ReadableFile.h) raises PDF_ERR_OPEN_READ with the reason; the library's errors
// are raised too. The caller adds it.
sPdfImage PdfLoadImageFile(CPdfDocument& document, const QString& path, int frame);

// Loads and adds a picture file; its size in pixels goes to width and height. Never
// raises: an unreadable picture gives PDF_NO_IMAGE.
int PdfAddImageFile(CPdfDocument& document, const QString& path, int& width, int& height);

// What a picture file adds to a document, known before it is read: a JPEG its bytes, which
// the library takes as they are, any other picture its pixels (colour and transparency); a
// file too large for a picture its size (more than its limit where it did not tell it); 0
// for one that is refused otherwise or is no picture.
qint64 PdfImageFileBytes(const QString& path);

// Adds the report picture of a site: its own picture when that file exists and is a ".jpg"
// (in any case; other kinds give PDF_NO_IMAGE), else the built-in picture when the path is
// empty or names no file. Its size in pixels goes to width and height. Never raises.
int PdfAddReportImage(CPdfDocument& document, const QString& sitePicture, int& width, int& height);

// Adds one of the program's PNG pictures flattened onto the background colour, so the
// picture carries no transparency; PDF_NO_IMAGE when the picture cannot be loaded.
int PdfAddPngResource(CPdfDocument& document, int pngId, COLORREF background);

// The colour record of a COLORREF (0x00BBGGRR), each part scaled by factor.
sPdfColor PdfColorFromRgb(COLORREF color, double factor);

// The width in points of the first count characters of the text for the canvas's current
// font, measured with every character from 128 to 255 replaced by 'H'.
double PdfTextWidth(CPdfCanvas& canvas, const QString& text, int count);
