#pragma once
// The interpreter of report templates: renders the kept lines of a template onto a sink,
// one item per line, with the page position in points. There is no automatic page break;
// only FF starts a new page. Whatever cannot be filled is drawn as "###" and listed in the
// missing values, one line each: "Zeile <n>: <item>: <reason>". An item placed by
// attributes outside the A4 page (or by no number at all) is invalid.
#include "core/config/templates/TemplateInterfaces.h"
#include "core/config/templates/TemplateQuestions.h"

#include <QString>
#include <QStringList>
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

    CTemplateRenderer(CTemplateSink& sink, CTemplateValues& values, const std::vector<CAskField>& answers);

    // The curve-correction window whose items, points and chart the template shows; none by default.
    CCurveReportSource* curveWindow = nullptr;
    // The folder of pictures named without a folder.
    QString imageFolder;

    // Renders the lines onto the sink, whose first page is open.
    void Run(const QStringList& lines);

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
};
