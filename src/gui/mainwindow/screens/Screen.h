#pragma once
// Base of the eight screens of the main form: a frameless child that paints its own
// background and panels. An optional left pane with a title sits beside the main panel,
// separated by a splitter the user drags; circular icon buttons with hover highlight and
// tooltips are the screen's commands. The splitter position is kept in the screen's
// element of the window-configuration file.
#include "core/platform/Colour.h"
#include "gui/tables/lists/PaneButtons.h"
#include "gui/ui/widgets/Widget.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <libxml/tree.h>
#include <map>

class CScreenDC;

class CScreen : public CWidget
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_SPLITTER = 200;
    static constexpr int SPLITTER_MAX = 250;
    // A stored position is taken beyond what a drag allows, but not so far that the left
    // pane would push the main panel off the screen.
    static constexpr int SPLITTER_STORED_MAX = 1000;
    // A drag to the left edge keeps this much of the pane.
    static constexpr int SPLITTER_MIN = 2;
    static constexpr int SPLITTER_ZONE = 10;
    static constexpr int BUTTON_SIZE = 30;
    // Buttons of a row go from right to left, this far apart.
    static constexpr int BUTTON_STEP = 40;
    static constexpr int LIST_ROW_HEIGHT = 22;
    static constexpr COLORREF CLR_SCREEN = 0xEEEEEE;
    static constexpr COLORREF CLR_PANEL_LINE = 0xD4D4D4;

    CScreen(bool hasLeftPane, QWidget* parent = nullptr);

    // Positions the screen's children.
    virtual void RecalcLayout() = 0;
    virtual QSize GetDefaultSize() const;
    // The screen's element of the window-configuration file.
    virtual void WriteSettings(xmlNode* element);
    virtual void ReadSettings(const xmlNode* element);
    // The name of the screen's element: its class name.
    QString GetSettingsName() const;

    bool HasLeftPane() const { return m_hasLeftPane; }
    int GetSplitterPos() const { return m_splitter; }
    void SetSplitterPos(int pos) { m_splitter = pos; }
    bool IsDragging() const { return m_dragging; }
    int GetHoveredButton() const { return m_hoveredButton; }

    // Each returns the position of the rightmost button of its row, (0, 0) without one.
    QPoint DrawMainPanel(CScreenDC& dc, const QString& title, bool besideLeftPane, bool wantButton);
    QPoint DrawLeftPane(CScreenDC& dc, const QString& title, bool withButtonRow);
    void DrawIconButton(CScreenDC& dc, int x, int y, int iconId, unsigned tooltipTextId, bool enabled);
    void RemoveIconButton(int iconId);
    // The buttons of a pane of lists or plots, from the pane's button position leftwards.
    struct sPaneButtonTexts
    {
        unsigned deleteText, addText, isDefaultText, setDefaultText;
    };
    void DrawPaneButtons(CScreenDC& dc, const QPoint& pane, const sPaneButtons& buttons, const sPaneButtonTexts& texts);
    // The button under the point, -1 for none or while the splitter is dragged.
    int HitTestIconButton(const QPoint& point) const;
    // Where the button was last drawn; empty when it is not shown.
    QRect IconButtonRect(int iconId) const;
    QRect GetTitleFreeRect() const { return m_titleFree; }
    QRect GetLeftPaneBoxRect(int height) const;
    // Row 0 starts at y 70, row n at n * 26 + 80; the control reaches the panel's edges.
    void PlaceMainControl(QWidget* control, int row, bool besideLeftPane);
    void PlaceLeftPaneList(QWidget* list, QWidget* above, bool withButtonRow, int topOffset);

protected:
    // A left click released over an icon button (disabled ones too: the screen checks its
    // own conditions before acting).
    virtual void OnIconButton(int iconId);
    // Fills the client area with the screens' grey.
    void FillBackground(CScreenDC& dc);
    int MainPanelLeft(bool besideLeftPane) const { return besideLeftPane ? m_splitter : 0; }

    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool InSplitterZone(const QPoint& point) const;
    void DragTo(int x);
    void RepaintButton(int iconId);

    bool m_hasLeftPane;
    int m_splitter = DEFAULT_SPLITTER;
    bool m_dragging = false;
    int m_hoveredButton = -1;
    std::map<int, QRect> m_buttons;
    QRect m_titleFree;
};
