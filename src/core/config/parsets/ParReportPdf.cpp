// The parameter report as a PDF: A4 portrait pages with title, date line, page number and
// the site's picture; one heading per group of coordinate letters and one line per
// parameter. A group that does not fit under the page's last line starts on the next page,
// and a page that ends inside a group repeats its heading on the next.
#include "core/config/parsets/ParProtCore.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"
#include "core/pdf/PdfReportHead.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/ParsetsTextIds.h"

#include <array>
#include <memory>

namespace {

const QString PAR_REPORT_FONT_FACE = QStringLiteral("Arial Unicode MS Standard");

// Millimetres from the page's top-left corner.
constexpr double LEFT_MM = 30;
constexpr double PICTURE_X_MM = 164;
constexpr double BODY_TOP_MM = 30;
// No line reaches this.
constexpr double BODY_END_MM = 267;
constexpr double HEADING_FONT_MM = 4.5;
constexpr double HEADING_GAP_MM = 6;
// A group's heading with its gaps, before its lines.
constexpr double GROUP_HEAD_MM = 2 * HEADING_GAP_MM;
constexpr double LINE_MM = CParProtCore::STANDARD_LINE_MM;

} // namespace

std::array<QString, 4> CParProtCore::StandardLineTexts(const Cusewert* def, bool* available)
{
    const CMbRegisterSet set(id, meter->GetMaster());
    QString value;
    Cusewert::ReadText(def, value, meter, &set, available);
    return {def->GetCoordinate(), def->GetDisplayText(meter), value, def->GetUnit(meter, &set)};
}

void CParProtCore::RenderStandardLine(CPdfCanvas& canvas, int font, const Cusewert* def, double& yMm)
{
    const std::array<QString, 4> texts = StandardLineTexts(def);
    canvas.SelectFont(font, PdfPoints(STANDARD_LINE_FONT_MM));
    for (std::size_t i = 0; i < texts.size(); ++i)
        canvas.ShowText(PdfPoints(STANDARD_LINE_COLUMNS_MM[i]), PdfPoints(yMm), 0, texts[i]);
    yMm += LINE_MM;
}

bool CParProtCore::WritePdf(const QString& fileName, bool parametersOnly)
{
    if (!meter || !CheckFileNotOpen(fileName))
        return false;
    const CUSMWerte* version = meter->GetUsmWerte();
    const std::vector<Cusewert*> all = version ? std::vector<Cusewert*>(*version) : std::vector<Cusewert*>();
    try {
        CPdfDocument doc;
        const int font = doc.AddTrueTypeFont(PAR_REPORT_FONT_FACE, false);
        sPdfPicture picture;
        picture.index = PdfAddReportImage(doc, AppCore() ? AppCore()->GetSiteReportImage() : QString(), picture.width,
                                          picture.height);
        const QString time = FormatTime(Clock::NowSecs(), false, false);
        std::unique_ptr<CPdfCanvas> canvas;
        int pages = 0;
        const auto openPage = [&] {
            canvas = std::make_unique<CPdfCanvas>(doc, doc.AppendStandardPage(PDF_PORTRAIT));
            DrawPdfReportHead(*canvas, font, LEFT_MM, PICTURE_X_MM, LoadLangString(IDS_PAR_REPORT_TITLE), time,
                              LoadLangString(IDS_LOG_PAGE), ++pages, picture);
        };
        const auto closePage = [&] {
            canvas->Close();
            canvas.reset();
        };

        QString group;
        bool headingPending = false;
        double y = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Cusewert* def = all[i];
            const QString letters = def->GetCoordPrefix(meter);
            if (i == 0 || letters != group) {
                if (canvas) {
                    int following = 0;
                    for (std::size_t j = i; j < all.size() && all[j]->GetCoordPrefix(meter) == letters; ++j)
                        following += IsInSet(all[j], parametersOnly) ? 1 : 0;
                    if (y + GROUP_HEAD_MM + LINE_MM * following >= BODY_END_MM)
                        closePage();
                    else
                        headingPending = true;
                }
                group = letters;
            } else if (canvas && !headingPending && y + LINE_MM >= BODY_END_MM) {
                closePage();
            }
            if (!IsInSet(def, parametersOnly))
                continue;
            if (!canvas) {
                openPage();
                y = BODY_TOP_MM;
                headingPending = true;
            }
            if (headingPending) {
                y += HEADING_GAP_MM;
                canvas->SelectFont(font, PdfPoints(HEADING_FONT_MM));
                canvas->ShowText(PdfPoints(LEFT_MM), PdfPoints(y), 0,
                                 Sprintf(LoadLangString(IDS_PAR_REPORT_GROUP), def->GetMenuName(meter)));
                y += HEADING_GAP_MM;
                headingPending = false;
            }
            RenderStandardLine(*canvas, font, def, y);
        }
        // A set without parameters still gives a report.
        if (!canvas && pages == 0)
            openPage();
        if (canvas)
            closePage();
        PdfSaveToFile(doc, fileName);
    } catch (const CPdfError& e) {
        Warn(Sprintf(u"PDF Error: \n %hs", PdfErrorText(e).constData()));
        return false;
    }
    return true;
}
