#pragma once
// Base of every diagnostic widget, the screen-tab strip and the hover lists: no frame, a
// tooltip viewer, and hover reports for the classes that want them.
#include "gui/ui/widgets/ToolTipViewer.h"

#include <QWidget>

class CAppEvent;

class CWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CWidget(QWidget* parent = nullptr);

    bool IsMouseInside() const { return m_mouseInside; }
    bool IsHoverTracking() const { return m_hoverTracking; }
    CToolTipViewer& ToolTips() { return m_toolTips; }
    void SetDlgCtrlID(int id) { m_ctrlId = id; }
    int GetDlgCtrlID() const { return m_ctrlId; }

    // The mouse moved inside (on every move) or left. The base version switches hover
    // tracking off, so only classes that override it are told about the mouse.
    virtual void OnHoverChanged(bool inside);

    // A program message (WM_APP_...) arrived; true when it was handled. A query is answered
    // through SetAppMessageResult. The base handles none.
    virtual bool OnAppMessage(CAppEvent& message);

protected:
    void SetMouseInside(bool inside) { m_mouseInside = inside; }
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void SetUp();

    // The flags come first: making the tooltip viewer, a child object, already sends
    // this widget an event.
    bool m_setUp = false;
    bool m_hoverTracking = false;
    bool m_mouseInside = false;
    int m_ctrlId = 0;
    CToolTipViewer m_toolTips;
};
