/*
 * Interprets a template line by line and draws it onto a sink. Run first checks the sizes, then
 * hands each line to RenderLine, which parses it and calls the method for its keyword. Lines
 * between a table's start and end are held back, and RenderTable sends them through RenderLine
 * again for each row. The methods share the position m_y, the page number, the table row and the
 * line number, so the order of calls decides where an item lands and what a macro gives. A
 * CTemplateStop thrown anywhere below passes through Run, which adds the line.
 */
#include "core/config/templates/TemplateRenderer.h"

#include "core/config/parsets/ParProtCore.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/TemplatesTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QDir>
#include <QFile>

namespace {

constexpr double CM = CTemplateRenderer::POINTS_PER_CM;
constexpr double DEFAULT_X_CM = 3;
constexpr double TEXT_ADVANCE_CM = 0.4;
constexpr double TEXT_SIZE_CM = 0.3;
constexpr double CURVE_IMAGE_HEIGHT_CM = 10;
// "###" and the messages drawn in place of an item.
constexpr double MARK_SIZE_CM = 0.6;
constexpr double INVALID_ADVANCE_CM = 0.8;
const QString MARK = TEMPLATE_MARK.toString();
const QString CURVE_IMAGE_FAILED = QStringLiteral("error generating image");
const QString INVALID_TOKEN = QStringLiteral("invalid token");
const QString KK_ITEM_MISSING = QStringLiteral("KK Item missing");
constexpr QStringView OPEN = u"$(";

// An attribute that was not given passes, since the drawing methods use a default for it.
bool Within(const std::optional<double>& value, double low, double high)
{
    return !value || (*value >= low && *value <= high); // false for NaN
}

// Whether the attributes place an item on the page: a position on it, a height no taller
// than it, a font size above 0 and no larger than the page is wide (which also keeps it
// below the PDF library's largest, 600 points).
bool OnThePage(const sTemplateAttributes& attributes)
{
    constexpr double WIDTH = CTemplateRenderer::PAGE_WIDTH_CM, HEIGHT = CTemplateRenderer::PAGE_HEIGHT_CM;
    // An empty optional differs from 0.0, so a missing font size passes the last test as well. The
    // largest size, 21 cm, is about 595.3 points.
    return Within(attributes.x, 0, WIDTH) && Within(attributes.y, 0, HEIGHT) && Within(attributes.h, 0, HEIGHT)
           && Within(attributes.t, 0, WIDTH) && attributes.t != 0.0;
}

// Items whose attributes place something on the page.
bool IsPlaced(ETemplateKeyword keyword)
{
    return keyword == TPL_TEXT || keyword == TPL_JPG || keyword == TPL_KK_IMG;
}

} // namespace

CTemplateRenderer::CTemplateRenderer(CTemplateSink& sink, CTemplateValues& values, const std::vector<CAskField>& answers)
    : m_sink(sink), m_values(values), m_answers(answers), m_y(PAGE_START_CM * CM)
{
}

// Also runs when a stop or a PDF error unwinds the run, so the exported chart does not stay
// behind.
CTemplateRenderer::~CTemplateRenderer()
{
    if (!m_chartFile.isEmpty())
        QFile::remove(m_chartFile);
}

int CTemplateRenderer::TableRows(const CCurveReportSource* curveWindow)
{
    return curveWindow ? curveWindow->GetPointCount() : SAMPLE_ROWS;
}

void CTemplateRenderer::CheckSize(const QStringList& lines, int tableRows)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > MAX_LINE_LENGTH) {
            CTemplateStop stop(TEMPLATE_LINE_TOO_LONG, lines[i].size(), MAX_LINE_LENGTH);
            stop.line = i + 1;
            throw stop;
        }
    }
    const qint64 pages = PageCount(lines, tableRows);
    if (pages > MAX_PAGES)
        throw CTemplateStop(TEMPLATE_TOO_MANY_PAGES, pages, MAX_PAGES);
}

// Must follow the same rules as the drawing, or the limit would be tested against a wrong number.
// Two FF in a table of 10 rows give 1 + 2 * 10 = 21 pages. A table without its end adds nothing,
// since its lines are never drawn.
qint64 CTemplateRenderer::PageCount(const QStringList& lines, int tableRows)
{
    // As RenderLine and RenderTable draw them.
    qint64 pages = 1;
    qint64 tablePages = 0;
    bool collecting = false;
    for (const QString& line : lines) {
        const ETemplateKeyword keyword = ParseTemplateLine(line).keyword;
        if (collecting && keyword != TPL_KK_DOTAB) {
            tablePages += keyword == TPL_FF;
        } else if (keyword == TPL_FF) {
            ++pages;
        } else if (keyword == TPL_KK_STARTTAB) {
            collecting = true;
            tablePages = 0;
        } else if (keyword == TPL_KK_DOTAB && collecting) {
            collecting = false;
            pages += tablePages * tableRows;
        }
    }
    return pages;
}

void CTemplateRenderer::Run(const QStringList& lines)
{
    try {
        CheckSize(lines, TableRows(curveWindow));
        m_all = static_cast<int>(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            // While a table is drawn, its ticks report the lines finished before it; the count
            // rises when the line itself is done.
            m_done = i;
            RenderLine(lines[i], i + 1, false);
            m_done = i + 1;
            Tick();
        }
    } catch (CTemplateStop& stop) {
        // The sink and DrawText do not know the line. The stop is caught by reference, so the
        // number set here travels on with the rethrow.
        if (stop.line == 0)
            stop.line = m_line;
        throw;
    }
}

void CTemplateRenderer::Tick()
{
    if (progress && !progress(m_done, m_all))
        throw CTemplateStop(TEMPLATE_CANCELLED, 0, 0);
}

void CTemplateRenderer::DrawText(double x, double y, double size, const QString& text)
{
    // The limit counts bytes, not characters: 21846 euro signs of three bytes each make 65538 and
    // end the run.
    const qsizetype bytes = text.toUtf8().size();
    if (bytes > MAX_TEXT_BYTES)
        throw CTemplateStop(TEMPLATE_TEXT_TOO_LONG, bytes, MAX_TEXT_BYTES);
    m_sink.Text(x, y, size, text);
}

// Uses m_line, which RenderLine sets first. In a table an item is listed again for each row that
// lacks it.
void CTemplateRenderer::AddMissing(const QString& item, const QString& reason)
{
    m_missing += Sprintf(u"%s %d: %s: %s\n", LoadLangString(IDS_LINE), m_line, item, reason);
}

double CTemplateRenderer::TopOf(const sTemplateAttributes& attributes) const
{
    // The attribute counts from the bottom edge, m_y from the top: y = 26.7 gives 29.7 - 26.7 = 3
    // cm, about 85 points.
    return attributes.y ? (PAGE_HEIGHT_CM - *attributes.y) * CM : m_y;
}

void CTemplateRenderer::RenderLine(const QString& line, int lineNumber, bool inTable)
{
    const sTemplateItem item = ParseTemplateLine(line);
    // Held lines are neither checked nor counted as the current line yet; that happens when
    // RenderTable sends them back with their own numbers. The end of the table has to pass, or
    // collecting would never stop.
    if (m_collecting && item.keyword != TPL_KK_DOTAB) {
        m_tableLines.append(line);
        m_tableLineNumbers.push_back(lineNumber);
        return;
    }
    m_line = lineNumber;
    if (IsPlaced(item.keyword) && !OnThePage(item.attributes)) {
        RenderInvalid(line);
        return;
    }
    switch (item.keyword) {
    case TPL_TEXT: RenderText(item, line); break;
    case TPL_JPG: RenderImage(item); break;
    case TPL_FF:
        // The page number for the S macro and the position belong to the new page, so all three
        // steps go together.
        m_sink.NewPage();
        ++m_page;
        m_y = PAGE_START_CM * CM;
        break;
    case TPL_KK_IMG: RenderCurveImage(item); break;
    case TPL_KK_STARTTAB:
        // A table inside a table's rows starts nothing.
        m_collecting = !inTable;
        break;
    case TPL_KK_DOTAB:
        if (!inTable)
            RenderTable();
        break;
    case TPL_INVALID: RenderInvalid(line); break;
    }
}

// Draws at the current position and ignores the line's own attributes, which may be unreadable or
// off the page.
void CTemplateRenderer::RenderInvalid(const QString& line)
{
    m_sink.Text(DEFAULT_X_CM * CM, m_y, MARK_SIZE_CM * CM, MARK);
    m_y += INVALID_ADVANCE_CM * CM;
    AddMissing(line, INVALID_TOKEN);
}

void CTemplateRenderer::RenderTable()
{
    // Has to be off before the rows are drawn, or RenderLine would collect the lines again instead
    // of drawing them.
    m_collecting = false;
    // Moved into locals and then cleared, so that the next table starts with empty lists whatever
    // the move leaves behind.
    const QStringList lines = std::move(m_tableLines);
    const std::vector<int> numbers = std::move(m_tableLineNumbers);
    m_tableLines.clear();
    m_tableLineNumbers.clear();
    const int rows = TableRows(curveWindow);
    for (int row = 0; row < rows; ++row) {
        // CurveItem reads the row from here. Two lines and 10 rows make 20 calls of RenderLine,
        // row by row.
        m_curveRow = row;
        for (int i = 0; i < lines.size(); ++i) {
            RenderLine(lines[i], numbers[static_cast<std::size_t>(i)], true);
            Tick();
        }
    }
    // Outside a table the KK macros show the first row.
    m_curveRow = 0;
}

void CTemplateRenderer::RenderText(const sTemplateItem& item, const QString& line)
{
    const double x = item.attributes.x.value_or(DEFAULT_X_CM) * CM;
    const double size = item.attributes.t.value_or(TEXT_SIZE_CM) * CM;
    // For a text, h is the step to the next line. A step smaller than the font is replaced by 4/3
    // of the size: t = 0.6 without h has the step 0.4, which becomes 0.8 cm.
    double advance = item.attributes.h.value_or(TEXT_ADVANCE_CM) * CM;
    if (advance < size)
        advance = size * 4 / 3;
    // A macro without its ")" makes the whole line unreadable; nothing of it is drawn. Only
    // a macro after the line's last ")" lacks one.
    const qsizetype lastClose = item.rest.lastIndexOf(u')');
    // This check comes before Expand because a Z macro draws at once and could not be taken back.
    // Without any ")" lastClose is -1 and the search starts at 0.
    for (qsizetype at = item.rest.indexOf(OPEN, lastClose + 1); at >= 0; at = item.rest.indexOf(OPEN, at + 1)) {
        const sTemplateMacro macro = ScanTemplateMacro(item.rest, at);
        if (macro.kind != MACRO_NONE && !macro.closed) {
            RenderInvalid(line);
            return;
        }
    }
    // Set only after the check above, so an invalid line does not move the position. The lines
    // that follow continue from the new one.
    if (item.attributes.y)
        m_y = TopOf(item.attributes);
    // A TEXT line with nothing behind it is a blank line and still moves down.
    if (item.rest.isEmpty()) {
        m_y += advance;
        return;
    }
    const QString text = Expand(item.rest);
    // A line of a Z macro alone ends here; the macro has already drawn and moved the position.
    if (text.isEmpty())
        return;
    // Expand may have moved m_y, so other text on a line with a Z macro is drawn below the macro's
    // texts.
    DrawText(x, m_y, size, text);
    m_y += advance;
}

QString CTemplateRenderer::Expand(const QString& rest)
{
    QString text;
    qsizetype at = 0;
    while (at < rest.size()) {
        if (QStringView(rest).sliced(at).startsWith(OPEN)) {
            const sTemplateMacro macro = ScanTemplateMacro(rest, at);
            if (macro.kind != MACRO_NONE) {
                // The value is appended without being scanned again, so a "$(" inside an answer
                // stays plain text.
                text += ExpandMacro(macro);
                at = macro.end;
                continue;
            }
        }
        // Reached also for a "$(" that opens no known macro; it is copied as it stands.
        text += rest[at++];
    }
    return text;
}

QString CTemplateRenderer::ExpandMacro(const sTemplateMacro& macro)
{
    switch (macro.kind) {
    case MACRO_S: return Sprintf(u"%d", m_page);
    case MACRO_D: return FormatTime(Clock::NowSecs(), false, false);
    case MACRO_KK: return CurveItem(macro.argument);
    default: break;
    }
    QString name;
    // The macros below need a name in their argument; S, D and KK have returned before this.
    if (!MacroArgumentName(macro.argument, name)) {
        AddMissing(macro.argument, LoadLangString(IDS_TEMPLATE_MACRO_NOT_FOUND));
        return MARK;
    }
    if (macro.kind == MACRO_A)
        return AnswerOf(m_answers, name);
    if (macro.kind == MACRO_Z) {
        std::array<QString, 4> texts;
        const ETemplateValue found = m_values.StandardLine(name, texts);
        if (found == TPL_VALUE_UNKNOWN) {
            AddMissing(macro.argument, LoadLangString(IDS_TEMPLATE_MACRO_NOT_FOUND));
            return MARK;
        }
        // Unlike an unknown name, missing data is only listed; the four texts are drawn all the
        // same.
        if (found == TPL_VALUE_NO_DATA)
            AddMissing(macro.argument, LoadLangString(IDS_TEMPLATE_NO_DATA));
        for (std::size_t i = 0; i < texts.size(); ++i)
            DrawText(CParProtCore::STANDARD_LINE_COLUMNS_MM[i] / 10 * CM, m_y,
                     CParProtCore::STANDARD_LINE_FONT_MM / 10 * CM, texts[i]);
        m_y += CParProtCore::STANDARD_LINE_MM / 10 * CM;
        // Empty, as the texts are on the page already and the caller has nothing to add for them.
        return {};
    }
    QString value;
    switch (m_values.Text(macro.kind, name, value)) {
    case TPL_VALUE_FILLED: return value;
    case TPL_VALUE_UNKNOWN: AddMissing(macro.argument, LoadLangString(IDS_TEMPLATE_MACRO_NOT_FOUND)); break;
    case TPL_VALUE_NO_DATA: AddMissing(macro.argument, LoadLangString(IDS_TEMPLATE_NO_DATA)); break;
    }
    return MARK;
}

QString CTemplateRenderer::CurveItem(const QString& argument)
{
    QString item;
    if (!MacroArgumentName(argument, item)) {
        AddMissing(QString(), KK_ITEM_MISSING);
        return MARK;
    }
    // The sample ignores the item's name and depends on the row alone: row 2 gives 2 * 1.2345 =
    // 2.469.
    if (!curveWindow)
        return Sprintf(u"%g", m_curveRow * SAMPLE_ITEM_FACTOR);
    return curveWindow->GetReportItem(item, m_curveRow);
}

void CTemplateRenderer::RenderImage(const sTemplateItem& item)
{
    QString name = item.rest;
    while (name.endsWith(u' '))
        name.chop(1);
    // Templates written elsewhere may name their folders with '\'.
    name.replace(u'\\', u'/');
    // Only a bare name is looked up in imageFolder; "sub\a.png" becomes "sub/a.png" and is used as
    // it is.
    const QString path = name.contains(u'/') || imageFolder.isEmpty() ? name : QDir(imageFolder).filePath(name);
    const double x = item.attributes.x.value_or(DEFAULT_X_CM) * CM;
    const double y = TopOf(item.attributes);
    // Height 0 makes the sink draw the picture at its own size. A picture does not move m_y.
    const double height = item.attributes.h.value_or(0) * CM;
    if (!m_sink.ImageFile(path, x, y, height)) {
        m_sink.Text(x, y, MARK_SIZE_CM * CM, MARK);
        AddMissing(item.rest, LoadLangString(IDS_TEMPLATE_FILE_NOT_FOUND));
    }
}

void CTemplateRenderer::RenderCurveImage(const sTemplateItem& item)
{
    const double x = item.attributes.x.value_or(DEFAULT_X_CM) * CM;
    const double y = TopOf(item.attributes);
    const double height = item.attributes.h.value_or(CURVE_IMAGE_HEIGHT_CM) * CM;
    bool drawn = false;
    if (curveWindow) {
        if (!m_chartExported) {
            // Set before the attempt, so that a failed export is not repeated for each chart line.
            m_chartExported = true;
            m_chartFile = MakeTempFileName(QStringLiteral("png"));
            if (!m_chartFile.isEmpty() && !curveWindow->ExportChartImage(m_chartFile, CHART_WIDTH, CHART_HEIGHT)) {
                QFile::remove(m_chartFile);
                // The empty name marks the failure: later chart lines skip the sink and draw the
                // message.
                m_chartFile.clear();
            }
        }
        // The file name stays the same for the whole run, so the sink finds the chart in its map
        // after the first use.
        drawn = !m_chartFile.isEmpty() && m_sink.ImageFile(m_chartFile, x, y, height);
    } else {
        drawn = m_sink.ProgramPicture(SAMPLE_CHART_PNG, x, y, height);
    }
    if (!drawn)
        m_sink.Text(x, y, MARK_SIZE_CM * CM, CURVE_IMAGE_FAILED);
}
