#pragma once
// The two-page PDF report of a speed-of-sound inspection. Page 1 holds the site and meter,
// the counters, the flow profile, the speed of sound and the transducers judged against the
// inspection's limits, the AGA10 input, the device calibration and the signature box; page 2
// the bar charts, the profile diagram and the trends of the log.
//
//     CPdfInspectionReport report(meter, log, referenceLog, settings, calculation, context);
//     report.SetHooks(hooks); // the wait cursor, the error box, opening the file
//     report.Write(path);
//
// The report owns none of what it is given; it is made for one call of Write. Layout is in
// millimetres from the page's top-left corner.
#include "core/inspection/report/PdfPage.h"

#include <QString>
#include <functional>

class CInspectionSettings;
class CLogData;
class CPdfDocument;
class CUSM;
struct sAga10Input;

// What the report shows besides the inspection itself; the caller fills it.
struct sInspectionReportContext
{
    QString siteName;
    QString sitePicture;      // the site's picture for reports; empty for the built-in one
    QString configStatusText; // the meter's parameter-check status
    COLORREF configStatusColour = 0;
    int secondsWithoutData = 0; // the log's seconds in which the meter gave no data
};

// What the report asks of the windows around it. Left empty: no wait cursor, the program's
// warning box for an error, the desktop's viewer for the written file (or a box that says
// where it lies).
struct sInspectionReportHooks
{
    std::function<void(bool busy)> waitCursor;
    std::function<void(const QString& message)> showError;
    std::function<void(const QString& path)> openPdf;
};

class CPdfInspectionReport
{
public:
    // referenceLog is read with the reference mode "reference log" only; without one that
    // mode shows no reference.
    CPdfInspectionReport(CUSM* meter, const CLogData& log, const CLogData* referenceLog,
                         const CInspectionSettings& settings, const sAga10Input& calculation,
                         const sInspectionReportContext& context = {});
    ~CPdfInspectionReport();
    CPdfInspectionReport(const CPdfInspectionReport&) = delete;
    CPdfInspectionReport& operator=(const CPdfInspectionReport&) = delete;

    void SetHooks(const sInspectionReportHooks& hooks) { m_hooks = hooks; }
    // Sees every primitive of both pages (page 1 or 2) as it is drawn.
    void SetObserver(std::function<void(int page, const sPdfPrimitive&)> observer) { m_observer = std::move(observer); }

    // Builds, saves and opens the report. An error of the PDF layer is shown with its text
    // and leaves no file; false then.
    bool Write(const QString& path);

    // The reference value of a slot by the reference mode; NO_VALUE when there is none.
    double GetReferenceValue(int slot) const;
    // Known once page 1 is drawn.
    bool IsReferenceAvailable() const { return m_referenceAvailable; }

private:
    struct sPageScope;

    void DrawPage1(CPdfDocument& document);
    void DrawPage2(CPdfDocument& document);

    // Page 1 sections.
    void DrawSiteAndMeter();
    void DrawCounters();
    void DrawFlowProfile();
    void DrawSosSection();
    void DrawTransmitters();
    void DrawGasComposition();
    void DrawCalibration();
    void DrawSignatures();

    // Page 2: the charts by layout, each in its cell, and the trends below them.
    void DrawChartGrid();
    void DrawTrends();
    void DrawAxialVelocityChart(double x, double y, double w, double h);
    void DrawCrossFlowChart(double x, double y, double w, double h);
    void DrawSwirlChart(double x, double y, double w, double h);
    void DrawPathVelocityChart(double x, double y, double w, double h);
    void DrawTurbulenceChart(double x, double y, double w, double h);
    void DrawSosDeviationChart(double x, double y, double w, double h);
    void DrawProfileChart(double x, double y, double w, double h);
    struct sBarChartDef;
    void DrawBarChart(double x, double y, double w, double h, const sBarChartDef& def);

    // Shared parts of the sections.
    void DrawFooter(int page);
    void DrawSectionFrame(double x1, double y1, double x2, double y2, unsigned textId);
    void DrawStatusCell(int status, double y);
    void DrawPathHeader(double y, double xEnd, int extraRows);
    // A section's top line and, when given, its title turned in the title column.
    void DrawSectionTop(double y, unsigned titleId);
    // A value cell: filled red (white text) or amber by its status; the text right-aligned
    // and centred vertically.
    void DrawCell(const QString& text, double x1, double y1, double x2, double y2, int status);
    // The two limit rows' labels from y, 3.1 mm each.
    void DrawLimitLabels(double y);

    // Text styles of the sections.
    void LabelStyle();
    void ValueStyle();
    void HeaderStyle();
    void TitleStyle();

    int PathCount() const;
    double PathColumnX() const;
    // The first value column: right of the path column.
    double ValueColumnX() const;

    CUSM* m_usm;
    const CLogData& m_log;
    const CLogData* m_refLog;
    bool m_threePath;
    bool m_referenceAvailable = false;
    CPdfPage* m_page = nullptr;
    const sAga10Input& m_calc;
    const CInspectionSettings& m_settings;
    sInspectionReportContext m_context;
    sInspectionReportHooks m_hooks;
    std::function<void(int page, const sPdfPrimitive&)> m_observer;
    int m_regularFont = 0;
    int m_boldFont = 0;
    int m_picture = PDF_NO_IMAGE;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_sideView = PDF_NO_IMAGE;
    int m_frontView = PDF_NO_IMAGE;
};
