#include "gui/ui/widgets/ScrollableWidget.h"

#include "gui/ui/widgets/ScrollMath.h"

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// One guard for all scrollable widgets: a resize that arrives while another is being
// handled is dropped.
bool g_inSize = false;

int BarExtent(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }

EScrollRequest RequestOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return EScrollRequest::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return EScrollRequest::LineDown;
    case QAbstractSlider::SliderPageStepSub: return EScrollRequest::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return EScrollRequest::PageDown;
    case QAbstractSlider::SliderToMinimum: return EScrollRequest::Top;
    case QAbstractSlider::SliderToMaximum: return EScrollRequest::Bottom;
    case QAbstractSlider::SliderMove: return EScrollRequest::Thumb;
    default: return EScrollRequest::End;
    }
}

} // namespace

CScrollableWidget::CScrollableWidget(QWidget* parent)
    : CWidget(parent), m_h(new QScrollBar(Qt::Horizontal, this)), m_v(new QScrollBar(Qt::Vertical, this))
{
    m_h->hide();
    m_v->hide();
    ToolTips().SetScrollSource([this] { return QPoint(GetScrollPos(Qt::Horizontal), GetScrollPos(Qt::Vertical)); });
    for (QScrollBar* bar : {m_h, m_v}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
                return;
            const int size = bar == m_h ? GetContentSize().width() : GetContentSize().height();
            bar->setSliderPosition(ScrollPosition(RequestOf(action), bar->value(), size, bar->maximum(), 0));
        });
        connect(bar, &QAbstractSlider::valueChanged, this, [this] { update(); });
    }
}

QScrollBar* CScrollableWidget::ScrollBar(Qt::Orientation o) const { return o == Qt::Horizontal ? m_h : m_v; }

bool CScrollableWidget::HasScrollBar(Qt::Orientation o) const { return !ScrollBar(o)->isHidden(); }

int CScrollableWidget::GetScrollPos(Qt::Orientation o) const
{
    return HasScrollBar(o) ? ScrollBar(o)->value() : 0;
}

void CScrollableWidget::SetScrollPos(Qt::Orientation o, int pos) { ScrollBar(o)->setValue(pos); }

QSize CScrollableWidget::ClientSize() const
{
    const int e = BarExtent(this);
    return QSize(width() - (HasScrollBar(Qt::Vertical) ? e : 0), height() - (HasScrollBar(Qt::Horizontal) ? e : 0));
}

void CScrollableWidget::UpdateScrollBars()
{
    const int e = BarExtent(this);
    const QSize client = ClientSize();
    const QSize c = GetContentSize();
    const sScrollBars bars = ComputeScrollBars(client.width(), client.height(), HasScrollBar(Qt::Horizontal),
                                               HasScrollBar(Qt::Vertical), c.width(), c.height(), e, e);
    // The last position is content - page, as a bar of range 0..content with that page allows.
    m_h->setRange(0, qMax(0, c.width() - bars.pageW));
    m_h->setPageStep(qMax(1, bars.pageW));
    m_h->setSingleStep(qMax(1, c.width() / 20));
    m_v->setRange(0, qMax(0, c.height() - bars.pageH));
    m_v->setPageStep(qMax(1, bars.pageH));
    m_v->setSingleStep(qMax(1, c.height() / 20));
    m_h->setVisible(bars.needH);
    m_v->setVisible(bars.needV);
    m_h->setEnabled(bars.needH);
    m_v->setEnabled(bars.needV);
    LayoutBars();
    update();
}

void CScrollableWidget::LayoutBars()
{
    const int e = BarExtent(this);
    const bool h = HasScrollBar(Qt::Horizontal), v = HasScrollBar(Qt::Vertical);
    m_h->setGeometry(0, height() - e, width() - (v ? e : 0), e);
    m_v->setGeometry(width() - e, 0, e, height() - (h ? e : 0));
}

void CScrollableWidget::OnSize()
{
    if (g_inSize)
        return;
    g_inSize = true;
    UpdateScrollBars();
    g_inSize = false;
}

void CScrollableWidget::resizeEvent(QResizeEvent* e)
{
    CWidget::resizeEvent(e);
    OnSize();
}

void CScrollableWidget::Redraw(bool) { update(); }

void CScrollableWidget::Scroll(Qt::Orientation orientation, EScrollRequest request, int thumbPos)
{
    QScrollBar* bar = ScrollBar(orientation);
    const int size = orientation == Qt::Horizontal ? GetContentSize().width() : GetContentSize().height();
    bar->setValue(ScrollPosition(request, bar->value(), size, bar->maximum(), thumbPos));
    update();
}

void CScrollableWidget::wheelEvent(QWheelEvent* e)
{
    // One line per notch, whatever the size of the content.
    for (int steps = m_wheel.Add(e); steps != 0; steps += steps > 0 ? -1 : 1)
        Scroll(Qt::Vertical, steps > 0 ? EScrollRequest::LineUp : EScrollRequest::LineDown);
    e->accept();
    // The row under the pointer may have changed.
    SetMouseInside(true);
    OnHoverChanged(true);
}
