#include "gui/tables/plots/ListPlots.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/tables/plots/PlotListStore.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/PlotsTextIds.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int TITLE_STYLE = 1;
constexpr int PANE_MARGIN = 10;
// The conversion's problem report, in dialog units.
constexpr int REPORT_WIDTH = 400, REPORT_HEIGHT = 100;

struct sPaneWidths
{
    int icons = 0;
    int widestName = 0;
};

sPaneWidths& PaneWidths()
{
    static sPaneWidths widths;
    return widths;
}

int IconCount(const sPlotList& plot)
{
    return (IsPredefinedList(&plot) ? 1 : 0) + (plot.HasSeveralUsms() ? 1 : 0);
}

// The window's meter: the frame's, once frames tell it; until then the site's first.
CUSM* PaneUsm()
{
    if (!AppCore() || AppCore()->GetMeters().empty())
        return nullptr;
    return AppCore()->GetMeters().front();
}

} // namespace

void ComputePlotListWidths()
{
    sPaneWidths widths;
    for (const auto& plot : GetPlotLists()) {
        widths.icons = std::max(widths.icons, IconCount(*plot));
        widths.widestName = std::max(widths.widestName, MeasureText(plot->GetTitle(), TITLE_STYLE).width());
    }
    PaneWidths() = widths;
}

int GetPlotListPaneWidth()
{
    const sPaneWidths& widths = PaneWidths();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + widths.icons * CListPlots::kIconWidth +
           widths.widestName + PANE_MARGIN;
}

CListPlots::CListPlots(QWidget* parent) : CSparkHoverList(parent)
{
    SetPlotListsSavedHook(ComputePlotListWidths);
    const QString problems = AcquirePlotLists();
    ComputePlotListWidths();
    if (!problems.isEmpty()) {
        CReportWnd report;
        if (report.Open(this, true, REPORT_WIDTH, REPORT_HEIGHT)) {
            report.Write(problems);
            report.DoModal();
        }
    }
}

CListPlots::~CListPlots()
{
    ReleasePlotLists();
}

bool CListPlots::IsHeaderItem(int index) const
{
    return GetItemData(index) == nullptr;
}

sPlotList* CListPlots::GetSelectedList()
{
    m_current = static_cast<sPlotList*>(GetItemData(GetCurSel()));
    return m_current;
}

int CListPlots::FindRow(const sPlotList* plot) const
{
    for (int i = 0; plot && i < GetItemCount(); ++i) {
        if (GetItemData(i) == plot)
            return i;
    }
    return -1;
}

void CListPlots::SelectRowOf(const sPlotList* plot)
{
    const int row = FindRow(plot);
    SetCurSel(row, false);
    if (row >= 0)
        EnsureVisible(row);
}

void CListPlots::Rebuild(bool keep)
{
    // Only definitions of the store can be current (a pane outside a frame hears no broadcast).
    const auto& plots = GetPlotLists();
    if (std::none_of(plots.begin(), plots.end(), [this](const auto& plot) { return plot.get() == m_current; }))
        m_current = nullptr;
    const QString name = m_current ? m_current->name : QString();
    DeleteAllItems();
    SetCurSel(-1, false);
    CUSM* meter = PaneUsm();
    std::vector<sPlotList*> siteSpecific;
    bool universalHeader = false;
    for (const auto& item : plots) {
        sPlotList* plot = item.get();
        if (!plot->IsShownForUsm(meter, m_filter))
            continue;
        if (plot->scope == PLOT_SCOPE_CHOSEN) {
            siteSpecific.push_back(plot);
            continue;
        }
        if (!universalHeader) {
            InsertItem(GetItemCount(), LoadLangString(IDS_LISTS_UNIVERSAL));
            universalHeader = true;
        }
        SetItemData(InsertItem(GetItemCount(), plot->GetTitle()), plot);
    }
    if (!siteSpecific.empty()) {
        InsertItem(GetItemCount(), QString());
        InsertItem(GetItemCount(), LoadLangString(IDS_LISTS_SITE_SPECIFIC));
        for (sPlotList* plot : siteSpecific)
            SetItemData(InsertItem(GetItemCount(), plot->GetTitle()), plot);
    }
    SetContentWidth(GetMaxItemWidth() + PaneWidths().icons * kIconWidth);
    UpdateScrollBars();

    if (m_current) {
        const auto same = std::find_if(plots.begin(), plots.end(), [&](const auto& p) { return p->name == name; });
        m_current = same != plots.end() ? same->get() : nullptr;
    }
    if (m_current) {
        SelectRowOf(m_current);
        return;
    }
    if (keep)
        return;
    int row = FindRow(FindRememberedPlotList(false));
    for (int i = 0; row < 0 && i < GetItemCount(); ++i) {
        if (!IsHeaderItem(i))
            row = i;
    }
    SetCurSel(row, false);
    if (row >= 0)
        EnsureVisible(row);
}

void CListPlots::DrawItem(QPainter& painter, int index, const QRect& rect)
{
    CSparkHoverList::DrawItem(painter, index, rect);
    const auto* plot = static_cast<const sPlotList*>(GetItemData(index));
    if (!plot)
        return;
    // Both icons stand at the same place: a predefined definition over several meters
    // shows the predefined icon over the meters icon.
    const int x = rect.left() + GetMaxItemWidth() + kIconGap;
    for (int png : {IDP_SEVERAL_METERS, IDP_PREDEFINED}) {
        const bool shown = png == IDP_SEVERAL_METERS ? plot->HasSeveralUsms() : IsPredefinedList(plot);
        if (shown)
            DrawPng(painter, x, rect.top() + (rect.height() - GetPngSize(png).height()) / 2, png);
    }
}

void CListPlots::contextMenuEvent(QContextMenuEvent* e)
{
    const int row = HitTest(e->pos());
    const auto* plot = static_cast<const sPlotList*>(GetItemData(row));
    if (!plot || IsPredefinedList(plot))
        return;
    QMenu menu(this);
    QAction* edit = menu.addAction(LoadLangString(IDS_LIST_EDIT));
    QAction* remove = menu.addAction(LoadLangString(IDS_LIST_DELETE));
    const QAction* chosen = menu.exec(e->globalPos());
    if (chosen)
        OnContextCommand(row, chosen == edit ? ID_EDIT : (chosen == remove ? ID_DELETE : 0));
}

void CListPlots::OnContextCommand(int row, int command)
{
    auto* plot = static_cast<sPlotList*>(GetItemData(row));
    if (!plot || IsPredefinedList(plot))
        return;
    if (command == ID_EDIT)
        AddOrEditPlot(plot);
    else if (command == ID_DELETE)
        AskDelete(plot);
}

void CListPlots::AskDelete(sPlotList* plot)
{
    if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_DELETE_PLOT_QUESTION),
                          plot->GetTitle()) == IDYES)
        ReplacePlotList(plot, nullptr);
}

void CListPlots::DeleteSelectedPlot()
{
    auto* plot = static_cast<sPlotList*>(GetItemData(GetCurSel()));
    if (plot && !IsPredefinedList(plot))
        AskDelete(plot);
}

QString CListPlots::NewPlotName()
{
    const QString format = LoadLangString(IDS_USER_PLOT_NAME);
    const auto& plots = GetPlotLists();
    for (int n = 1;; ++n) {
        const QString name = Sprintf(format, n);
        if (std::none_of(plots.begin(), plots.end(), [&](const auto& plot) { return plot->name == name; }))
            return name;
    }
}

void CListPlots::AddOrEditPlot(sPlotList* plot)
{
    if (IsPredefinedList(plot))
        return;
    std::unique_ptr<sPlotList> added;
    if (!plot) {
        CDlgAddPlot dialog(parentWidget());
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        added = std::make_unique<sPlotList>();
        added->scope = dialog.GetScope();
        added->kind = added->scope == PLOT_SCOPE_CHOSEN ? PLOT_SITE : PLOT_USER;
        added->name = NewPlotName();
        plot = added.get();
    }
    const bool chosenMeters = plot->scope == PLOT_SCOPE_CHOSEN;
    CDlgEditPlot editor(this, chosenMeters ? CDlgEditPlot::IDD_CHOSEN_METERS : CDlgEditPlot::IDD_VERSION,
                        chosenMeters, plot);
    if (RunModal(editor) != QDialog::Accepted)
        return;
    std::unique_ptr<sPlotList> result = editor.TakeResult();
    if (!added) {
        ReplacePlotList(plot, std::move(result));
        return;
    }
    if (!result)
        return;
    sPlotList* shown = result.get();
    ReplacePlotList(nullptr, std::move(result));
    const int row = FindRow(shown);
    if (row >= 0) {
        SetCurSel(row, true);
        EnsureVisible(row);
    }
}

void CListPlots::OnPlotReplaced(const sPlotList* old, sPlotList* replacement)
{
    if (old && old == m_current)
        m_current = replacement;
}

void CListPlots::ReadSettings(const xmlNode* element)
{
    QString name;
    if (!XmlGetChildText(element, SELECTED_PLOT, name) || name.isEmpty())
        return;
    for (const auto& plot : GetPlotLists()) {
        if (plot->name != name)
            continue;
        const int row = FindRow(plot.get());
        if (row < 0)
            return;
        m_current = plot.get();
        SetCurSel(row, true);
        EnsureVisible(row);
        return;
    }
}

void CListPlots::WriteSettings(xmlNode* element) const
{
    // Without a current definition there is nothing to select again.
    if (m_current)
        XmlAddChildText(element, SELECTED_PLOT, m_current->name);
}

void CListPlots::OnLanguageChanged()
{
    ComputePlotListWidths();
    if (GetItemCount() > 0)
        Rebuild(false);
}

bool CListPlots::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_PLOT_REPLACED: {
        const auto* message = static_cast<CAppEvent*>(e);
        OnPlotReplaced(reinterpret_cast<const sPlotList*>(message->wParam()),
                       reinterpret_cast<sPlotList*>(message->lParam()));
        return true;
    }
    case WM_APP_PLOTS_CHANGED:
        // The screen rebuilds the pane.
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        OnLanguageChanged();
        return true;
    default:
        return CSparkHoverList::event(e);
    }
}
