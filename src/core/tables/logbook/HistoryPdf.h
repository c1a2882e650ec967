#pragma once
// The meter history as a PDF table: A4 landscape pages, each with the title, the time of
// the export and its page number, the site's picture and the header row, then up to 39
// body rows 4 mm apart.
#include <QString>
#include <cstdint>

class CLogTable;

// Writes every body row of the table, hidden ones too, to the path. The site's picture
// is drawn when sitePicture names one; now is the time shown under the title. Raises
// CPdfError on any error of the PDF layer (the path then keeps what it held).
void WriteHistoryPdf(const CLogTable& table, const QString& sitePicture, std::int64_t now, const QString& path);
