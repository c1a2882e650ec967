/*
 * Paints a table with a heading row and one row for each meter in the application's list, and asks
 * the frame form to show the meter whose row is clicked. Meter values are not stored here: each
 * paint reads them afresh, and a timer triggers repaints so that they stay current. Column widths
 * are cached, because measuring them goes through the headings and the widest value texts of all
 * meters; UpdateColumnWidths must therefore run after a change of size, language, meter list or
 * catalogue, before the next paint uses m_widths. Layout is in content coordinates, with the
 * scroll offset applied when painting and hit testing.
 */
#include "gui/widgets/site/WidgetSiteContent.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"
#include "core/widgets/diagnosis/DiagnosisValues.h"
#include "core/widgets/status/UsmStatusStrip.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/widgets/status/PerformanceGauge.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTimerEvent>

namespace {

constexpr int SITE_HEADER_STYLE = 2;
constexpr int SITE_TEXT_STYLE = 0;
constexpr COLORREF HEADER_FILL = 0xDEDEDE;
// COLORREF keeps red in its lowest byte, so this is red 0x38, green 0x7D, blue 0xBA: a mid blue,
// on which DrawRow switches the text to white.
constexpr COLORREF HOVER_FILL = 0xBA7D38;
constexpr COLORREF ODD_FILL = 0xEBEBEB;
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr int SITE_ICON_SIZE = 32;
// Distance between the left edges of neighbouring switch icons: with 32-pixel icons it leaves a
// gap of 8.
constexpr int SWITCH_STEP = 40;
constexpr int GAUGE_TEXT_INDENT = 42;
// Sample values that set the width of the value columns, not limits on what may be shown. The
// velocity is negative so that its column has room for a minus sign.
constexpr double WIDEST_FLOW = 88888.88;
constexpr double WIDEST_VELOCITY = -88.88;
constexpr double WIDEST_SOS = 8888.88;
// Tooltip ids within a row, offset by TOOLS_PER_ROW * row. The switches take SWITCH_COUNT ids from
// 2 on, so TOOLS_PER_ROW must be greater than SWITCH_COUNT, or a row's last switch would share its
// id with the next row's state icon.
constexpr int TOOL_STATE = 1, TOOL_FIRST_SWITCH = 2;
// Indexed by column number, so the order here must match the SITE_ column constants.
constexpr std::array<unsigned, SITE_COLUMNS> HEADERS = {IDS_USM,  IDS_METER_BODY_NO, IDS_STATUS, IDS_PERFORMANCE,
                                                         IDS_FLOW, IDS_GAS_VELOCITY, IDS_SOS,    IDS_SWITCHES};

// Ties a column to the meter slot it shows and to the sample value its width is measured with.
struct sValueColumn
{
    int column, slot;
    double widest;
};
constexpr sValueColumn VALUE_COLUMNS[] = {
    {SITE_FLOW, SLOT_VOLUMENSTROM, WIDEST_FLOW}, {SITE_VELOCITY, SLOT_VWK, WIDEST_VELOCITY}, {SITE_SOS, SLOT_CM, WIDEST_SOS}};

// Each heading stands over its values: the flow's value, unit and arrow are centred in
// their cell, every other column's texts begin at its left.
bool IsCentredHeader(int column)
{
    return column == SITE_FLOW;
}

// The width each heading needs in the header's font: its text after the cell's indent, and as
// much again before the next column.
std::array<int, SITE_COLUMNS> HeadingWidths()
{
    const QFontMetrics metrics(GetStyleFont(SITE_HEADER_STYLE));
    std::array<int, SITE_COLUMNS> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = metrics.horizontalAdvance(LoadLangString(HEADERS[c])) + 2 * SITE_CELL_INDENT;
    return widths;
}

// The width each value column needs for the widest value of any meter of the site, with its
// unit, in the rows' font; a meter without its catalogue yet counts with two decimals.
std::array<int, SITE_COLUMNS> ValueWidths()
{
    const QFontMetrics metrics(GetStyleFont(SITE_TEXT_STYLE));
    // Columns without an entry in VALUE_COLUMNS stay at 0, and so do the value columns when there
    // are no meters; the heading then sets the need.
    std::array<int, SITE_COLUMNS> widths{};
    for (const auto& [column, slot, widest] : VALUE_COLUMNS) {
        for (const CUSM* meter : AppCore()->GetMeters()) {
            QString value, unit;
            // Each meter formats the sample by its own rules, so the same number may come out
            // longer for one meter than for another; the maximum below keeps the longest.
            meter->FormatValue(value, slot, widest);
            if (value.isEmpty())
                value = Sprintf(u"%.2f", widest);
            meter->GetValueUnit(unit, slot);
            const int width = SiteValueWidth(column, metrics.horizontalAdvance(Sprintf(u"%s %s", value, unit)));
            widths[static_cast<std::size_t>(column)] = std::max(widths[static_cast<std::size_t>(column)], width);
        }
    }
    return widths;
}

QString ValueAndUnit(const CUSM& meter, int slot)
{
    QString value, unit;
    meter.GetValueText(value, slot);
    meter.GetValueUnit(unit, slot);
    return Sprintf(u"%s %s", value, unit);
}

} // namespace

CWidgetSiteContent::CWidgetSiteContent(QWidget* parent) : CScrollableWidget(parent)
{
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // widget itself, as its first drawing step does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.start(REFRESH_MS, this);
}

QSize CWidgetSiteContent::GetContentSize() const
{
    // Uses the cached width needs, so UpdateColumnWidths must store new ones before it asks for
    // the scroll bars to be updated.
    return QSize(SiteContentWidth(ClientSize().width(), m_headingWidths, m_valueWidths),
                 SiteContentHeight(static_cast<int>(AppCore()->GetMeters().size())));
}

void CWidgetSiteContent::resizeEvent(QResizeEvent* e)
{
    CScrollableWidget::resizeEvent(e);
    // A width of 0 leaves no room to share out, so the earlier column widths are kept.
    if (width() != 0)
        UpdateColumnWidths();
}

void CWidgetSiteContent::UpdateColumnWidths()
{
    const std::array<int, SITE_COLUMNS> headings = HeadingWidths(), values = ValueWidths();
    // The scroll bars depend on these needs, so they are updated only when a need has changed, and
    // after the members are stored because GetContentSize reads them.
    if (headings != m_headingWidths || values != m_valueWidths) {
        m_headingWidths = headings;
        m_valueWidths = values;
        UpdateScrollBars();
    }
    // Runs even when the needs are unchanged, since a resize alters the width to share out. It
    // comes after the scroll bar update, which may itself change the client width.
    m_widths = SiteColumnWidths(ClientSize().width(), m_headingWidths, m_valueWidths);
}

int CWidgetSiteContent::RowAtWidget(int y) const
{
    // Turns a widget position into a content position before looking up the row; callers take a
    // negative result as no meter row.
    return SiteRowAt(y + GetScrollPos(Qt::Vertical), static_cast<int>(AppCore()->GetMeters().size()));
}

void CWidgetSiteContent::OnHoverChanged(bool inside)
{
    // Leaving the widget counts as row -1, which removes the highlight.
    const int row = inside ? RowAtWidget(mapFromGlobal(QCursor::pos()).y()) : -1;
    if (row != m_hovered) {
        m_hovered = row;
        update();
    }
}

void CWidgetSiteContent::mouseReleaseEvent(QMouseEvent* e)
{
    const int row = RowAtWidget(e->position().toPoint().y());
    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    // The row test guards the index into the meter list, as a click on the heading or below the
    // last meter has no meter to show.
    if (e->button() == Qt::LeftButton && row >= 0) {
        // The message is posted, not sent, so the form acts on it after this handler and the base
        // class have finished with the mouse event. It carries the meter's pointer as its first
        // parameter, and the event queue takes ownership of the event object.
        if (QWidget* form = GetFrameForm(this))
            QCoreApplication::postEvent(
                form, new CAppEvent(WM_APP_SHOW_METER, reinterpret_cast<std::uintptr_t>(meters[static_cast<std::size_t>(row)]), 0));
    }
    CScrollableWidget::mouseReleaseEvent(e);
}

bool CWidgetSiteContent::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_LANGUAGE_CHANGED:
        UpdateColumnWidths();
        update();
        return true;
    case WM_APP_METER_LIST_CHANGED:
        // The content height follows the number of meters. UpdateColumnWidths updates the bars
        // only when a width need changes, so a list with equal widths but more rows needs this
        // separate call.
        UpdateScrollBars();
        UpdateColumnWidths();
        update();
        return true;
    case WM_APP_METER_VERSION_CHANGED:
        // The meter's catalogue gives its values' forms and units.
        UpdateColumnWidths();
        update();
        return true;
    case WM_APP_REPLAY_CHANGED:
    case WM_APP_REPLAY_MOVED:
        // A replay changes which values are shown and the name's background, but not the formats,
        // so a repaint is enough and the widths stay.
        update();
        return true;
    default:
        return false;
    }
}

void CWidgetSiteContent::timerEvent(QTimerEvent* e)
{
    // Other timers of this object, such as any the base class runs, are passed on.
    if (e->timerId() == m_timer.timerId())
        update();
    else
        CScrollableWidget::timerEvent(e);
}

void CWidgetSiteContent::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), WHITE);
    const QSize content = GetContentSize();
    QPainter& p = dc.Painter();
    p.save();
    // From here on coordinates are content coordinates, so the heading row scrolls away with the
    // meter rows instead of staying at the top.
    p.translate(-GetScrollPos(Qt::Horizontal), -GetScrollPos(Qt::Vertical));

    // Filled over the content width, not the widget's, so the band still reaches the right edge
    // after scrolling sideways.
    dc.FillSolidRect(QRect(0, 0, content.width(), SITE_ROW_HEIGHT), HEADER_FILL);
    dc.SelectStyle(SITE_HEADER_STYLE);
    int x = 0;
    for (int c = 0; c < SITE_COLUMNS; ++c) {
        const int w = m_widths[static_cast<std::size_t>(c)];
        const QRect cell = IsCentredHeader(c) ? QRect(x, 0, w, SITE_ROW_HEIGHT)
                                              : QRect(x + SITE_CELL_INDENT, 0, w - SITE_CELL_INDENT, SITE_ROW_HEIGHT);
        // A heading wider than its column ends in an ellipsis rather than being cut off.
        DrawText(dc, cell, (IsCentredHeader(c) ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 LoadLangString(HEADERS[static_cast<std::size_t>(c)]));
        x += w;
    }

    const std::vector<CUSM*>& meters = AppCore()->GetMeters();
    // Row 0 starts one row height down, below the heading; SiteRowAt has to use the same
    // arrangement for clicks to match.
    for (int row = 0; row < static_cast<int>(meters.size()); ++row)
        DrawRow(dc, row, *meters[static_cast<std::size_t>(row)], SITE_ROW_HEIGHT * (row + 1), content.width(),
                row == m_hovered);
    p.restore();
}

// Draws one meter's row from top, given in content coordinates. Name, serial number and state icon
// are drawn in any case; the values and switches need the status word, and the method returns
// early without it.
void CWidgetSiteContent::DrawRow(CScreenDC& dc, int row, const CUSM& meter, int top, int width, bool hovered)
{
    const QRect band(0, top, width, SITE_ROW_HEIGHT);
    COLORREF text = CLR_DIAG_TEXT;
    if (hovered) {
        dc.FillSolidRect(band, HOVER_FILL);
        text = WHITE;
    } else if (row % 2 == 0) {
        dc.FillSolidRect(band, WHITE);
        // A white row gets a one-pixel line in the darker shade at its left edge, so the table's
        // edge runs on between the shaded rows.
        dc.FillSolidRect(QRect(0, top, 1, SITE_ROW_HEIGHT), ODD_FILL);
    } else {
        dc.FillSolidRect(band, ODD_FILL);
    }
    dc.SelectStyle(SITE_TEXT_STYLE);
    std::array<QRect, SITE_COLUMNS> cells;
    int x = 0;
    for (int c = 0; c < SITE_COLUMNS; ++c) {
        // Each cell begins where the one before ends: widths of 100 and 80 put the first three
        // cells at 0, 100 and 180. This is the same running sum as for the headings, which keeps
        // them aligned.
        cells[static_cast<std::size_t>(c)] = QRect(x, top, m_widths[static_cast<std::size_t>(c)], SITE_ROW_HEIGHT);
        x += m_widths[static_cast<std::size_t>(c)];
    }
    // A text wider than its cell (a long meter name) ends in an ellipsis inside it.
    const auto textIn = [&](int column, const QString& s, COLORREF colour) {
        const QRect cell = cells[static_cast<std::size_t>(column)];
        dc.SetTextColor(colour);
        DrawText(dc, cell.adjusted(SITE_CELL_INDENT, 0, 0, 0),
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, s);
    };
    // Centres a 32-pixel icon in the row; a row 40 high would leave 4 above and below.
    const int iconTop = top + (SITE_ROW_HEIGHT - SITE_ICON_SIZE) / 2;

    // The log player replays this meter: its values here are the log's.
    if (FindLogPlayerForUsm(&meter))
        dc.FillSolidRect(cells[SITE_NAME], CLR_REPLAY);
    // Drawn after the replay colour, which covers the row's own fill, the hover colour included,
    // in this one cell.
    textIn(SITE_NAME, meter.GetName(), text);
    const int serialState = meter.GetSerialState();
    // A mismatching number is still known and is shown in the alarm colour; other states show a
    // placeholder. Both forms are at least five characters wide: 123 is padded with two spaces.
    const bool serialKnown = serialState == SERIAL_CONFIRMED || serialState == SERIAL_MISMATCH;
    textIn(SITE_SERIAL, serialKnown ? Sprintf(u"%5u", meter.GetSerialNumber()) : QStringLiteral("  ???"),
           serialState == SERIAL_MISMATCH ? CLR_LIMIT_ALARM : text);

    std::int16_t word = 0;
    const bool present = meter.GetValueShort(SLOT_USE09STATUS, &word);
    // The slot delivers a signed word, but the status is a set of bits: the cast turns -32768 into
    // 0x8000, so the top bit is not spread when the value is widened.
    const auto status = static_cast<std::uint16_t>(word);
    const sStatusIcon state = OverallStateIcon(present, status);
    const int stateX = cells[SITE_STATE].left() + SITE_CELL_INDENT;
    dc.DrawPng(stateX, iconTop, state.png);
    const QPoint scroll(GetScrollPos(Qt::Horizontal), GetScrollPos(Qt::Vertical));
    // Unlike the painter, the tooltips here expect widget coordinates, so the scroll offset is
    // taken off. The rectangles are set again in each paint and so follow the scrolling.
    ToolTips().SetToolRect(TOOLS_PER_ROW * row + TOOL_STATE, LoadLangString(state.textId),
                           QRect(stateX, iconTop, SITE_ICON_SIZE, SITE_ICON_SIZE).translated(-scroll));
    // Without a status word there are no switch states, so the tools from an earlier paint are
    // removed; otherwise their tooltips would still show over empty cells.
    if (!present) {
        for (int i = 0; i < SWITCH_COUNT; ++i)
            ToolTips().RemoveTool(TOOLS_PER_ROW * row + TOOL_FIRST_SWITCH + i);
        return;
    }

    const double performance = meter.GetValue(SLOT_PERFORMANCE);
    // A value that is not to be shown leaves the cell empty, without gauge or text. Otherwise the
    // text is rounded to whole percent: 97.6 reads 98%.
    if (IsShownValue(performance)) {
        const QRect cell = cells[SITE_PERFORMANCE];
        DrawPerformanceGauge(dc, cell.left() + SITE_CELL_INDENT, iconTop, performance, meter.GetLimits(), false);
        dc.SetTextColor(text);
        DrawText(dc, QRect(cell.left() + GAUGE_TEXT_INDENT, top, cell.width() - GAUGE_TEXT_INDENT, SITE_ROW_HEIGHT),
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE, Sprintf(u"%.0f%%", performance));
    }

    // The flow texts of all rows end at one x: the widest form with its arrow stands centred.
    QString unit, widest;
    meter.GetValueUnit(unit, SLOT_VOLUMENSTROM);
    // A meter without a definition for this slot leaves the sample text empty, so only the unit
    // and its leading space are measured.
    if (const Cusewert* definition = meter.GetValueDefinition(SLOT_VOLUMENSTROM))
        definition->FormatDouble(widest, &meter, WIDEST_FLOW, false);
    const QFontMetrics metrics(dc.Painter().font());
    const QRect flowCell = cells[SITE_FLOW];
    const int flowRight = SiteFlowTextRight(flowCell, metrics.horizontalAdvance(Sprintf(u"%s %s", widest, unit)));
    const QString flow = ValueAndUnit(meter, SLOT_VOLUMENSTROM);
    dc.SetTextColor(text);
    // Right-aligned to the common edge, so a short and a long flow value end at the same place,
    // and the arrow placed just past that edge does not move as digits come and go.
    DrawText(dc, QRect(flowCell.left(), top, flowRight - flowCell.left(), SITE_ROW_HEIGHT),
             DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, flow);
    dc.DrawPng(flowRight + SITE_ARROW_GAP, top + (SITE_ROW_HEIGHT - SITE_ARROW_SIZE) / 2,
               FlowArrowIcon(flow, IsShownValue(meter.GetValue(SLOT_VOLUMENSTROM))));
    textIn(SITE_VELOCITY, ValueAndUnit(meter, SLOT_VWK), text);
    textIn(SITE_SOS, ValueAndUnit(meter, SLOT_CM), text);

    const auto switches = SwitchIcons(status);
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        // The icons start at the cell's indent and follow at steps of 40: offsets 0, 40, 80 and so
        // on.
        const int sx = cells[SITE_SWITCHES].left() + SITE_CELL_INDENT + i * SWITCH_STEP;
        const sStatusIcon& icon = switches[static_cast<std::size_t>(i)];
        dc.DrawPng(sx, iconTop, icon.png);
        ToolTips().SetToolRect(TOOLS_PER_ROW * row + TOOL_FIRST_SWITCH + i, LoadLangString(icon.textId),
                               QRect(sx, iconTop, SITE_ICON_SIZE, SITE_ICON_SIZE).translated(-scroll));
    }
}
