#pragma once
// A screen whose content is larger than the window: scroll bars appear as the content
// needs them, and the derived screen places its children at their content positions
// shifted by minus the scroll positions.
#include "gui/mainwindow/screens/Screen.h"

class CScrollableWidget;

class CScreenScrollable : public CScreen
{
    Q_OBJECT
public:
    explicit CScreenScrollable(QWidget* parent = nullptr);

    virtual QSize GetContentSize() const = 0;
    // Shows, hides and sizes the bars for the content.
    void UpdateScrollBars();
    int GetScrollPos(Qt::Orientation orientation) const;
    bool HasScrollBar(Qt::Orientation orientation) const;
    // The parent of the content's children: it carries the bars and takes the wheel.
    QWidget* ContentParent() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    CScrollableWidget* m_viewport;
};
