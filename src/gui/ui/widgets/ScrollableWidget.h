#pragma once
// A widget whose scroll bars follow the size of the content the derived class draws.
// Positions are content pixels; derived classes subtract them when painting and
// hit-testing.
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/WheelSteps.h"
#include "gui/ui/widgets/Widget.h"

#include <QSize>

class QScrollBar;

class CScrollableWidget : public CWidget
{
    Q_OBJECT
public:
    explicit CScrollableWidget(QWidget* parent = nullptr);

    virtual QSize GetContentSize() const = 0;

    // Shows, hides and sizes the bars from the content size.
    void UpdateScrollBars();
    void OnSize();
    void Redraw(bool erase = true);

    int GetScrollPos(Qt::Orientation orientation) const;
    void SetScrollPos(Qt::Orientation orientation, int pos);
    bool HasScrollBar(Qt::Orientation orientation) const;
    QScrollBar* ScrollBar(Qt::Orientation orientation) const;
    // The area left for the content beside the visible bars.
    QSize ClientSize() const;
    // One scroll request, as the bar's arrows, track and thumb send them.
    void Scroll(Qt::Orientation orientation, EScrollRequest request, int thumbPos = 0);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void LayoutBars();

    QScrollBar* m_h;
    QScrollBar* m_v;
    CWheelSteps m_wheel;
};
