/*
 * Draws the path rows and turns clicks on them into calls on the chart, while the chart's progress
 * and results come back through setters that store them per row and ask for a repaint. Layout()
 * derives the row rectangles from the stored row states on each call, and painting, hovering and
 * clicking all use it, so what is seen and what is hit agree. Those rectangles are in content
 * coordinates: painting shifts the painter by the scroll offset, and mouse positions have it
 * added. The mode decides which rows exist: a loaded file's flags, or the meter's active paths.
 */
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"

#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int kThreePathRows = 3;
// Room kept free below a failed read's note, before the next row.
constexpr int kNoteGap = 6;
// Tooltip ids: a refresh button uses path + 1 and a result text uses this base + path, so path 0
// has tools 1 and 10. The two ranges stay apart only while RAW_PATHS is below 10.
constexpr int kResultToolBase = 10;
constexpr int kButtonNormal = 1, kButtonHovered = 3;
constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace

CWidgetRawDataSelector::CWidgetRawDataSelector(QWidget* parent) : CScrollableWidget(parent)
{
    // The tool rectangles are registered in content coordinates, so the tooltips have to ask for
    // the current scroll offset to find them on the widget.
    ToolTips().SetScrollSource([this] { return Scroll(); });
}

int CWidgetRawDataSelector::RowCount() const
{
    // Without a meter the full RAW_PATHS count applies, the same as for a meter that is not
    // three-path.
    return m_meter && m_meter->IsThreePath() ? kThreePathRows : RAW_PATHS;
}

QSize CWidgetRawDataSelector::GetContentSize() const
{
    return SelectorContentSize(RowCount());
}

QPoint CWidgetRawDataSelector::Scroll() const
{
    return QPoint(GetScrollPos(Qt::Horizontal), GetScrollPos(Qt::Vertical));
}

int CWidgetRawDataSelector::ColumnX() const
{
    // The column starts after the width of a fixed sample label, not of the translated one that
    // paintEvent draws, so it is the same for each row and language.
    return MeasureText(QStringLiteral("PATH X"), RAW_SELECTOR_TEXT_STYLE).width() + RAW_SELECTOR_COLUMN_GAP;
}

std::vector<sRawSelectorRow> CWidgetRawDataSelector::Layout() const
{
    // Entries beyond RAW_PATHS keep their default state; the layout function takes an array of
    // RAW_SELECTOR_MAX_ROWS whatever the number of paths.
    std::array<sRawSelectorRowState, RAW_SELECTOR_MAX_ROWS> states{};
    for (int i = 0; i < RAW_PATHS; ++i)
        states[static_cast<size_t>(i)] = m_rows[static_cast<size_t>(i)].state;
    // A loaded file may hold paths the bound meter lacks, so file mode lays out the full RAW_PATHS
    // range instead of the meter's row count.
    return LayoutSelectorRows(states, m_loadedFileMode ? RAW_PATHS : RowCount(), ColumnX(), ClientSize().width());
}

void CWidgetRawDataSelector::SetMeter(CUSM* meter)
{
    // The meter must be stored first: both calls below reach RowCount() or IsPathActive() through
    // it. The last one also leaves loaded-file mode.
    m_meter = meter;
    UpdateScrollBars();
    SetLoadedPaths(std::nullopt);
}

void CWidgetRawDataSelector::SetLoadedPaths(const std::optional<std::array<bool, RAW_PATHS>>& paths)
{
    m_loadedFileMode = paths.has_value();
    for (int i = 0; i < RAW_PATHS; ++i) {
        sRow& row = m_rows[static_cast<size_t>(i)];
        row.state.hasResult = false;
        if (paths) {
            row.state.present = (*paths)[static_cast<size_t>(i)];
            row.shown[0] = row.shown[1] = true;
        } else {
            // The order of the tests matters: a null meter stops the chain, and a three-path meter
            // is not asked about path index 3 or above.
            row.state.present = m_meter && i < RowCount() && m_meter->IsPathActive(i);
            row.shown[0] = row.shown[1] = false;
        }
    }
    update();
}

// Unlike SetLoadedPaths, this keeps the result and the direction boxes of a path that is still
// active; a path that went inactive loses both, and the chart is told to clear it.
void CWidgetRawDataSelector::OnPathsChanged()
{
    if (m_loadedFileMode)
        return;
    for (int i = 0; i < RowCount(); ++i) {
        sRow& row = m_rows[static_cast<size_t>(i)];
        row.state.present = m_meter && m_meter->IsPathActive(i);
        if (!row.state.present) {
            row.state.hasResult = false;
            row.shown[0] = row.shown[1] = false;
            if (m_chart)
                m_chart->ClearPath(i);
        }
    }
    update();
}

void CWidgetRawDataSelector::SetProgress(int path, int percent)
{
    if (path == -1) {
        // A progress of -1 means that no read is running; 0 already counts as running and draws an
        // empty bar.
        for (sRow& row : m_rows)
            row.state.progress = -1;
    } else if (path >= 0 && path < RAW_PATHS) {
        m_rows[static_cast<size_t>(path)].state.progress = percent;
    }
    update();
}

void CWidgetRawDataSelector::SetPathResult(int path, const QString& text, std::int64_t time)
{
    if (path == -1) {
        for (sRow& row : m_rows) {
            row.state.hasResult = false;
            row.time = 0;
        }
    } else if (path >= 0 && path < RAW_PATHS) {
        sRow& row = m_rows[static_cast<size_t>(path)];
        row.state.hasResult = true;
        // Success is carried by the text alone, so a caller reporting a failure must pass a
        // non-empty one.
        row.ok = text.isEmpty();
        row.text = text;
        row.time = time;
        // A result ends the read, so the percent bar gives way to the button and the result in the
        // next paint.
        row.state.progress = -1;
    }
    update();
}

QString CWidgetRawDataSelector::ResultText(int path) const
{
    const sRow& row = m_rows[static_cast<size_t>(path)];
    // While a new read runs, the earlier result is kept but not shown, because the bar stands in
    // its place.
    if (!row.state.hasResult || row.state.progress >= 0)
        return {};
    if (row.ok)
        return FormatTime(row.time, false, false);
    return row.text.isEmpty() ? LoadLangString(IDS_RAW_ERROR) : row.text;
}

QString CWidgetRawDataSelector::ResultTip(int path) const
{
    const sRow& row = m_rows[static_cast<size_t>(path)];
    if (!row.state.hasResult || row.state.progress >= 0)
        return {};
    return row.ok ? LoadLangString(IDS_RAW_LAST_UPDATE) : row.text;
}

// Registers the tooltips as it draws, so their rectangles and texts follow the latest layout. The
// drawn flags record which paths got a button, and the closing loop removes the tools of the
// others.
void CWidgetRawDataSelector::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), kWhite);
    const QPoint scroll = Scroll();
    dc.Painter().translate(-scroll);
    const std::vector<sRawSelectorRow> rows = Layout();
    std::array<bool, RAW_PATHS> drawn{};
    for (const sRawSelectorRow& r : rows) {
        const sRow& row = m_rows[static_cast<size_t>(r.path)];
        dc.SelectStyle(RAW_SELECTOR_TEXT_STYLE);
        const QString label = Sprintf(u"%s %d", LoadLangString(IDS_PATH), r.path + 1);
        DrawText(dc, QRect(r.label, MeasureText(label, RAW_SELECTOR_TEXT_STYLE)), DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, label);
        if (row.state.progress >= 0) {
            DrawPercentBar(dc, r.bar.x(), r.bar.y(), RAW_SELECTOR_BAR_WIDTH, row.state.progress, true);
        } else if (!r.refresh.isEmpty()) {
            DrawRoundIconButton(dc, r.refresh.x(), r.refresh.y(), IDP_REFRESH_SMALL,
                                m_hovered == r.path ? kButtonHovered : kButtonNormal, true);
            ToolTips().SetToolRect(r.path + 1, LoadLangString(IDS_RAW_REFRESH), r.refresh);
            dc.SelectStyle(0);
            QRect place = r.result;
            unsigned format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            if (!row.ok) {
                // What failed and why, wrapped in the row's room beside the direction boxes,
                // in whole lines; the tooltip holds all of it.
                dc.SetTextColor(RAW_SELECTOR_ERROR);
                const int line = dc.Painter().fontMetrics().lineSpacing();
                // Rounds the room down to whole lines so that no line is cut through: 50 pixels of
                // room with 16-pixel lines gives 50 / 16 * 16 = 48, three lines. The maximum keeps
                // one line when the room is smaller than that.
                place.setHeight(std::max(line, (RAW_SELECTOR_ROW_HEIGHT - kNoteGap) / line * line));
                format = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
            }
            DrawText(dc, place, format, ResultText(r.path));
            ToolTips().SetToolRect(kResultToolBase + r.path, ResultTip(r.path), place);
            drawn[static_cast<size_t>(r.path)] = true;
        }
        dc.SelectStyle(0);
        for (int d = 0; d < RAW_DIRECTIONS; ++d) {
            dc.DrawPng(r.boxes[d].x(), r.boxes[d].y(), row.shown[d] ? IDP_DIRECTION_SHOWN : IDP_DIRECTION_HIDDEN);
            const QString number = QString::number(d + 1);
            DrawText(dc, QRect(r.boxLabels[d], QSize(RAW_SELECTOR_BUTTON, RAW_SELECTOR_BUTTON)),
                     DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, number);
        }
    }
    // Covers paths that are reading and paths without a laid-out row alike; otherwise their old
    // tooltips would still appear over the bar or over empty space.
    for (int path = 0; path < RAW_PATHS; ++path) {
        if (!drawn[static_cast<size_t>(path)]) {
            ToolTips().RemoveTool(path + 1);
            ToolTips().RemoveTool(kResultToolBase + path);
        }
    }
}

void CWidgetRawDataSelector::OnHoverChanged(bool inside)
{
    int hovered = -1;
    if (inside) {
        // The hover notice carries no position, so the cursor is read globally and mapped to the
        // widget, then to the content.
        const QPoint point = mapFromGlobal(QCursor::pos()) + Scroll();
        for (const sRawSelectorRow& r : Layout())
            if (r.refresh.contains(point))
                hovered = r.path;
    }
    // Repaints only when the highlighted button changes, not on each mouse move within it.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void CWidgetRawDataSelector::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    CScrollableWidget::mousePressEvent(e);
}

void CWidgetRawDataSelector::mouseReleaseEvent(QMouseEvent* e)
{
    CScrollableWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const sRawSelectorHit hit = HitSelector(Layout(), e->position().toPoint() + Scroll());
    // A refresh click changes nothing in the row itself; the bar appears once SetProgress is
    // called for the path.
    if (hit.what == sRawSelectorHit::Refresh) {
        if (m_chart)
            m_chart->RequestPath(hit.path);
    } else if (hit.what == sRawSelectorHit::Box) {
        // The reference flips the stored flag in place before the chart is called, so the chart
        // receives the new state and IsShown() already agrees with it.
        bool& shown = m_rows[static_cast<size_t>(hit.path)].shown[hit.direction];
        shown = !shown;
        update();
        if (m_chart)
            m_chart->SetDirectionSelected(hit.path, hit.direction, shown);
    }
}

bool CWidgetRawDataSelector::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        update();
        return true;
    case WM_APP_METER_PATHS_CHANGED:
        OnPathsChanged();
        return true;
    default:
        return CScrollableWidget::event(e);
    }
}
