/*
 * Shows a value list as rows of one meter and one value definition each and keeps them current by
 * timer. SetValueList rebuilds the rows through AppendRow, which stores both pointers in the row's
 * cell data and registers the value with the meter's master. Tick reads through these
 * registrations and writes the cells that changed; while a recording is open, it also assembles
 * the recorded lines. A new list or a changed unit ends the recording, because its columns and
 * units belong to the rows it began with.
 */
#include "gui/tables/grid/GridValues.h"

#include "core/app/AppCore.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/MbRegisterSet.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ValueList.h"
#include "core/util/LangStrings.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimerEvent>

namespace {

constexpr int HEADER_ROW = 0;
constexpr unsigned CELL_FORMAT = DT_SINGLELINE | DT_VCENTER;
constexpr unsigned RIGHT_FORMAT = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
constexpr int HEADER_STYLE = 2;
constexpr int BODY_STYLE = 3;

// Indexed by column, so the order must be that of the VGC_ constants.
constexpr unsigned HEADER_TEXTS[VGC_COUNT] = {IDS_USM,          IDS_COLUMN_COORDINATE, IDS_COLUMN_NAME,
                                              IDS_COLUMN_VALUE, IDS_COLUMN_UNIT,       IDS_COLUMN_MODBUS_ADDRESS};

void SetLook(sGridDefaultCell& cell, COLORREF back, int style)
{
    cell.back = back;
    cell.fore = CLR_TEXT;
    cell.font = GetStyleLogFont(style);
    cell.height = CGridValues::kRowHeight;
    cell.format = CELL_FORMAT;
    cell.margin = CGridValues::kCellMargin;
}

} // namespace

CGridValues::CGridValues(QWidget* parent) : CToolGridCtrl(parent)
{
    PreSubclassWindow();
    connect(this, &CGridCtrl::beginEdit, this, &CGridValues::OnBeginEdit);
    connect(this, &CGridCtrl::endEdit, this, &CGridValues::OnEndEdit);
    connect(this, &CGridCtrl::headerEndDrag, this, &CGridValues::OnHeaderEndDrag);
}

CGridValues::~CGridValues()
{
    m_registrations.UnregisterAll();
}

void CGridValues::PreSubclassWindow()
{
    setFrameShape(QFrame::NoFrame);
    SetGridBkColour(CLR_WHITE);
    SetGridLineColour(CLR_LINE);
    SetLook(GetDefaultCell(true), CLR_PANEL_FRAME, HEADER_STYLE);
    SetLook(GetDefaultCell(false), CLR_BODY, BODY_STYLE);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    SetColumnCount(VGC_COUNT);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    for (int c = 0; c < VGC_COUNT; ++c)
        SetItemState(HEADER_ROW, c, GVIS_READONLY);
    SetHeaderTexts();
    m_timerId = startTimer(kRefreshMs);
}

void CGridValues::SetHeaderTexts()
{
    for (int c = 0; c < VGC_COUNT; ++c)
        SetItemText(HEADER_ROW, c, LoadLangString(HEADER_TEXTS[c]));
}

// Reads back the pointer AppendRow stored; GetRowDefinition does the same with the coordinate
// cell. The row does not own the meter and must be gone before the meter is.
CUSM* CGridValues::GetRowUsm(int row) const
{
    return row > HEADER_ROW ? reinterpret_cast<CUSM*>(GetItemData(row, VGC_USM)) : nullptr;
}

const Cusewert* CGridValues::GetRowDefinition(int row) const
{
    return row > HEADER_ROW ? reinterpret_cast<const Cusewert*>(GetItemData(row, VGC_COORDINATE)) : nullptr;
}

void CGridValues::SetValueList(CUSM* meter, const sValueList* list)
{
    // A list of the selected meter shown again for another meter keeps its top value.
    const int topBody = rowAt(0);
    QString topMacro;
    if (list && list->scope == SCOPE_SELECTED && m_lastScope == SCOPE_SELECTED && m_rowsAdded > 0 && topBody >= 0) {
        // rowAt counts body rows, while grid rows include the header: body row 4 is grid row 5.
        if (const Cusewert* def = GetRowDefinition(topBody + GetFixedRowCount()))
            topMacro = def->macro;
    }

    // Set just while EndEditing runs, so that code reached from it can tell this end of an edit
    // from the user's own.
    m_refilling = true;
    EndEditing();
    m_refilling = false;
    // Has to precede the deletion: the recorded units are matched to the rows by their position.
    EndRecordingForChange();
    // Done before AppendRow registers the new values; otherwise those no longer shown would stay
    // registered.
    m_registrations.UnregisterAll();
    DeleteNonFixedRows();
    m_caption.clear();
    if (!list) {
        // Zero also keeps the next call from looking for a top value in an empty grid.
        m_rowsAdded = 0;
        Refresh();
        return;
    }
    // A meter "M1" and a title "Flow" give "M1: Flow"; a list over several meters carries the
    // title alone.
    if (meter && !list->HasSeveralUsms())
        m_caption = meter->GetName() + QStringLiteral(": ");
    m_caption += list->GetTitle();

    SetRedraw(false);
    m_rowsAdded = 0;
    int restore = -1;
    for (const CListEntry& entry : list->entries) {
        if (entry.which == SELECTED_USM) {
            // Noted before AppendRow, when m_rowsAdded is still the body index the next row will
            // get. If AppendRow skips the value, the index means the row added after it, if there
            // is one.
            if (meter && !topMacro.isEmpty() && entry.definition->macro == topMacro)
                restore = m_rowsAdded;
            AppendRow(meter, entry.definition);
        } else if (entry.which == ALL_USM) {
            for (CUSM* each : AppCore()->GetMeters())
                AppendRow(each, entry.definition);
        } else {
            AppendRow(entry.meter, entry.definition);
        }
    }
    SetRedraw(true);
    // The remembered value goes to the top again; a first row needs no scrolling.
    if (restore > 0) {
        // The added 1 is the header: body index 4 is grid row 5.
        const QModelIndex top = Model()->BodyIndex(restore + 1, 0);
        if (top.isValid())
            scrollTo(top, QAbstractItemView::PositionAtTop);
    }
    m_lastScope = list->scope;
    // AppendRow has set the edit state roughly; this sets the final one, with menu choices and
    // colours, and refreshes the grid.
    UpdateWriteAccess();
}

void CGridValues::AppendRow(CUSM* meter, const Cusewert* def)
{
    // The null check comes first because the others use the meter. A skipped entry is not counted,
    // so m_rowsAdded counts rows and not list entries.
    if (!meter || !Cusewert::ExistsFor(def, meter) || !Cusewert::IsVisible(def, meter))
        return;
    const int row = InsertRow(meter->GetName());
    SetItemText(row, VGC_COORDINATE, def->VariantOrSelf(meter)->GetCoordinate());
    SetItemText(row, VGC_NAME, def->GetDisplayText(meter));
    // A unit that depends on a selector stays empty here; Tick reads it through the meter's
    // registrations.
    if (!def->GetUnitSelector(meter))
        SetItemText(row, VGC_UNIT, def->GetUnit(meter, nullptr));
    SetItemText(row, VGC_ADDRESS, Sprintf(u"%d", def->GetRegister(meter)));
    SetItemFormat(row, VGC_ADDRESS, RIGHT_FORMAT);
    for (int c : {VGC_ADDRESS, VGC_USM, VGC_COORDINATE, VGC_NAME, VGC_UNIT})
        SetItemState(row, c, GVIS_READONLY);
    // Preliminary: ApplyWriteAccess later locks parameters that cannot be written.
    SetItemState(row, VGC_VALUE, Cusewert::IsParameter(def, meter) ? 0 : GVIS_READONLY);
    SetItemFormat(row, VGC_VALUE, RIGHT_FORMAT);
    SetItemData(row, VGC_COORDINATE, reinterpret_cast<std::intptr_t>(def));
    SetItemData(row, VGC_USM, reinterpret_cast<std::intptr_t>(meter));
    // Tick builds a set from the same registrations and master to read what is registered here.
    CMbRegisterSet set(m_registrations, meter->GetMaster());
    def->Register(meter, &set);
    ++m_rowsAdded;
}

void CGridValues::UpdateWriteAccess()
{
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
        ApplyWriteAccess(row);
    Refresh();
}

void CGridValues::ApplyWriteAccess(int row)
{
    CUSM* meter = GetRowUsm(row);
    const Cusewert* def = GetRowDefinition(row);
    // Values that are no parameters stay read-only, as AppendRow left them.
    if (!meter || !Cusewert::IsParameter(def, meter))
        return;
    const bool writable = Cusewert::IsWritable(def, meter);
    SetItemState(row, VGC_VALUE, writable ? 0 : GVIS_READONLY);
    const bool menu = def->GetType(meter) == TYPE_MENUE;
    // An empty list is passed for a value that is no menu or cannot be written, so that a row
    // whose access changed does not keep its old choices.
    SetCellCombo(row, VGC_VALUE, writable && menu ? def->GetEnumTexts(meter) : QStringList());
    SetItemBkColour(row, VGC_VALUE, writable ? CLR_WHITE : CLR_NOT_WRITABLE);
}

void CGridValues::ShowUsmColumn(bool show)
{
    // Takes effect when ApplyWidths next computes the widths, which it does as long as the user
    // has not set them.
    m_usmColumnShown = show;
}

bool CGridValues::IsCellEdited(int row, int column) const
{
    if (!IsEditing())
        return false;
    // While an edit is open, the current cell is taken as the edited one; its view index is turned
    // into grid coordinates for the comparison.
    const QModelIndex current = currentIndex();
    return current.isValid() && Model()->GridRow(current) == row && Model()->GridColumn(current) == column;
}

void CGridValues::Tick()
{
    ++m_ticks;
    // Decided once before the loop, so that one tick's line starts with the time and then takes
    // its values row by row.
    const bool lineDue = m_record.IsOpen() && CCsvRecordFile::IsLineDue(m_ticks, m_raster);
    QString line;
    if (lineDue)
        line = FormatTime(Clock::NowSecs(), true, false);
    QString text;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        CUSM* meter = GetRowUsm(row);
        if (!meter)
            continue;
        const Cusewert* def = GetRowDefinition(row);
        const CMbRegisterSet set(m_registrations, meter->GetMaster());
        Cusewert::ReadText(def, text, meter, &set);
        // A cell being edited is left alone, or each tick would overwrite the user's input; an
        // unchanged text is not written again.
        if (!IsCellEdited(row, VGC_VALUE) && GetItemText(row, VGC_VALUE) != text)
            SetItemText(row, VGC_VALUE, text);
        if (lineDue)
            AppendLineValue(line, row);
        // Rows without a selector keep the unit AppendRow wrote. For the others the recorded unit
        // is looked up by row: grid row 1, the first value, has index 1 - 1 + 1 = 1, so index 0
        // belongs to no row.
        if (def->GetUnitSelector(meter)) {
            const QString unit = def->GetUnit(meter, &set);
            if (GetItemText(row, VGC_UNIT) != unit)
                SetItemText(row, VGC_UNIT, unit);
            // A unit not read now (a meter gone) is no change; another one is.
            if (m_record.IsOpen() && unit != QStringLiteral("???")
                && unit != m_recordedUnits.value(row - GetFixedRowCount() + 1))
                EndRecordingForChange();
        }
    }
    // Tested again because a changed unit may have ended the recording within the loop; the line
    // begun is then dropped.
    if (lineDue && m_record.IsOpen())
        EndLine(line);
}

void CGridValues::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_timerId)
        Tick();
    else
        CToolGridCtrl::timerEvent(e);
}

bool CGridValues::viewportEvent(QEvent* e)
{
    // The view's client area changes with the window and with its scroll bars.
    if (e->type() == QEvent::Resize)
        ApplyWidths();
    return CToolGridCtrl::viewportEvent(e);
}

void CGridValues::ApplyWidths()
{
    // Setting widths may show or hide a scroll bar, which resizes the view again.
    if (m_sizing)
        return;
    m_sizing = true;
    if (m_widthsUserManaged) {
        ExpandColumnsToFit();
    } else {
        // Without an AppCore the address column counts as switched off.
        const auto widths = ComputeValuesGridWidths(viewport()->width(), m_usmColumnShown,
                                                    AppCore() && AppCore()->Settings().modbusColumn);
        for (int c = 0; c < VGC_COUNT; ++c)
            SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    }
    m_sizing = false;
}

void CGridValues::OnHeaderEndDrag()
{
    ExpandLastColumn();
    // From now on ApplyWidths fits the user's widths to the view instead of computing them.
    m_widthsUserManaged = true;
}

void CGridValues::OnOptionsChanged()
{
    const bool wanted = AppCore() && AppCore()->Settings().modbusColumn;
    // A width above 0 stands for a shown address column, so changes of other options end here and
    // leave the widths alone.
    if ((GetColumnWidth(VGC_ADDRESS) > 0) == wanted)
        return;
    // The name column makes room for the addresses, so that stretching the last column
    // does not squeeze them.
    if (wanted) {
        const int name = GetColumnWidth(VGC_NAME);
        // If the addresses took 80 and the minimum were 40, a name column of 200 would shrink to
        // 120 and one of 100 to 40, not 20.
        SetColumnWidth(VGC_NAME, qMax(sValuesGridWidths::kMinimum, name - sValuesGridWidths::kAddress));
    }
    SetColumnWidth(VGC_ADDRESS, wanted ? sValuesGridWidths::kAddress : 0);
    ExpandLastColumn();
    // Otherwise the next resize would replace these widths with computed ones.
    m_widthsUserManaged = true;
    Refresh();
}

void CGridValues::OnLanguageChanged()
{
    SetHeaderTexts();
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        CUSM* meter = GetRowUsm(row);
        const Cusewert* def = GetRowDefinition(row);
        if (!meter || !def)
            continue;
        SetItemText(row, VGC_NAME, def->GetDisplayText(meter));
        // Run again for the menu choices, whose texts it fetches anew.
        if (Cusewert::IsParameter(def, meter))
            ApplyWriteAccess(row);
    }
    Refresh();
}

bool CGridValues::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        OnLanguageChanged();
        return true;
    case WM_APP_OPTIONS_CHANGED:
        OnOptionsChanged();
        return true;
    case WM_APP_QUERY_CLOSE:
        // The message carries a pointer to the sender's bool, so it has to be used during this
        // call and not kept. The meter query below works the same way, with the meter in wParam.
        OnQueryClose(reinterpret_cast<bool*>(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    case WM_APP_QUERY_REMOVE_METER: {
        const auto* message = static_cast<CAppEvent*>(e);
        OnQueryRemoveMeter(reinterpret_cast<const CUSM*>(message->wParam()), reinterpret_cast<bool*>(message->lParam()));
        return true;
    }
    default:
        return CToolGridCtrl::event(e);
    }
}
