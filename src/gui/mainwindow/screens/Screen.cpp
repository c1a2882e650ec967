/*
 * Draws the panels and icon buttons shared by the screens and turns mouse events into splitter
 * drags and button commands. DrawIconButton records each button's rectangle in m_buttons, and hit
 * testing, hover repaints and clicks read it from there, so a button reacts to the mouse only once
 * it has been painted. The splitter position feeds both the panel drawing and the placing of the
 * child controls. A drag therefore changes it, runs the derived class's RecalcLayout and repaints
 * the whole screen.
 */
#include "gui/mainwindow/screens/Screen.h"

#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/Xml.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int TITLE_STYLE = 5;
constexpr int PANEL_MARGIN = 10;
constexpr int TITLE_TOP = 20;
constexpr int TITLE_BOTTOM = 50;
constexpr int TITLE_LINE_Y = 60;
constexpr int BUTTON_ROW_LINE = 70; // above the bottom edge
constexpr int BUTTON_ROW_TOP = 60;  // above the bottom edge
constexpr int LIST_TOP = 70;
constexpr int CONTROL_ABOVE_HEIGHT = 24;
constexpr int CONTROL_ABOVE_STEP = 34;
constexpr int ROW_STEP = 26;
constexpr unsigned TITLE_FORMAT = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

void DrawTitle(CScreenDC& dc, const QRect& rect, const QString& title)
{
    dc.SelectStyle(TITLE_STYLE);
    DrawText(dc, rect, TITLE_FORMAT, title);
}

} // namespace

CScreen::CScreen(bool hasLeftPane, QWidget* parent) : CWidget(parent), m_hasLeftPane(hasLeftPane)
{
    // Qt no longer clears the widget before a paint, so a derived paintEvent must cover every
    // pixel itself, beginning with FillBackground.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CScreen::GetDefaultSize() const { return QSize(100, 100); }

// metaObject() is virtual and yields the most derived class that has Q_OBJECT. Renaming a screen
// class therefore renames its element, and settings stored under the old name are no longer
// matched.
QString CScreen::GetSettingsName() const { return QString::fromLatin1(metaObject()->className()); }

void CScreen::WriteSettings(xmlNode* element)
{
    if (m_hasLeftPane)
        XmlAddChildInt(element, "splitterpos", m_splitter);
}

void CScreen::ReadSettings(const xmlNode* element)
{
    // A stored position is taken beyond what a drag allows, within SPLITTER_STORED_MAX.
    if (m_hasLeftPane)
        XmlGetChildIntClamped(element, "splitterpos", m_splitter, SPLITTER_MIN, SPLITTER_STORED_MAX);
}

void CScreen::OnIconButton(int) {}

void CScreen::FillBackground(CScreenDC& dc) { dc.FillSolidRect(rect(), CLR_SCREEN); }

QPoint CScreen::DrawMainPanel(CScreenDC& dc, const QString& title, bool besideLeftPane, bool wantButton)
{
    // With a splitter at 200 and a width of 800 the panel runs from 210 to 790; the ten pixels
    // between the pane and the panel are the zone where the splitter is grabbed.
    const int l = MainPanelLeft(besideLeftPane);
    const int w = width(), h = height();
    DrawPanelRect(dc, RectLTRB(l + PANEL_MARGIN, PANEL_MARGIN, w - PANEL_MARGIN, h - PANEL_MARGIN));
    DrawTitle(dc, RectLTRB(l + 20, TITLE_TOP, w - 20, TITLE_BOTTOM), title);
    // The added space keeps a gap between the title and whatever is put in the free rest of the
    // title line.
    const int titleWidth = MeasureText(title + QLatin1Char(' '), TITLE_STYLE).width();
    m_titleFree = RectLTRB(l + 20 + titleWidth, TITLE_TOP, w - PANEL_MARGIN, TITLE_BOTTOM);
    dc.FillSolidRect(RectLTRB(l + 20, TITLE_LINE_Y, w - 20, TITLE_LINE_Y + 1), CLR_PANEL_LINE);
    // A button of 30 pixels placed here ends at w - 20, flush with the line under the title.
    return wantButton ? QPoint(w - 50, TITLE_TOP) : QPoint(0, 0);
}

QPoint CScreen::DrawLeftPane(CScreenDC& dc, const QString& title, bool withButtonRow)
{
    const int s = m_splitter, h = height();
    DrawPanelRect(dc, RectLTRB(PANEL_MARGIN, PANEL_MARGIN, s, h - PANEL_MARGIN));
    DrawTitle(dc, RectLTRB(20, TITLE_TOP, s - 10, TITLE_BOTTOM), title);
    dc.FillSolidRect(RectLTRB(20, TITLE_LINE_Y, s - 10, TITLE_LINE_Y + 1), CLR_PANEL_LINE);
    dc.FillSolidRect(RectLTRB(20, h - 20, s - 10, h - 19), CLR_PANEL_LINE);
    if (!withButtonRow)
        return QPoint(0, 0);
    dc.FillSolidRect(RectLTRB(20, h - BUTTON_ROW_LINE, s - 10, h - BUTTON_ROW_LINE + 1), CLR_PANEL_LINE);
    // The button ends at s - 10, flush with the lines, and stands about ten pixels clear of the
    // lines above and below it.
    return QPoint(s - 40, h - BUTTON_ROW_TOP);
}

void CScreen::DrawIconButton(CScreenDC& dc, int x, int y, int iconId, unsigned tooltipTextId, bool enabled)
{
    // Disabled wins over hovered, so a disabled button shows no highlight although hit testing
    // still finds it.
    const int state = !enabled ? BS_DISABLED : (m_hoveredButton == iconId ? BS_HOVERED : BS_NORMAL);
    DrawRoundIconButton(dc, x, y, iconId, state, false);
    const QRect rect(x, y, BUTTON_SIZE, BUTTON_SIZE);
    m_buttons[iconId] = rect;
    ToolTips().SetToolRect(iconId, LoadLangString(tooltipTextId), rect);
}

void CScreen::RemoveIconButton(int iconId)
{
    // An empty rectangle contains no point and is skipped by RepaintButton, so the button can be
    // neither hit nor highlighted until it is drawn again.
    m_buttons[iconId] = QRect();
    ToolTips().RemoveTool(iconId);
}

void CScreen::DrawPaneButtons(CScreenDC& dc, const QPoint& pane, const sPaneButtons& buttons,
                              const sPaneButtonTexts& texts)
{
    DrawIconButton(dc, pane.x(), pane.y(), IDP_DELETE, texts.deleteText, buttons.deleteEnabled);
    DrawIconButton(dc, pane.x() - BUTTON_STEP, pane.y(), IDP_ADD, texts.addText, buttons.addEnabled);
    // With the splitter at 200 the pane position is x 160, which puts delete at 160, add at 120
    // and the default button at 80.
    const int defaultX = pane.x() - 2 * BUTTON_STEP;
    // The two default icons share one place, so the one not wanted is removed before the other is
    // drawn. When neither is wanted, this line removes the first and the last branch the second.
    RemoveIconButton(buttons.defaultIcon == IDP_IS_DEFAULT ? IDP_SET_DEFAULT : IDP_IS_DEFAULT);
    if (buttons.defaultIcon == IDP_IS_DEFAULT)
        DrawIconButton(dc, defaultX, pane.y(), IDP_IS_DEFAULT, texts.isDefaultText, true);
    else if (buttons.defaultIcon == IDP_SET_DEFAULT)
        DrawIconButton(dc, defaultX, pane.y(), IDP_SET_DEFAULT, texts.setDefaultText, true);
    else
        RemoveIconButton(IDP_SET_DEFAULT);
}

int CScreen::HitTestIconButton(const QPoint& point) const
{
    if (m_dragging)
        return -1;
    for (const auto& [id, rect] : m_buttons) {
        if (rect.contains(point))
            return id;
    }
    return -1;
}

QRect CScreen::IconButtonRect(int iconId) const
{
    const auto it = m_buttons.find(iconId);
    return it == m_buttons.end() ? QRect() : it->second;
}

QRect CScreen::GetLeftPaneBoxRect(int height) const { return RectLTRB(20, 60, m_splitter - 10, 60 + height); }

void CScreen::PlaceMainControl(QWidget* control, int row, bool besideLeftPane)
{
    if (!control)
        return;
    const int l = MainPanelLeft(besideLeftPane);
    // Row 1 starts at 106, not 96, because the rows after the first get ten pixels more; a
    // negative row moves up from 70, so row -1 starts at 44.
    const int y = row <= 0 ? row * ROW_STEP + LIST_TOP : row * ROW_STEP + 80;
    control->setGeometry(l + 20, y, width() - l - 40, height() - y - 20);
}

void CScreen::PlaceLeftPaneList(QWidget* list, QWidget* above, bool withButtonRow, int topOffset)
{
    if (!list)
        return;
    // An offset counts from the title line, so 10 gives the same 70 as the default chosen by 0.
    int y = topOffset != 0 ? topOffset + TITLE_LINE_Y : LIST_TOP;
    if (above) {
        above->setGeometry(20, y, m_splitter - 30, CONTROL_ABOVE_HEIGHT);
        y += CONTROL_ABOVE_STEP;
    }
    const int bottom = height() - (withButtonRow ? BUTTON_ROW_LINE : 20);
    int listHeight = bottom - y;
    // A list view with items shows whole rows only; the hover list keeps its full height.
    if (const auto* view = qobject_cast<QAbstractItemView*>(list)) {
        // In a screen 600 high without button row the list has 510 pixels; 510 % 22 is 4, so it
        // gets 506, which is 23 whole rows.
        if (view->model() && view->model()->rowCount() > 0)
            listHeight -= listHeight % LIST_ROW_HEIGHT;
    }
    list->setGeometry(20, y, m_splitter - 30, listHeight);
    // A new height can push the selected row out of view, so it is scrolled back in.
    if (auto* hoverList = qobject_cast<CSparkHoverList*>(list)) {
        if (hoverList->HasSelection())
            hoverList->EnsureVisible(hoverList->GetCurSel());
    }
}

void CScreen::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    RecalcLayout();
}

bool CScreen::InSplitterZone(const QPoint& point) const
{
    return RectLTRB(m_splitter, PANEL_MARGIN, m_splitter + SPLITTER_ZONE, height() - PANEL_MARGIN).contains(point);
}

void CScreen::DragTo(int x)
{
    // The pointer's x becomes the position itself, without regard to where in the zone the drag
    // began. A stored position of 400 therefore drops to 250 at the first drag, and anything below
    // 3 ends at 2.
    m_splitter = std::min(x, SPLITTER_MAX);
    if (m_splitter < SPLITTER_MIN + 1)
        m_splitter = SPLITTER_MIN;
    RecalcLayout();
    update();
}

void CScreen::RepaintButton(int iconId)
{
    const QRect rect = IconButtonRect(iconId);
    if (!rect.isEmpty())
        update(rect);
}

void CScreen::mousePressEvent(QMouseEvent* e)
{
    if (m_hasLeftPane && e->button() == Qt::LeftButton && InSplitterZone(e->position().toPoint())) {
        m_dragging = true;
        setCursor(Qt::SplitHCursor);
    }
    CWidget::mousePressEvent(e);
}

void CScreen::mouseMoveEvent(QMouseEvent* e)
{
    if (m_hasLeftPane) {
        const QPoint point = e->position().toPoint();
        if (m_dragging || InSplitterZone(point))
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
        // The hit stays -1 during a drag, so a highlight left from before is cleared by the
        // comparison below.
        int hit = -1;
        if (m_dragging)
            DragTo(point.x());
        else
            hit = HitTestIconButton(point);
        // Only the button left and the button entered are repainted; -1 has no rectangle in the
        // map, so RepaintButton ignores it.
        if (hit != m_hoveredButton) {
            const int old = m_hoveredButton;
            m_hoveredButton = hit;
            RepaintButton(old);
            RepaintButton(hit);
        }
    }
    CWidget::mouseMoveEvent(e);
}

void CScreen::mouseReleaseEvent(QMouseEvent* e)
{
    CWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // A release that ends a drag returns here, so it does not also count as a click on a button
    // beneath the pointer. The last position is applied before the drag is closed.
    if (m_dragging) {
        DragTo(e->position().toPoint().x());
        m_dragging = false;
        unsetCursor();
        return;
    }
    const int hit = HitTestIconButton(e->position().toPoint());
    if (hit != -1)
        OnIconButton(hit);
}

void CScreen::leaveEvent(QEvent* e)
{
    CWidget::leaveEvent(e);
    // The repaint needs the old id, so the hover is cleared after it; update() only schedules the
    // paint, which then finds -1 and draws the button without highlight.
    RepaintButton(m_hoveredButton);
    m_hoveredButton = -1;
}
