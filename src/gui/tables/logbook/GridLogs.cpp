/*
 * Shows one log at a time in a grid, from the program's own records or from a read of the meter.
 * ShowLog ends the previous read, sets up the columns and either fills the rows at once or starts
 * m_read. Completion events then arrive through event and OnModbusDone, which update the progress,
 * decode the finished data or handle a failure. m_table holds the rows behind the grid; its row
 * order must match the grid's, because the filters address grid rows by table index.
 */
#include "gui/tables/logbook/GridLogs.h"

#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/tables/logbook/LogDecoders.h"
#include "core/tables/logbook/LogFilter.h"
#include "core/tables/logbook/LogKinds.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/tables/logbook/ProgramLogs.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "gui/tables/logbook/LogRowsInGrid.h"
#include "gui/tables/logbook/LogsScreenLink.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QHeaderView>
#include <algorithm>

namespace {

constexpr int LOG_HEADER_HEIGHT = 30;
constexpr int LOG_CELL_MARGIN = 5;
constexpr int LAST_COLUMN_MIN = 50;
constexpr int LOG_HEADER_STYLE = 2;
constexpr int LOG_BODY_STYLE = 1;

// Compares addresses only and never follows the pointer, so it can be asked about a meter that has
// left the list.
bool IsSiteMeter(const CUSM* meter)
{
    const auto& meters = AppCore() ? AppCore()->GetMeters() : std::vector<CUSM*>();
    return std::find(meters.begin(), meters.end(), meter) != meters.end();
}

} // namespace

// The queue is built on the target's handle and the read on the queue, so the header must keep
// declaring these members in this order.
CGridLogs::CGridLogs(CLogsScreenLink* screen, QWidget* parent)
    : CSparkGrid(parent), m_screen(screen), m_target(this), m_queue(nullptr, m_target.handle()), m_read(m_queue)
{
    sGridDefaultCell& fixed = GetDefaultCell(true);
    fixed.back = CLR_LINE;
    fixed.font = GetStyleLogFont(LOG_HEADER_STYLE);
    fixed.height = LOG_HEADER_HEIGHT;
    fixed.margin = LOG_CELL_MARGIN;
    sGridDefaultCell& normal = GetDefaultCell(false);
    normal.font = GetStyleLogFont(LOG_BODY_STYLE);
    normal.height = LOG_ROW_HEIGHT;
    normal.margin = LOG_CELL_MARGIN;
    verticalHeader()->setDefaultSectionSize(LOG_ROW_HEIGHT);
    setSelectionMode(QAbstractItemView::NoSelection);
    SetEditable(false);
    SetLastColumnMinWidth(LAST_COLUMN_MIN);
    // After the user drags a column edge, ApplyWidths only stretches the columns to fit; the next
    // ShowLog returns to the standard widths.
    connect(this, &CGridCtrl::headerEndDrag, this, [this](int) {
        ExpandLastColumn();
        m_widthsUserManaged = true;
    });
}

CGridLogs::~CGridLogs()
{
    m_read.Stop();
}

void CGridLogs::RemoveRows()
{
    m_table.rows.clear();
    DeleteNonFixedRows();
}

void CGridLogs::ShowLog(CUSM* meter, int kind, bool keepRows)
{
    // The old read must end before the table, the kind and the queue's master change under it.
    m_read.Stop();
    m_kept.reset();
    // This test needs the previous m_kind, m_meter and rows, so it comes before they are
    // overwritten. Only an archive shown again for the same meter is kept, which means its rows
    // still fit the columns if they return.
    if (keepRows && IsArchiveKind(kind) && kind == m_kind && meter == m_meter && !m_table.rows.empty())
        m_kept = sShownArchive{m_table, m_span};
    RemoveRows();
    m_kind = kind;
    if (m_screen) {
        m_screen->SetReadProgress(-1);
        m_screen->ShowReadFailure({});
    }
    m_meter = meter;
    // The read sends its requests through this queue, so the master must be in place before Start.
    m_queue.SetMaster(meter ? meter->GetMaster() : nullptr);
    m_table.Clear();
    m_table.kind = kind;
    SetColumnCount(LogColumnCount(kind));
    SetRowCount(1);
    SetFixedRowCount(1);
    m_widthsUserManaged = false;
    SetHeaders();
    ApplyWidths();
    switch (kind) {
    case LOG_KIND_HISTORY:
        FillHistoryRows(m_table);
        ShowRows();
        break;
    case LOG_KIND_COMMLOG:
        ShowCommLog();
        break;
    default:
        // Without a meter, or for a kind not read from one, the grid stays empty below its
        // headers.
        if (!meter || !IsMeterLogKind(kind))
            break;
        m_read.Start(kind, meter->GetVersionNumber());
        // Progress is shown only if the read is really running after Start.
        if (m_screen && m_read.IsRunning())
            m_screen->SetReadProgress(m_read.Progress());
        break;
    }
}

// Refills the whole log each time, both from ShowLog and on every change message, and scrolls to
// the newest end of the table.
void CGridLogs::ShowCommLog()
{
    RemoveRows();
    FillCommLogRows(m_table);
    ShowRows();
    EnsureVisible(GetRowCount() - 1, 0);
}

void CGridLogs::SetHeaders()
{
    // Archive columns depend on the meter, while the other kinds have headers fixed by the kind
    // alone.
    if (IsArchiveKind(m_kind))
        SetArchiveColumns(m_meter, m_table);
    else
        m_table.headers = LogColumnHeaders(m_kind);
    for (int c = 0; c < GetColumnCount() && c < m_table.headers.size(); ++c) {
        SetItemText(0, c, m_table.headers[c]);
        const auto index = static_cast<std::size_t>(c);
        // A header cell carries its column's definition where there is one; the list of
        // definitions may be shorter than the headers.
        if (index < m_table.columnDefinitions.size())
            SetItemData(0, c, reinterpret_cast<std::intptr_t>(m_table.columnDefinitions[index]));
    }
}

void CGridLogs::ApplyWidths()
{
    if (m_widthsUserManaged) {
        ExpandColumnsToFit();
        return;
    }
    // The standard widths are worked out from the visible width, so they must be applied again on
    // each resize.
    const std::vector<int> widths = LogColumnWidths(m_kind, viewport()->width());
    for (int c = 0; c < static_cast<int>(widths.size()) && c < GetColumnCount(); ++c)
        SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void CGridLogs::ShowRows()
{
    ShowLogRows(*this, m_table);
}

void CGridLogs::OnModbusDone(std::uintptr_t wParam, std::intptr_t cookie)
{
    switch (m_read.OnDone(wParam, cookie)) {
    case CLogbookRead::EEvent::Ignored:
        return;
    // A restart makes the rows shown so far invalid; they are removed, and the case then goes on
    // to report the progress.
    case CLogbookRead::EEvent::Restarted:
        RemoveRows();
        [[fallthrough]];
    case CLogbookRead::EEvent::Progress:
        if (m_screen)
            m_screen->SetReadProgress(m_read.Progress());
        return;
    case CLogbookRead::EEvent::Finished:
        if (m_screen)
            m_screen->SetReadProgress(-1);
        OnReadFinished();
        return;
    case CLogbookRead::EEvent::GaveUp: {
        // The same text goes to the communication log and to the screen, whether or not old rows
        // come back.
        const QString text = Sprintf(LoadLangString(IDS_LOG_ARCHIVE_FAILED), m_read.Failures());
        CommLog(m_meter ? m_meter->GetName() : QString(), u"%s: %s", GetLogKindName(m_kind), text);
        // A failed refresh returns to the kept archive; a failed first read also clears the
        // archive dates on the screen.
        if (m_kept) {
            RestoreKeptRows(text);
            return;
        }
        if (m_screen) {
            m_screen->SetReadProgress(-1);
            m_screen->ShowArchiveDates(0, 0, false);
            m_screen->ShowReadFailure(text);
        }
        return;
    }
    }
}

void CGridLogs::RestoreKeptRows(const QString& failure)
{
    // The table is moved out and the span copied before m_kept is reset, which destroys both.
    m_table = std::move(m_kept->table);
    m_span = m_kept->span;
    m_kept.reset();
    ShowRows();
    if (m_screen) {
        m_screen->SetReadProgress(-1);
        m_screen->ShowArchiveDates(m_span.first, m_span.last, m_span.any);
        m_screen->ShowRefreshFailure(failure);
    }
}

void CGridLogs::OnReadFinished()
{
    // The new data has arrived in full, so the copy for a failed refresh is no longer needed.
    m_kept.reset();
    // Only the rows are cleared; the headers and column definitions from SetHeaders stay in the
    // table.
    m_table.rows.clear();
    switch (m_kind) {
    case LOG_KIND_EVENTS: DecodeEventLog(m_read.Image(), m_meter, m_table); break;
    case LOG_KIND_PARAMETERS: DecodeParameterLog(m_read.Image(), m_meter, m_table); break;
    case LOG_KIND_SUBSTITUTES: DecodeSubstitutes(m_read.Substitutes(), m_table); break;
    default: {
        // The span is remembered so that a later refresh can keep it together with the rows.
        m_span = FillArchive(m_read.ArchiveRecords(), m_meter, m_table);
        if (m_screen)
            m_screen->ShowArchiveDates(m_span.first, m_span.last, m_span.any);
        break;
    }
    }
    ShowRows();
}

void CGridLogs::FilterByText(const QStringList& texts, int firstColumn)
{
    // The leading colons call the free function, which the member of the same name would otherwise
    // hide.
    ApplyRowVisibility(::FilterByText(m_table, texts, firstColumn));
}

void CGridLogs::FilterByDateAndText(std::int64_t from, std::int64_t to, const QString& text1, const QString& text2)
{
    ApplyRowVisibility(::FilterByDateAndText(m_table, from, to, text1, text2));
}

void CGridLogs::ApplyRowVisibility(int changed)
{
    // Zero means that no row changed its visibility, so the grid is left alone.
    if (changed == 0)
        return;
    SetRedraw(false);
    const int first = GetFixedRowCount();
    // Hidden rows get height 0 instead of being removed, so indexes stay aligned: with one header
    // row, table row 4 is always grid row 5. Heights that are already right are not set again.
    for (std::size_t i = 0; i < m_table.rows.size(); ++i) {
        const int r = first + static_cast<int>(i);
        const int height = m_table.rows[i].hidden ? 0 : LOG_ROW_HEIGHT;
        if (GetRowHeight(r) != height)
            SetRowHeight(r, height);
    }
    SetRedraw(true);
}

void CGridLogs::EndReadOfRemovedMeter()
{
    if (!m_meter || IsSiteMeter(m_meter))
        return;
    // The meter is about to go: nothing more may be queued on its master.
    const bool reading = m_read.IsRunning();
    // Whether a read was running is noted before Stop, since it decides if the progress display
    // must be ended.
    m_read.Stop();
    m_queue.SetMaster(nullptr);
    m_meter = nullptr;
    if (reading && m_screen)
        m_screen->SetReadProgress(-1);
}

bool CGridLogs::event(QEvent* e)
{
    const unsigned message = CAppEvent::MessageOf(e);
    // Message 0 marks an event that is not an application message, so the cast below must come
    // after this test.
    if (message == 0)
        return CSparkGrid::event(e);
    const auto* app = static_cast<const CAppEvent*>(e);
    switch (message) {
    case WM_APP_MODBUS_DONE: OnModbusDone(app->wParam(), app->lParam()); break;
    case WM_APP_COMMLOG_CHANGED:
        if (m_kind == LOG_KIND_COMMLOG)
            ShowCommLog();
        break;
    case WM_APP_LANGUAGE_CHANGED:
        // The kind is -1 until the first ShowLog, and until then there are no columns to name.
        if (m_kind >= 0)
            SetHeaders();
        break;
    case WM_APP_METER_LIST_CHANGED: EndReadOfRemovedMeter(); break;
    default: return CSparkGrid::event(e);
    }
    return true;
}

void CGridLogs::resizeEvent(QResizeEvent* e)
{
    // The base class handles the new size first, so ApplyWidths works on the updated grid.
    CSparkGrid::resizeEvent(e);
    if (m_kind >= 0)
        ApplyWidths();
}
