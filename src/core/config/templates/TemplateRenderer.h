#pragma once
// The interpreter of report templates: renders the kept lines of a template onto a sink,
// one item per line, with the page position in points. There is no automatic page break;
// only FF starts a new page. Whatever cannot be filled is drawn as "###" and listed in the
// missing values, one line each: "Zeile <n>: <item>: <reason>". An item placed by
// attributes outside the A4 page (or by no number at all) is invalid. A report that would
// be larger than the program writes ends the run with a CTemplateStop before it is drawn.
#include "core/config/templates/TemplateInterfaces.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/config/templates/TemplateStop.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CTemplateRenderer
{
public:
    // Centimetres to points.
    static constexpr double POINTS_PER_CM = 28.3465;
    static constexpr double PAGE_WIDTH_CM = 21, PAGE_HEIGHT_CM = 29.7;
    // A new page starts this far below its top edge.
    static constexpr double PAGE_START_CM = 3;
    // The chart a template shows: its size in pixels, and the program's sample chart shown
    // without a curve-correction window.
    static constexpr int CHART_WIDTH = 720, CHART_HEIGHT = 540;
    static constexpr int SAMPLE_CHART_PNG = 601;
    // Without a curve-correction window a table has this many rows, and item texts are the
    // row number times this factor.
    static constexpr int SAMPLE_ROWS = 10;
    static constexpr double SAMPLE_ITEM_FACTOR = 1.2345;
    // The PDF library keeps a document's pages in one array, which holds at most this many.
    static constexpr int MAX_PAGES = 32767;
    // The longest text the PDF library draws at once, in bytes of UTF-8.
    static constexpr int MAX_TEXT_BYTES = 65535;
    // A longer line of a template could not be drawn either; the work of reading a line
    // grows with it, so a longer one is not run at all.
    static constexpr int MAX_LINE_LENGTH = 65535;

    CTemplateRenderer(CTemplateSink& sink, CTemplateValues& values, const std::vector<CAskField>& answers);
    ~CTemplateRenderer();
    CTemplateRenderer(const CTemplateRenderer&) = delete;
    CTemplateRenderer& operator=(const CTemplateRenderer&) = delete;

    // The curve-correction window whose items, points and chart the template shows; none by default.
    CCurveReportSource* curveWindow = nullptr;
    // The folder of pictures named without a folder.
    QString imageFolder;
    // Told after each line drawn with the template's lines done and all of them; false
    // cancels the run.
    std::function<bool(int done, int all)> progress;

    // Renders the lines onto the sink, whose first page is open. Throws CTemplateStop (with
    // the line where it happened) for a report too large to write or a cancel.
    void Run(const QStringList& lines);
    // Throws CTemplateStop, before anything is drawn, for a line longer than
    // MAX_LINE_LENGTH or a report of more than MAX_PAGES pages with tables of that many rows.
    static void CheckSize(const QStringList& lines, int tableRows);
    // The pages the lines make: one to start with, one more per FF, a table's FF once per row.
    static qint64 PageCount(const QStringList& lines, int tableRows);
    // The rows a table has: the curve-correction window's points, or without one the sample's.
    static int TableRows(const CCurveReportSource* curveWindow);

    const QString& MissingValues() const { return m_missing; }
    // The current position, in points from the page's top edge.
    double Position() const { return m_y; }

private:
    void RenderLine(const QString& line, int lineNumber, bool inTable);
    void RenderText(const sTemplateItem& item, const QString& line);
    void RenderImage(const sTemplateItem& item);
    void RenderCurveImage(const sTemplateItem& item);
    void RenderTable();
    void RenderInvalid(const QString& line);
    // A text the line makes; one longer than the PDF library draws ends the run.
    void DrawText(double x, double y, double size, const QString& text);
    // Tells the progress; a cancel ends the run.
    void Tick();
    // The rest of a TEXT line with its macros expanded; Z macros draw at once. False when a
    // macro has no ")".
    QString Expand(const QString& rest);
    QString ExpandMacro(const sTemplateMacro& macro);
    QString CurveItem(const QString& argument);
    void AddMissing(const QString& item, const QString& reason);
    // The top of an item: y cm from the bottom edge, or the current position.
    double TopOf(const sTemplateAttributes& attributes) const;

    CTemplateSink& m_sink;
    CTemplateValues& m_values;
    const std::vector<CAskField>& m_answers;
    QString m_missing;
    double m_y = 0;
    int m_page = 1;
    bool m_collecting = false;
    QStringList m_tableLines;
    std::vector<int> m_tableLineNumbers;
    int m_curveRow = 0;
    int m_line = 0;
    int m_done = 0;
    int m_all = 0;
    // The curve-correction window's chart, exported once for the whole run and drawn from
    // that file wherever the template shows it; removed with the renderer.
    QString m_chartFile;
    bool m_chartExported = false;
};
