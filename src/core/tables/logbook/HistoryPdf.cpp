/*
 * Lays the table out on as many landscape pages as its rows need and saves the document at the
 * end. WriteHistoryPdf keeps one row index running across the pages; DrawPageHead starts each page
 * and leaves the font selected that the body rows are drawn with. DrawCells places header and body
 * cells at the same column positions, so they line up.
 */
#include "core/tables/logbook/HistoryPdf.h"
#include "core/tables/logbook/LogTable.h"
#include "core/pdf/PdfOutput.h"
#include "core/pdf/PdfReportHead.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/LogbooksTextIds.h"

#include <array>

namespace {

const QString HISTORY_FONT_FACE = QStringLiteral("Arial Unicode MS Standard");

// Positions and sizes in millimetres from the page's top-left corner.
constexpr double HISTORY_LEFT_MM = 20;
constexpr double HISTORY_PICTURE_X_MM = 241;
constexpr double HEADER_Y_MM = 35;
constexpr double FIRST_ROW_Y_MM = 43;
// The rows of a page start at 43, 47 and so on; the 39th lands exactly on 195 and is still drawn.
constexpr double ROW_STEP_MM = 4;
// A row below this starts a new page.
constexpr double LAST_ROW_Y_MM = 195;
constexpr double CELL_FONT_MM = 3;
// Time, meter, operator, message.
constexpr std::array<double, 4> COLUMN_X_MM = {20, 55, 74, 106};

// Stops at the shorter of the two lists: a short row leaves columns blank, and cells beyond the
// fourth are not drawn.
void DrawCells(CPdfCanvas& canvas, const QStringList& cells, double yMm)
{
    for (std::size_t c = 0; c < COLUMN_X_MM.size() && c < static_cast<std::size_t>(cells.size()); ++c)
        canvas.ShowText(PdfPoints(COLUMN_X_MM[c]), PdfPoints(yMm), 0, cells[static_cast<int>(c)]);
}

void DrawPageHead(CPdfCanvas& canvas, int font, const CLogTable& table, const sPdfPicture& picture,
                  const QString& time, int page)
{
    DrawPdfReportHead(canvas, font, HISTORY_LEFT_MM, HISTORY_PICTURE_X_MM, LoadLangString(IDS_LOG_HISTORY_TITLE), time,
                      LoadLangString(IDS_LOG_PAGE), page, picture);
    // Must follow the report head and precede the cells: header row and body rows rely on this
    // size.
    canvas.SelectFont(font, PdfPoints(CELL_FONT_MM));
    DrawCells(canvas, table.headers, HEADER_Y_MM);
}

} // namespace

void WriteHistoryPdf(const CLogTable& table, const QString& sitePicture, std::int64_t now, const QString& path)
{
    CPdfDocument doc;
    const int font = doc.AddTrueTypeFont(HISTORY_FONT_FACE, false);
    sPdfPicture picture;
    if (!sitePicture.isEmpty())
        picture.index = PdfAddReportImage(doc, sitePicture, picture.width, picture.height);
    // Formatted once, so every page shows the same time.
    const QString time = FormatTime(now, false, false);
    std::size_t next = 0;
    int page = 0;
    // The test comes last so that an empty table still gives one page with its head. 79 rows give
    // pages of 39, 39 and 1.
    do {
        CPdfCanvas canvas(doc, doc.AppendStandardPage(PDF_LANDSCAPE));
        DrawPageHead(canvas, font, table, picture, time, ++page);
        for (double y = FIRST_ROW_Y_MM; y <= LAST_ROW_Y_MM && next < table.rows.size(); y += ROW_STEP_MM)
            DrawCells(canvas, table.rows[next++].cells, y);
        canvas.Close();
    } while (next < table.rows.size());
    PdfSaveToFile(doc, path);
}
