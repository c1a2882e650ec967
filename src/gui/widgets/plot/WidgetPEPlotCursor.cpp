// The plot's read-out cursor with the table over the graph, its language change, and the
// CSV export of the plotted data.
#include "core/app/AppCore.h"
#include "core/meter/catalogue/CatalogueTypes.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/PlotsTextIds.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/widgets/plot/PlotRange.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/ui/dialogs/ExportFileDialog.h"
#include "gui/widgets/plot/WidgetPEPlot.h"
#include "core/util/SaveFile.h"

#include <QApplication>

namespace {

// The cursor line on the plot's white graph.
constexpr COLORREF CURSOR_COLOUR = 0xD4D4D4;
// Stands in the CSV for a missing time or value; the table leaves such a cell empty instead.
const QString NULL_TEXT = QStringLiteral("null");
const QString UNKNOWN_UNIT = QStringLiteral("???");
// The byte order mark by which spreadsheet programs recognise the text as UTF-8.
const QByteArray UTF8_BOM = "\xEF\xBB\xBF";
const QByteArray CRLF = "\r\n";

} // namespace

QString CWidgetPEPlot::FormatValue(const sSubs& curve, double value) const
{
    QString out;
    if (value == PLOT_NULL_VALUE)
        return out;
    return curve.definition->FormatDouble(out, curve.meter, value, false);
}

QString CWidgetPEPlot::WithOffScaleMark(const sSubs& curve, double value, const QString& text)
{
    // The curve leaves the graph there; its value still tells the user what it is.
    if (value == PLOT_NULL_VALUE || !(curve.minimum < curve.maximum))
        return text;
    // The limits themselves still count as inside: with a range of 0 to 100, 100 stays plain and
    // 120 gets the upward mark.
    if (value > curve.maximum)
        return text + u' ' + OFF_SCALE_ABOVE;
    if (value < curve.minimum)
        return text + u' ' + OFF_SCALE_BELOW;
    return text;
}

void CWidgetPEPlot::OnMouseMoved(QPoint pos)
{
    // Outside the graph the cursor stays where it is until the next tick takes it to the newest
    // point.
    if (m_chart->GetGraphRect().contains(pos))
        SetCursorTime(m_chart->PixelToData(pos).x());
}

void CWidgetPEPlot::SetCursorTime(double t)
{
    const double start = Ole(m_windowStart);
    const double end = Ole(m_windowStart + WINDOW_SECONDS);
    // A held left button hides the cursor, as do times on or beyond either end of the window.
    if ((QApplication::mouseButtons() & Qt::LeftButton) || t <= start || t >= end)
        t = 0;
    if (t == m_cursorTime)
        return;
    m_cursorTime = t;
    if (t == 0) {
        m_chart->RemoveMarkerLine(CURSOR_MARKER);
        // Point -1 empties the value cells and keeps the units.
        FillTable(-1);
        m_chart->EndUpdate();
        return;
    }
    const sChartRange y = m_chart->GetVisibleYRange();
    m_chart->SetMarkerLine(CURSOR_MARKER, t, y.min, y.max, CURSOR_COLOUR);
    int point = -1;
    // Comparing doubles for equality works here because Tick passes the same conversion of the
    // same second; the point is then known without rounding.
    if (m_lastTick && t == Ole(m_lastTick)) {
        point = m_currentPoint;
    } else if (m_firstValueTime && t >= Ole(m_firstValueTime) && t <= Ole(m_lastTick)) {
        // Rounds to the nearest second, which is the point's index: 45.3 seconds after the start
        // gives 45, and 45.6 gives 46.
        point = static_cast<int>((t - start) * CChart::SECONDS_PER_DAY + 0.5);
        point = point < POINTS ? point : -1;
    }
    FillTable(point);
    m_chart->EndUpdate();
}

void CWidgetPEPlot::FillTable(int point)
{
    // The unit stands in the last column, 3 or 4, because percent mode puts the range into column
    // 3.
    const int unitColumn = m_percent ? TABLE_COLUMNS_PERCENT - 1 : TABLE_COLUMNS_COMMON - 1;
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        const sSubs& s = m_subs[i];
        const int row = static_cast<int>(i);
        // The flag undoes the per cent, so the table shows the value itself in both modes.
        const double value = point >= 0 ? GetPointValue(point, row, m_storedAsPercent) : PLOT_NULL_VALUE;
        m_chart->SetTableCell(row, 2, WithOffScaleMark(s, value, FormatValue(s, value)));
        if (m_percent) {
            // Menu and hexadecimal values get an empty range cell.
            const bool plain = s.definition->GetType(s.meter) != TYPE_MENUE && !s.definition->IsHex(s.meter);
            m_chart->SetTableCell(row, 3,
                                  plain ? Sprintf(u"%s - %s", FormatValue(s, s.minimum), FormatValue(s, s.maximum))
                                        : QString());
        }
        const QString unit = ReadCurveUnit(i);
        m_chart->SetTableCell(row, unitColumn, unit == UNKNOWN_UNIT ? QString() : unit);
    }
}

void CWidgetPEPlot::OnLanguageChanged()
{
    QString title;
    if (m_percent)
        title = LoadLangString(IDS_PLOT_PERCENT);
    else if (!m_subs.empty() && ReadCurveUnit(0) != UNKNOWN_UNIT)
        title = ReadCurveUnit(0);
    m_chart->SetAxisTitles(QString(), title);
    m_chart->FollowLanguage(AppCore() ? AppCore()->GetClockType() : CChart::CLOCK_24_HOUR);
    // Column 0 needs no renewal, as it holds the meters' own names.
    for (std::size_t i = 0; i < m_subs.size(); ++i)
        m_chart->SetTableCell(static_cast<int>(i), 1, m_subs[i].definition->GetDisplayText(m_subs[i].meter));
    m_chart->EndUpdate();
}

void CWidgetPEPlot::SaveCsv()
{
    const QString path = ChooseExportFile(this, EExportFile::Csv);
    if (!path.isEmpty())
        WriteCsv(path);
}

bool CWidgetPEPlot::WriteCsv(const QString& path) const
{
    const QChar separator = AppCore() ? AppCore()->GetCsvSeparator() : QChar(u';');
    // The three heading rows carry meter names, value names and units. The first has the time
    // heading; the other two start with a separator, which leaves the time column blank.
    QString names = LoadLangString(IDS_LOG_TIME), texts, units;
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
        names += separator + m_subs[i].meter->GetName();
        texts += separator + m_subs[i].definition->GetDisplayText(m_subs[i].meter);
        units += separator + ReadCurveUnit(i);
    }
    QByteArray bytes = UTF8_BOM + names.toUtf8() + CRLF + texts.toUtf8() + CRLF + units.toUtf8() + CRLF;
    const CChartData& data = m_chart->Data();
    int first = -1, last = -1;
    for (int p = 0; p < POINTS && !m_subs.empty(); ++p) {
        // Tick writes all curves of a second with the same x, so curve 0 can speak for the others.
        if (!data.IsNull(data.GetX(0, p))) {
            first = first < 0 ? p : first;
            last = p;
        }
    }
    // Runs from the first to the last second recorded. With points 12 and 15 filled and 13 and 14
    // missed, four rows come out, the middle two with null as time. With nothing recorded, first
    // is -1 and the file ends after its headings.
    for (int p = first; p >= 0 && p <= last; ++p) {
        const double x = data.GetX(0, p);
        QString line = data.IsNull(x) ? NULL_TEXT : FormatTime(VariantTimeToTime(x), true, false);
        for (std::size_t i = 0; i < m_subs.size(); ++i) {
            const double value = GetPointValue(p, static_cast<int>(i), m_storedAsPercent);
            line += separator + (value == PLOT_NULL_VALUE ? NULL_TEXT : FormatValue(m_subs[i], value));
        }
        bytes += line.toUtf8() + CRLF;
    }
    QString error;
    if (SaveWholeFile(path, bytes, &error))
        return true;
    // The cast is needed because this method is const while the message box gets the widget as a
    // non-const pointer.
    ShowMessageBoxFor(const_cast<CWidgetPEPlot*>(this), MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    return false;
}
