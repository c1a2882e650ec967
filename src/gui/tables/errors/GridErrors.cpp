/*
 * Lists the active errors by writing the table anew each time. Refresh chooses the meters, reads
 * the errors of each, puts them over the old rows with PutRow and cuts off the surplus; it runs in
 * the constructor and on WM_APP_METERS_SAMPLED. The column widths are computed from the viewport
 * until the user drags a header divider, after which they are merely fitted to it.
 */
#include "gui/tables/errors/GridErrors.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/ErrorTables.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/TablesTextIds.h"
#include "gui/tables/errors/GridErrorSource.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QHeaderView>

namespace {

constexpr int CELL_MARGIN = 5;
constexpr int HEADER_STYLE = 2, BODY_STYLE = 1;
constexpr int HEADER_HEIGHT = 30, BODY_HEIGHT = 28;
constexpr int LAST_COLUMN_MIN_WIDTH = 50;
constexpr COLORREF NO_ERRORS_TEXT = 0x000000;
constexpr int COLUMN_NAME = 0, COLUMN_MESSAGE = 1;

} // namespace

CGridErrors::CGridErrors(QWidget* parent) : CSparkGrid(parent)
{
    for (const bool fixed : {true, false}) {
        sGridDefaultCell& cell = GetDefaultCell(fixed);
        cell.margin = CELL_MARGIN;
        cell.font = GetStyleLogFont(fixed ? HEADER_STYLE : BODY_STYLE);
        cell.height = fixed ? HEADER_HEIGHT : BODY_HEIGHT;
    }
    verticalHeader()->setDefaultSectionSize(BODY_HEIGHT);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    SetColumnCount(2);
    SetFixedRowCount(1);
    SetFixedColumnCount(0);
    SetLastColumnMinWidth(LAST_COLUMN_MIN_WIDTH);
    SetHeaders();
    // Filled at once: the errors screen is built when first shown and shows the errors of now.
    Refresh();
    connect(this, &CGridCtrl::headerEndDrag, this, [this](int) {
        ExpandLastColumn();
        m_widthsUserManaged = true;
    });
}

void CGridErrors::SetHeaders()
{
    SetItemText(0, COLUMN_NAME, LoadLangString(IDS_USM));
    SetItemText(0, COLUMN_MESSAGE, LoadLangString(IDS_ERRORS_MESSAGE));
}

void CGridErrors::ApplyWidths()
{
    // Setting widths may show or hide a scroll bar, which resizes the view and calls this again;
    // the flag ends the nested call.
    if (m_inWidths)
        return;
    m_inWidths = true;
    const int width = viewport()->width();
    if (m_widthsUserManaged) {
        ExpandColumnsToFit();
    } else if (width != 0) {
        // A viewport 600 wide gives the name 150 and the message 450; at width 0 the columns stay
        // as they are.
        SetColumnWidth(COLUMN_NAME, NAME_WIDTH);
        SetColumnWidth(COLUMN_MESSAGE, width - NAME_WIDTH);
    }
    m_inWidths = false;
}

// A reused row still has the colours and icon of its former error, so each call sets them all.
void CGridErrors::PutRow(int row, const QString& name, COLORREF tint, const QString& text, COLORREF fore, int icon)
{
    if (row >= GetRowCount())
        SetRowCount(row + 1);
    SetItemText(row, COLUMN_NAME, name);
    SetItemBkColour(row, COLUMN_NAME, tint);
    SetItemText(row, COLUMN_MESSAGE, text);
    SetItemFgColour(row, COLUMN_MESSAGE, fore);
    SetItemImage(row, COLUMN_MESSAGE, icon);
}

void CGridErrors::Refresh()
{
    SetRedraw(false);
    CUSM* selected = GetFrameUsm(this, true);
    std::vector<CUSM*> meters;
    // Without a selected meter the site's meters are listed; without an AppCore the list stays
    // empty and the "no errors" row appears.
    if (selected)
        meters.push_back(selected);
    else if (const CAppCore* app = AppCore())
        meters = app->GetMeters();

    int row = GetFixedRowCount();
    for (CUSM* meter : meters) {
        const std::vector<sGridError> errors = GetGridErrors(*meter);
        if (errors.empty())
            continue;
        const COLORREF tint = IsGridMeterReplayed(*meter) ? CLR_REPLAY : CLR_WHITE;
        for (const sGridError& error : errors) {
            QString text;
            GetErrorText(text, error.code);
            const bool link = error.code == ERROR_LINK_FAILED;
            // The link failure is tested first, so it keeps its own icon whatever its warning flag
            // says.
            const int icon = link ? IDP_LINK_FAILED : error.warning ? IDP_STATE_WARNING : IDP_STATE_ALARM;
            PutRow(row++, meter->GetName(), tint, text, link ? LINK_FAILED_TEXT : CLR_TEXT, icon);
        }
    }
    // The row has not advanced, so no meter had an error; one row says so, under the selected
    // meter's name or the text for all.
    if (row == GetFixedRowCount()) {
        const QString name = selected ? selected->GetName() : LoadLangString(IDS_SCOPE_ALL);
        PutRow(row++, name, CLR_WHITE, LoadLangString(IDS_NO_ERRORS), NO_ERRORS_TEXT, -1);
    }
    // Removes what a longer list left behind: with three errors after five, row is 4 including the
    // header, and the last two rows go.
    SetRowCount(row);
    SetRedraw(true);
}

bool CGridErrors::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_LANGUAGE_CHANGED:
        // The error texts follow with the next samples, when Refresh loads them again.
        SetHeaders();
        viewport()->update();
        return true;
    // Nothing to do at once, as the tint is determined anew with the next samples.
    case WM_APP_REPLAY_CHANGED:
        return true;
    case WM_APP_METERS_SAMPLED:
        Refresh();
        return true;
    default:
        return CSparkGrid::event(e);
    }
}

void CGridErrors::resizeEvent(QResizeEvent* e)
{
    CSparkGrid::resizeEvent(e);
    ApplyWidths();
}
