/*
 * Draws the strip of screen tabs with the user field and, when room runs out, a more button that
 * opens a popup with the hidden entries. Relayout measures the texts and stores the rectangles
 * that painting, hit testing and tooltips then read, so it has to run before them. HitTest and
 * PopupRowAt both reduce a point to a tab index or a HIT_ code, which lets strip and popup share
 * the same actions. Meter samples feed one icon that shows the worst state among the meters.
 */
#include "gui/mainwindow/WidgetTab.h"
#include "core/app/AppCore.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UiTextIds.h"
#include "gui/mainwindow/MainFrameHost.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/FrameHost.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int TAB_STYLE = 8;
constexpr int ICON_LEFT = 20;
constexpr int ICON_TOP = 4;
constexpr int TAB_ICON_SIZE = 32;
// The icon ends at 20 + 32 = 52, which leaves 10 pixels before the text. The value equals
// TAB_EXTRA_WIDTH, so what remains right of the text is the layout's gap; change the two together.
constexpr int TEXT_LEFT = 62;
constexpr COLORREF CLR_SEPARATOR = 0xBA7D38;
constexpr int GRADIENT_NORMAL = 0, GRADIENT_CURRENT = 1, GRADIENT_HOVER = 2;
constexpr int STATUS_ALARM = 0x0800, STATUS_WARNING = 0x0400;
constexpr int SLOT_STATUS_WORD = 71;
constexpr int TOOL_USER = 1, TOOL_MORE = 2;

// The width of 2 has to match TAB_SEPARATOR_WIDTH, the room the layout leaves between tabs.
void DrawSeparator(CScreenDC& dc, int x, int height) { dc.FillSolidRect(QRect(x, 0, 2, height), CLR_SEPARATOR); }

void DrawLabel(CScreenDC& dc, const QRect& rect, const QString& text)
{
    dc.SelectStyle(TAB_STYLE);
    // The text is centred on the icon's height, not on the tab's. Left plus width is used because
    // QRect::right() lies one pixel short of the edge.
    DrawText(dc, RectLTRB(rect.left() + TEXT_LEFT, rect.top() + ICON_TOP, rect.left() + rect.width(),
                          rect.top() + ICON_TOP + TAB_ICON_SIZE),
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, text);
}

} // namespace

// A meter without valid data outranks everything and ends the search; after that an alarm beats a
// warning. Status words 0x0400, 0x0800, 0x0400 give warning, then alarm, and the last one leaves
// the alarm standing. With no meters, or none with a status bit set, the result is IDP_WORST_NONE.
int WorstMeterStateIcon(const std::vector<sMeterState>& meters)
{
    int icon = IDP_WORST_NONE;
    for (const sMeterState& meter : meters) {
        if (!meter.dataValid)
            return IDP_WORST_NODATA;
        // An unread status word says nothing about the meter, so it neither raises nor lowers the
        // result.
        if (!meter.statusRead)
            continue;
        if (meter.statusWord & STATUS_ALARM)
            icon = IDP_WORST_ALARM;
        else if ((meter.statusWord & STATUS_WARNING) && icon != IDP_WORST_ALARM)
            icon = IDP_WORST_WARNING;
    }
    return icon;
}

sMeterState ReadMeterState(const CUSM* meter)
{
    sMeterState state;
    // The link as the value store's last sample found it, as the status strip and the
    // errors show it, not as the worker finds it between two samples.
    const CUsmValueStore* store = meter->GetValueStore();
    // Until a meter's first sample is taken its data counts as invalid, so the strip shows the
    // no-data icon at first.
    state.dataValid = store && store->IsFirstSampleTaken() && !store->IsLiveLinkFailed();
    std::int16_t word = 0;
    state.statusRead = meter->GetValueShort(SLOT_STATUS_WORD, &word);
    // The unsigned cast keeps the bit pattern when the word's top bit makes the signed value
    // negative.
    state.statusWord = static_cast<std::uint16_t>(word);
    return state;
}

CWidgetTab::CWidgetTab(QWidget* parent) : CWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateWorstState();
    // There is no layout yet, so the tooltips get empty rectangles here; resizeEvent supplies the
    // real ones.
    UpdateTooltips();
}

CWidgetTab::~CWidgetTab()
{
    // The popup was given this object as its host, so it must not outlast it.
    if (m_popup)
        m_popup->close();
}

// The rectangle is provisional: a text 50 wide gets 50 + 82 = 132, the normal gap plus
// TAB_EXTRA_WIDTH, without room for separators. Relayout replaces it.
void CWidgetTab::AddTab(unsigned textId, int iconId)
{
    const int x = m_tabs.empty() ? 0 : m_tabs.back().rect.left() + m_tabs.back().rect.width();
    const int w = MeasureText(LoadLangString(textId), TAB_STYLE).width();
    m_tabs.push_back({iconId, textId, QRect(x, 0, w + 82, TAB_STRIP_HEIGHT)});
}

// Emits no signal, so code can set the tab without triggering a screen change. The index is not
// checked here; GetCurText answers 0 for one out of range.
void CWidgetTab::SetCurSel(int index)
{
    m_current = index;
    update();
}

unsigned CWidgetTab::GetCurText() const
{
    return m_current >= 0 && m_current < GetTabCount() ? m_tabs[static_cast<std::size_t>(m_current)].textId : 0;
}

// Texts are measured anew on each run, so a change of language shows up in the widths.
void CWidgetTab::Relayout()
{
    std::vector<int> widths;
    for (const sTabInfo& tab : m_tabs)
        widths.push_back(MeasureText(LoadLangString(tab.textId), TAB_STYLE).width());
    m_layout = ComputeTabStripLayout(widths, width(), height());
    // The layout returns one rectangle per width in the same order, so the indices of both lists
    // match.
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i].rect = m_layout.tabs[i];
    m_hidden = ComputeTabOverflow(m_layout, width()).tabs;
}

int CWidgetTab::HitTest(const QPoint& point) const
{
    // Tested first, because on an overflowing strip the tab rectangles can run on beneath the
    // button.
    if (!m_layout.moreButton.isEmpty() && m_layout.moreButton.contains(point))
        return HIT_MORE;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        // A hidden tab gives HIT_NONE even where part of its rectangle lies within the strip,
        // since its name is not drawn there.
        if (m_tabs[i].rect.contains(point))
            return std::find(m_hidden.begin(), m_hidden.end(), static_cast<int>(i)) == m_hidden.end()
                       ? static_cast<int>(i)
                       : HIT_NONE;
    }
    return m_layout.userField.contains(point) ? HIT_USER : HIT_NONE;
}

void CWidgetTab::DrawTab(CScreenDC& dc, int index, const QRect& rect, bool hover, bool inPopup)
{
    const sTabInfo& tab = m_tabs[static_cast<std::size_t>(index)];
    // Hover wins over current, so the current tab also lights up under the cursor.
    FillStateGradient(dc, rect, hover ? GRADIENT_HOVER : (index == m_current ? GRADIENT_CURRENT : GRADIENT_NORMAL));
    int icon = tab.iconId;
    const QPoint iconPos(rect.left() + ICON_LEFT, rect.top() + ICON_TOP);
    if (icon == ICON_WORST_STATE) {
        icon = m_worstIcon;
        // Remembered for UpdateWorstState, which repaints just this spot of the strip. Popup rows
        // have their own coordinates and would mark the wrong place.
        if (!inPopup)
            m_worstIconRect = QRect(iconPos, QSize(TAB_ICON_SIZE, TAB_ICON_SIZE));
    }
    dc.DrawPng(iconPos.x(), iconPos.y(), icon);
    DrawLabel(dc, rect, LoadLangString(tab.textId));
}

void CWidgetTab::DrawUserField(CScreenDC& dc, const QRect& rect, bool hover)
{
    FillStateGradient(dc, rect, hover ? GRADIENT_HOVER : GRADIENT_NORMAL);
    dc.DrawPng(rect.left() + ICON_LEFT, rect.top() + ICON_TOP, IDP_USER);
    DrawLabel(dc, rect, AppCore() ? AppCore()->GetUserLevelName() : QString());
}

void CWidgetTab::paintEvent(QPaintEvent*)
{
    // Needed on each paint: AddTab and a change of language leave the layout as it was and rely on
    // this call.
    Relayout();
    CScreenDC dc(this, true);
    const int h = height(), w = width();
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const QRect& rect = m_tabs[i].rect;
        // A tab of the popup would stand cut under the more button: the strip leaves it out.
        if (std::find(m_hidden.begin(), m_hidden.end(), static_cast<int>(i)) != m_hidden.end()) {
            // The place still has to be filled, because Qt does not clear the background of an
            // opaque widget.
            FillStateGradient(dc, rect, GRADIENT_NORMAL);
            continue;
        }
        DrawTab(dc, static_cast<int>(i), rect, m_hover == static_cast<int>(i), false);
        DrawSeparator(dc, rect.left() + rect.width(), h);
    }
    FillStateGradient(dc, RectLTRB(m_layout.end, 0, m_layout.userLeft, h), GRADIENT_NORMAL);
    DrawSeparator(dc, m_layout.userLeft, h);
    DrawUserField(dc, m_layout.userField, m_hover == HIT_USER);
    // Drawn last, so that it covers whatever reaches under it.
    if (m_layout.overflow) {
        DrawSeparator(dc, w - MORE_BUTTON_ZONE, h);
        FillStateGradient(dc, m_layout.moreButton, m_hover == HIT_MORE ? GRADIENT_HOVER : GRADIENT_NORMAL);
        dc.DrawPng(m_layout.moreButton.left(), m_layout.moreButton.top(), IDP_MORE);
    }
}

void CWidgetTab::ChooseTab(int index)
{
    // Choosing the current tab again does nothing, so listeners do not rebuild a screen that is
    // already shown.
    if (index == m_current)
        return;
    // Set before the signal, so that a listener reading the selection gets the new tab.
    SetCurSel(index);
    emit selectionChanged();
}

void CWidgetTab::mousePressEvent(QMouseEvent* e)
{
    CWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const int hit = HitTest(e->position().toPoint());
    if (hit == HIT_USER)
        emit loginCommand();
    else if (hit == HIT_MORE)
        OpenOverflowPopup();
    else if (hit >= 0)
        ChooseTab(hit);
}

void CWidgetTab::mouseReleaseEvent(QMouseEvent* e)
{
    CWidget::mouseReleaseEvent(e);
    // The left button acts on press, the right one on release.
    if (e->button() != Qt::RightButton)
        return;
    const int hit = HitTest(e->position().toPoint());
    if (hit >= 0 && hit < GetTabCount())
        ShowContextMenu(hit);
}

// Offers to open the tab in a new frame without selecting it here. exec blocks in its own event
// loop and returns null when the menu is dismissed.
void CWidgetTab::ShowContextMenu(int index)
{
    QMenu menu(this);
    QAction* open = menu.addAction(LoadLangString(IDS_OPEN_IN_NEW_WINDOW));
    open->setData(CMD_OPEN_IN_NEW_WINDOW);
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen && chosen->data().toInt() == CMD_OPEN_IN_NEW_WINDOW)
        MainFrameHost()->OpenFrame(GetFrameUsm(this, true), GetFrameUsm(this, false), index);
}

// Runs after every meter sample, so it stops early when the icon stays the same. Without an
// AppCore there are no states, which gives IDP_WORST_NONE.
void CWidgetTab::UpdateWorstState()
{
    std::vector<sMeterState> states;
    if (AppCore()) {
        for (const CUSM* meter : AppCore()->GetMeters())
            states.push_back(ReadMeterState(meter));
    }
    const int icon = WorstMeterStateIcon(states);
    if (icon == m_worstIcon)
        return;
    m_worstIcon = icon;
    // Empty until the icon has been drawn on the strip once; that first paint uses the new icon
    // anyway.
    if (!m_worstIconRect.isEmpty())
        update(m_worstIconRect);
    if (m_popup)
        m_popup->update();
}

void CWidgetTab::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    // Has to come before UpdateTooltips, which takes its rectangles from the new layout.
    Relayout();
    UpdateTooltips();
}

void CWidgetTab::UpdateTooltips()
{
    const QString caption = AppCore() ? AppCore()->GetUserCaption() : QString();
    if (caption.isEmpty())
        ToolTips().RemoveTool(TOOL_USER);
    else
        ToolTips().SetToolRect(TOOL_USER, caption, m_layout.userField);
    // Without overflow the button's rectangle is empty, so the tip has no area to appear over.
    ToolTips().SetToolRect(TOOL_MORE, LoadLangString(IDS_MORE) + QStringLiteral("..."), m_layout.moreButton);
}

void CWidgetTab::OnHoverChanged(bool inside)
{
    const int hit = inside ? HitTest(mapFromGlobal(QCursor::pos())) : HIT_NONE;
    // Repaints when the entry under the cursor changes, not on movement within one.
    if (hit != m_hover) {
        m_hover = hit;
        update();
    }
}

void CWidgetTab::OpenOverflowPopup()
{
    if (m_popup)
        return;
    // A copy for the popup's lifetime: drawing and hit testing use these rows even if the strip is
    // laid out again meanwhile.
    m_popupRows = ComputeTabOverflow(m_layout, width());
    const int rows = static_cast<int>(m_popupRows.tabs.size()) + (m_popupRows.userRow ? 1 : 0);
    const QPoint corner = mapToGlobal(QPoint(width(), height()));
    // Hangs below the strip with its right edge on the strip's. Two hidden tabs and the user row
    // at a height of 40 make it 3 * 40 = 120 high.
    const QRect rect(corner.x() - m_popupRows.popupWidth, corner.y(), m_popupRows.popupWidth, rows * height());
    m_popupHover = HIT_NONE;
    m_popup = new CDlgExpandBar(this, rect, this);
    m_popup->Open();
}

int CWidgetTab::PopupRowAt(const QPoint& point) const
{
    // Negative coordinates have to go before the division: -5 / 40 is 0 and would count as the
    // first row.
    if (point.x() < 0 || point.y() < 0 || !m_popup || point.x() >= m_popup->width())
        return HIT_NONE;
    // Rows are as high as the strip. At height 40, y = 95 is row 2, which after two tabs is the
    // user row.
    const int row = point.y() / height();
    const int tabRows = static_cast<int>(m_popupRows.tabs.size());
    if (row < tabRows)
        return m_popupRows.tabs[static_cast<std::size_t>(row)];
    return row == tabRows && m_popupRows.userRow ? HIT_USER : HIT_NONE;
}

void CWidgetTab::DrawExpanded(QWidget* bar, QPainter& painter)
{
    CScreenDC dc(&painter, bar->rect(), true);
    const int h = height(), w = bar->width();
    int y = 0;
    // The order, tabs first and then the user row, has to match PopupRowAt, or clicks would hit
    // the wrong entry.
    for (int tab : m_popupRows.tabs) {
        DrawTab(dc, tab, QRect(0, y, w, h), m_popupHover == tab, true);
        y += h;
    }
    if (m_popupRows.userRow)
        DrawUserField(dc, QRect(0, y, w, h), m_popupHover == HIT_USER);
}

// The point (-1, -1) stands for no row. A right click on the user row returns false and leaves
// m_popup set; otherwise the popup is forgotten and the row's action, if there is one, runs.
bool CWidgetTab::OnExpandedClick(int x, int y, bool right)
{
    const int row = (x == -1 && y == -1) ? HIT_NONE : PopupRowAt(QPoint(x, y));
    if (right && row == HIT_USER)
        return false;
    // Cleared after PopupRowAt, which needs the popup's width, and before the actions: the context
    // menu runs its own event loop, in which UpdateWorstState would otherwise still reach for the
    // popup.
    m_popup = nullptr;
    if (row == HIT_USER)
        emit loginCommand();
    else if (row >= 0 && right)
        ShowContextMenu(row);
    else if (row >= 0)
        ChooseTab(row);
    return true;
}

void CWidgetTab::OnExpandedHover(bool inside)
{
    if (!m_popup)
        return;
    // The cursor is mapped into the popup's coordinates, not the strip's.
    const int row = inside ? PopupRowAt(m_popup->mapFromGlobal(QCursor::pos())) : HIT_NONE;
    if (row != m_popupHover) {
        m_popupHover = row;
        m_popup->update();
    }
}

bool CWidgetTab::OnAppMessage(CAppEvent& message)
{
    switch (message.message()) {
    case WM_APP_LANGUAGE_CHANGED:
        UpdateTooltips();
        // The repaint also lays the strip out again, as the new texts have other widths.
        update();
        if (m_popup)
            m_popup->update();
        return true;
    case WM_APP_USER_LEVEL_CHANGED:
        update();
        UpdateTooltips();
        return true;
    case WM_APP_METERS_SAMPLED:
        UpdateWorstState();
        return true;
    default:
        return false;
    }
}
