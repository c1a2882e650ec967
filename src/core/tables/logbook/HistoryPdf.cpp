#include "core/tables/logbook/HistoryPdf.h"
#include "core/tables/logbook/LogTable.h"
#include "core/pdf/PdfOutput.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/LogbooksTextIds.h"

#include <array>

namespace {

const QString FONT_FACE = QStringLiteral("Arial Unicode MS Standard");
const QString PAGE_LINE = QStringLiteral("%s     %s %d");

// Positions and sizes in millimetres from the page's top-left corner.
constexpr double LEFT_MM = 20;
constexpr double TITLE_Y_MM = 10;
constexpr double TITLE_FONT_MM = 6;
constexpr double PAGE_LINE_Y_MM = 18;
constexpr double PAGE_LINE_FONT_MM = 3.5;
constexpr double PICTURE_X_MM = 241;
constexpr double PICTURE_Y_MM = 10;
constexpr double PICTURE_WIDTH_MM = 26;
constexpr double HEADER_Y_MM = 35;
constexpr double FIRST_ROW_Y_MM = 43;
constexpr double ROW_STEP_MM = 4;
// A row below this starts a new page.
constexpr double LAST_ROW_Y_MM = 195;
constexpr double CELL_FONT_MM = 3;
// Time, meter, operator, message.
constexpr std::array<double, 4> COLUMN_X_MM = {20, 55, 74, 106};

double Pt(double mm) { return mm * PDF_POINTS_PER_MM; }

struct sPicture
{
    int index = PDF_NO_IMAGE;
    int width = 0;
    int height = 0;
};

void DrawCells(CPdfCanvas& canvas, const QStringList& cells, double yMm)
{
    for (std::size_t c = 0; c < COLUMN_X_MM.size() && c < static_cast<std::size_t>(cells.size()); ++c)
        canvas.ShowText(Pt(COLUMN_X_MM[c]), Pt(yMm), 0, cells[static_cast<int>(c)]);
}

void DrawPageHead(CPdfCanvas& canvas, int font, const CLogTable& table, const sPicture& picture,
                  const QString& time, int page)
{
    canvas.SelectFont(font, Pt(TITLE_FONT_MM));
    canvas.ShowText(Pt(LEFT_MM), Pt(TITLE_Y_MM), 0, LoadLangString(IDS_LOG_HISTORY_TITLE));
    canvas.SelectFont(font, Pt(PAGE_LINE_FONT_MM));
    canvas.ShowText(Pt(LEFT_MM), Pt(PAGE_LINE_Y_MM), 0, Sprintf(PAGE_LINE, time, LoadLangString(IDS_LOG_PAGE), page));
    if (picture.index != PDF_NO_IMAGE && picture.width > 0)
        canvas.PlaceImage(picture.index, Pt(PICTURE_X_MM), Pt(PICTURE_Y_MM), Pt(PICTURE_WIDTH_MM),
                          Pt(PICTURE_WIDTH_MM) * picture.height / picture.width);
    canvas.SelectFont(font, Pt(CELL_FONT_MM));
    DrawCells(canvas, table.headers, HEADER_Y_MM);
}

} // namespace

void WriteHistoryPdf(const CLogTable& table, const QString& sitePicture, std::int64_t now, const QString& path)
{
    CPdfDocument doc;
    const int font = doc.AddTrueTypeFont(FONT_FACE, false);
    sPicture picture;
    if (!sitePicture.isEmpty())
        picture.index = PdfAddReportImage(doc, sitePicture, picture.width, picture.height);
    const QString time = FormatTime(now, false, false);
    std::size_t next = 0;
    int page = 0;
    do {
        CPdfCanvas canvas(doc, doc.AppendStandardPage(PDF_LANDSCAPE));
        DrawPageHead(canvas, font, table, picture, time, ++page);
        for (double y = FIRST_ROW_Y_MM; y <= LAST_ROW_Y_MM && next < table.rows.size(); y += ROW_STEP_MM)
            DrawCells(canvas, table.rows[next++].cells, y);
        canvas.Close();
    } while (next < table.rows.size());
    PdfSaveToFile(doc, path);
}
