// The report object: writing the document, page 1's frame, and the parts every section
// shares (section frame, status cell, path header, reference value, footer).
#include "core/inspection/report/PdfInspectionReport.h"

#include "core/inspection/InspectionSettings.h"
#include "core/inspection/report/ReportColours.h"
#include "core/inspection/report/ReportLayout.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/pdf/PdfError.h"
#include "core/pdf/PdfOutput.h"
#include "core/platform/MessageBox.h"
#include "core/tables/log/LogData.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/OpenResult.h"
#include "core/util/textids/InspectionReportTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"

#include <algorithm>

namespace {

constexpr double TITLE_SIZE = 5.4;
constexpr double PICTURE_HEIGHT = 15.8;
constexpr double PICTURE_TOP = 13;
constexpr double SIGNATURE_TOP = 268.5;
constexpr double SIGNATURE_MIDDLE = 276.25;
constexpr double SIGNATURE_BOTTOM = 284;
constexpr double SIGNATURE_BOX_RIGHT = 213;
constexpr double FOOTER_Y = 286;
constexpr int PAGES = 2;

// Shows the wait cursor for as long as it lives.
class CBusy
{
public:
    explicit CBusy(const std::function<void(bool)>& show) : m_show(show)
    {
        if (m_show)
            m_show(true);
    }
    ~CBusy()
    {
        if (m_show)
            m_show(false);
    }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    const std::function<void(bool)>& m_show;
};

} // namespace

// A page of the document while it is drawn: its canvas, the target and the page object.
struct CPdfInspectionReport::sPageScope
{
    sPageScope(CPdfInspectionReport& owner, CPdfDocument& document, int number)
        : report(owner),
          canvas(document, document.AppendStandardPage(PDF_PORTRAIT)),
          target(canvas, owner.m_regularFont, owner.m_boldFont,
                 owner.m_observer ? CPdfCanvasTarget::Observer([&owner, number](const sPdfPrimitive& p) {
                     owner.m_observer(number, p);
                 })
                                  : CPdfCanvasTarget::Observer()),
          page(target)
    {
        report.m_page = &page;
    }
    ~sPageScope() { report.m_page = nullptr; }
    // Completes the page's content.
    void Close()
    {
        target.Flush();
        canvas.Close();
    }
    sPageScope(const sPageScope&) = delete;
    sPageScope& operator=(const sPageScope&) = delete;

    CPdfInspectionReport& report;
    CPdfCanvas canvas;
    CPdfCanvasTarget target;
    CPdfPage page;
};

CPdfInspectionReport::CPdfInspectionReport(CUSM* meter, const CLogData& log, const CLogData* referenceLog,
                                           const CInspectionSettings& settings, const sAga10Input& calculation,
                                           const sInspectionReportContext& context)
    : m_usm(meter), m_log(log), m_refLog(referenceLog), m_threePath(meter->IsThreePath()), m_calc(calculation),
      m_settings(settings), m_context(context)
{
}

CPdfInspectionReport::~CPdfInspectionReport() = default;

bool CPdfInspectionReport::Write(const QString& path)
{
    const CBusy busy(m_hooks.waitCursor);
    try {
        CPdfDocument document;
        m_regularFont = document.AddTrueTypeFont(REPORT_FONT_FACE, false);
        m_boldFont = document.AddTrueTypeFont(REPORT_FONT_FACE, true);
        m_picture = PdfAddReportImage(document, m_context.sitePicture, m_pictureWidth, m_pictureHeight);
        m_sideView = PdfAddPngResource(document, IDP_PIPE_SIDE, REPORT_WHITE);
        m_frontView = PdfAddPngResource(document, IDP_PIPE_SECTION, REPORT_WHITE);
        DrawPage1(document);
        DrawPage2(document);
        PdfSaveToFile(document, path);
    } catch (const CPdfError& e) {
        if (e.Code() != 0) {
            const QString message = Sprintf(LoadLangString(IDS_PDF_ERROR) + QStringLiteral(":\n %hs"), PdfErrorText(e).constData());
            if (m_hooks.showError)
                m_hooks.showError(message);
            else
                ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", message);
        }
        return false;
    }
    if (m_hooks.openPdf)
        m_hooks.openPdf(path);
    else
        OpenResult(nullptr, path);
    return true;
}

void CPdfInspectionReport::DrawPage1(CPdfDocument& document)
{
    sPageScope scope(*this, document, 1);
    CPdfPage& page = *m_page;

    page.SetStyle(FONT_REGULAR, TITLE_SIZE, 0.7, 0);
    page.colour = REPORT_BLACK;
    page.flags = TEXT_LEFT;
    page.TextAt(LoadLangString(IDS_REPORT_TITLE_METER), TITLE_COLUMN_X, 13);
    page.TextAt(LoadLangString(IDS_REPORT_TITLE), TITLE_COLUMN_X, 21.8);

    if (m_picture != PDF_NO_IMAGE && m_pictureHeight > 0) {
        const double width = PICTURE_HEIGHT * m_pictureWidth / m_pictureHeight;
        page.PlaceImage(m_picture, PAGE_RIGHT - width, PICTURE_TOP, width, PICTURE_HEIGHT);
    }

    DrawSiteAndMeter();
    DrawCounters();
    DrawFlowProfile();
    DrawSosSection();
    DrawTransmitters();
    DrawGasComposition();
    DrawCalibration();
    DrawSignatures();

    const sPage1Layout& layout = Page1Layout(m_threePath);
    page.DrawVLine(TITLE_COLUMN_X, layout.profileTop, layout.calibrationTop + layout.calibrationHeight, REPORT_BLACK);
    DrawFooter(1);
    scope.Close();
}

void CPdfInspectionReport::DrawPage2(CPdfDocument& document)
{
    sPageScope scope(*this, document, 2);
    DrawChartGrid();
    DrawTrends();
    DrawFooter(2);
    scope.Close();
}

void CPdfInspectionReport::DrawSignatures()
{
    CPdfPage& page = *m_page;
    page.FillRect(PAGE_LEFT, SIGNATURE_TOP, PAGE_RIGHT, SIGNATURE_BOTTOM, REPORT_GREY);
    page.SetStyle(FONT_REGULAR, 1.7, 1, 0.7);
    page.colour = REPORT_BLACK;
    const struct
    {
        unsigned id;
        double x1, y1, y2;
    } labels[] = {{IDS_REPORT_PERFORMED_BY, 16, SIGNATURE_TOP, SIGNATURE_MIDDLE},
                  {IDS_REPORT_REMARKS, 105, SIGNATURE_TOP, SIGNATURE_MIDDLE},
                  {IDS_REPORT_CHECKED_BY, 16, SIGNATURE_MIDDLE, SIGNATURE_MIDDLE},
                  {IDS_REPORT_DATE, 105, SIGNATURE_MIDDLE, SIGNATURE_MIDDLE}};
    for (const auto& label : labels)
        page.TextInBox(LoadLangString(label.id) + u':', label.x1, label.y1, SIGNATURE_BOX_RIGHT, label.y2, BOX_MIDDLE);
}

void CPdfInspectionReport::DrawFooter(int pageNumber)
{
    CPdfPage& page = *m_page;
    page.SetStyle(FONT_REGULAR, 2.1, 0.7, 2.5);
    page.colour = REPORT_BLACK;
    page.flags = TEXT_TOP | TEXT_RIGHT;
    page.TextAt(Sprintf(LoadLangString(IDS_REPORT_PAGE_OF), pageNumber, PAGES), PAGE_RIGHT, FOOTER_Y);
}

void CPdfInspectionReport::DrawSectionFrame(double x1, double y1, double x2, double y2, unsigned textId)
{
    CPdfPage& page = *m_page;
    page.FrameRect(x1, y1, x2, y2, REPORT_GREY);
    page.SetStyle(FONT_REGULAR, 2.1, 0.7, 2.5);
    page.colour = REPORT_BLACK;
    page.flags = TEXT_TOP | TEXT_LEFT;
    page.TextAt(LoadLangString(textId), x1 + 3, y1 + 2);
}

void CPdfInspectionReport::DrawSectionTop(double y, unsigned titleId)
{
    CPdfPage& page = *m_page;
    page.DrawHLine(PAGE_LEFT, PAGE_RIGHT, y, REPORT_BLACK);
    if (!titleId)
        return;
    TitleStyle();
    page.flags = LINES_END_AT_Y;
    page.MultiLineText(LoadLangString(titleId), TITLE_TEXT_X, y + 2, 2);
}

void CPdfInspectionReport::DrawStatusCell(int status, double y)
{
    static const struct
    {
        COLORREF fill;
        unsigned text;
        COLORREF colour;
    } cells[] = {{REPORT_GREEN, IDS_REPORT_STATUS_OK, REPORT_BLACK},
                 {REPORT_AMBER, IDS_REPORT_STATUS_WARNING, REPORT_BLACK},
                 {REPORT_RED, IDS_REPORT_STATUS_ALARM, REPORT_WHITE}};
    const auto& cell = cells[std::clamp(status, 0, 2)];
    CPdfPage& page = *m_page;
    const double top = y - STATUS_CELL_HEIGHT;
    page.FillRect(PAGE_LEFT, top, TITLE_COLUMN_X, y, cell.fill);
    page.SetStyle(FONT_REGULAR, 2.1, 0.7, 2.5);
    page.colour = cell.colour;
    page.TextInBox(LoadLangString(cell.text), PAGE_LEFT, top, TITLE_COLUMN_X, y, BOX_CENTRE | BOX_MIDDLE);
    page.colour = REPORT_BLACK;
}

void CPdfInspectionReport::DrawPathHeader(double y, double xEnd, int extraRows)
{
    CPdfPage& page = *m_page;
    const double pathX = PathColumnX();
    page.font = FONT_BOLD;
    if (!m_threePath)
        page.TextInBox(LoadLangString(IDS_REPORT_PLANE), PLANE_COLUMN_X, y, PLANE_COLUMN_X + COLUMN_WIDTH,
                       y + HEADER_ROW, BOX_CENTRE | BOX_MIDDLE | BOX_FIT);
    page.TextInBox(LoadLangString(IDS_PATH), pathX, y, pathX + COLUMN_WIDTH, y + HEADER_ROW,
                   BOX_CENTRE | BOX_MIDDLE | BOX_FIT);
    double r = y + (extraRows + 1) * ROW;
    page.DrawHLine(PLANE_COLUMN_X, PAGE_RIGHT, r, REPORT_GREY);
    page.font = FONT_REGULAR;
    for (int i = 0; i < PathCount(); ++i, r += ROW) {
        if (i == 2 || i == 4)
            page.DrawHLine(PLANE_COLUMN_X, xEnd, r, REPORT_GREY, true);
        if (!m_threePath && i % 2 == 0)
            page.TextInBox(Sprintf(u"%d", i / 2 + 1), PLANE_COLUMN_X, r, PLANE_COLUMN_X + COLUMN_WIDTH, r + 2 * ROW,
                           BOX_CENTRE | BOX_MIDDLE);
        page.TextInBox(Sprintf(u"%d", i + 1), pathX, r, pathX + COLUMN_WIDTH, r + ROW, BOX_CENTRE | BOX_MIDDLE);
    }
    page.DrawHLine(PLANE_COLUMN_X, PAGE_RIGHT, r, REPORT_GREY);
}

void CPdfInspectionReport::DrawCell(const QString& text, double x1, double y1, double x2, double y2, int status)
{
    CPdfPage& page = *m_page;
    if (status != STATUS_OK)
        page.FillRect(x1, y1, x2, y2, status == STATUS_ALARM ? REPORT_RED : REPORT_AMBER);
    page.colour = status == STATUS_ALARM ? REPORT_WHITE : REPORT_BLACK;
    page.TextInBox(text, x1, y1, x2, y2, BOX_RIGHT | BOX_MIDDLE);
    page.colour = REPORT_BLACK;
}

void CPdfInspectionReport::DrawLimitLabels(double y)
{
    CPdfPage& page = *m_page;
    page.TextInBox(LoadLangString(IDS_REPORT_WARNING_LIMIT), PLANE_COLUMN_X, y, PAGE_RIGHT, y + ROW, BOX_MIDDLE);
    page.TextInBox(LoadLangString(IDS_REPORT_ALARM_LIMIT), PLANE_COLUMN_X, y + ROW, PAGE_RIGHT, y + 2 * ROW, BOX_MIDDLE);
}

double CPdfInspectionReport::GetReferenceValue(int slot) const
{
    if (m_settings.ref_mode == REF_MODE_DATABASE) {
        const CRefValues* refs = m_usm->GetRefValues();
        return refs ? refs->GetValue(slot, m_log.GetMean(SLOT_VWK)) : NO_VALUE;
    }
    if (m_settings.ref_mode == REF_MODE_LOG_FILE && m_refLog)
        return m_usm->ConvertUnit(slot, m_refLog->GetMean(slot), m_refLog->GetStoredUnit(slot));
    return NO_VALUE;
}

void CPdfInspectionReport::LabelStyle()
{
    m_page->SetStyle(FONT_BOLD, 1.7, 1, 0.7);
    m_page->colour = REPORT_BLACK;
}

void CPdfInspectionReport::ValueStyle()
{
    m_page->SetStyle(FONT_REGULAR, 1.7, 1, 0.7);
    m_page->colour = REPORT_BLACK;
}

void CPdfInspectionReport::HeaderStyle()
{
    m_page->SetStyle(FONT_BOLD, 1.9, 0.7, 0.7);
    m_page->colour = REPORT_BLACK;
}

void CPdfInspectionReport::TitleStyle()
{
    m_page->SetStyle(FONT_REGULAR, 2.1, 0.7, 2.5);
    m_page->colour = REPORT_BLACK;
}

int CPdfInspectionReport::PathCount() const
{
    return m_threePath ? USM_THREE_PATHS : USM_PATHS;
}

double CPdfInspectionReport::PathColumnX() const
{
    return m_threePath ? PLANE_COLUMN_X : PLANE_COLUMN_X + COLUMN_WIDTH;
}

double CPdfInspectionReport::ValueColumnX() const
{
    return PathColumnX() + COLUMN_WIDTH;
}
