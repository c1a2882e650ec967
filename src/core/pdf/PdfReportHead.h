#pragma once
// The head every report page of the program carries: the title, under it the time of the
// report with the page number, and the site's picture at the right.
#include "core/pdf/PdfCanvas.h"
#include "core/pdf/PdfDocument.h"

#include <QString>

// A picture added to the document, with its size in pixels.
struct sPdfPicture
{
    int index = PDF_NO_IMAGE;
    int width = 0;
    int height = 0;
};

// The title in the 6 mm font at (leftMm, 10 mm); "<time>     <page word> <page>" in the
// 3.5 mm font at (leftMm, 18 mm); the picture 26 mm wide, its height in proportion, with its
// top-left corner at (pictureXMm, 10 mm).
void DrawPdfReportHead(CPdfCanvas& canvas, int font, double leftMm, double pictureXMm, const QString& title,
                       const QString& time, const QString& pageWord, int page, const sPdfPicture& picture);
