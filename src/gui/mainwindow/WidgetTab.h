#pragma once
// The screen-tab strip at the top of the main form, drawn by the program itself: one tab
// per screen with its icon, the logged-in user at the right end (a click opens the login),
// a more button with a popup for whatever does not fit, "In neuem Fenster öffnen" on a
// right click, and the worst state of all meters on the errors tab, renewed with each second's
// samples of the meters.
#include "gui/mainwindow/TabStripLayout.h"
#include "gui/ui/report/ExpandBar.h"
#include "gui/ui/widgets/Widget.h"

#include <QPointer>
#include <vector>

class CScreenDC;
class CUSM;

struct sTabInfo
{
    int iconId;
    unsigned textId;
    QRect rect; // in strip coordinates, recomputed at every paint
};

// What the worst-state walk reads of a meter.
struct sMeterState
{
    bool dataValid = true;
    bool statusRead = false;
    int statusWord = 0;
};

// The icon of the worst state: no valid data ends the walk, then alarm over warning.
int WorstMeterStateIcon(const std::vector<sMeterState>& meters);
sMeterState ReadMeterState(const CUSM* meter);

class CWidgetTab : public CWidget, public CExpDrawer
{
    Q_OBJECT
public:
    static constexpr int HIT_NONE = -1;
    static constexpr int HIT_MORE = 998;
    static constexpr int HIT_USER = 999;
    // The tab icon that stands for the worst meter state.
    static constexpr int ICON_WORST_STATE = 731;
    static constexpr int CMD_OPEN_IN_NEW_WINDOW = 33;

    explicit CWidgetTab(QWidget* parent = nullptr);
    ~CWidgetTab() override;

    void AddTab(unsigned textId, int iconId);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    int GetCurSel() const { return m_current; }
    // Repaints without telling the parent.
    void SetCurSel(int index);
    unsigned GetCurText() const;
    // A tab of the popup is no hit in the strip.
    int HitTest(const QPoint& point) const;
    const sTabStripLayout& GetLayout() const { return m_layout; }
    int GetWorstStateIcon() const { return m_worstIcon; }
    // The worst state now; repaints the errors tab's icon when it changed.
    void UpdateWorstState();
    void OpenOverflowPopup();
    CDlgExpandBar* GetPopup() const { return m_popup; }
    const sTabOverflow& GetPopupRows() const { return m_popupRows; }
    void UpdateTooltips();

    // CExpDrawer: the overflow popup.
    void DrawExpanded(QWidget* bar, QPainter& painter) override;
    bool OnExpandedClick(int x, int y, bool right) override;
    void OnExpandedHover(bool inside) override;

    void OnHoverChanged(bool inside) override;
    bool OnAppMessage(CAppEvent& message) override;

signals:
    // The user chose another tab (the classic selection-change notification).
    void selectionChanged();
    // The user field was clicked; delivered after the click has been handled.
    void loginCommand();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Relayout();
    void DrawTab(CScreenDC& dc, int index, const QRect& rect, bool hover, bool inPopup);
    void DrawUserField(CScreenDC& dc, const QRect& rect, bool hover);
    void ChooseTab(int index);
    void ShowContextMenu(int index);
    int PopupRowAt(const QPoint& point) const;

    std::vector<sTabInfo> m_tabs;
    sTabStripLayout m_layout;
    // The tabs that only the overflow popup shows: the strip leaves them out, as of the last layout.
    std::vector<int> m_hidden;
    int m_current = 0;
    int m_hover = HIT_NONE;
    int m_popupHover = HIT_NONE;
    QPointer<CDlgExpandBar> m_popup;
    sTabOverflow m_popupRows;
    QRect m_worstIconRect;
    int m_worstIcon = -1;
};
