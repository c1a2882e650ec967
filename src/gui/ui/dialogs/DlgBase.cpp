#include "gui/ui/dialogs/DlgBase.h"

#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DialogFit.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

QWidget* FindCtrl(QWidget* parent, int id)
{
    return parent ? parent->findChild<QWidget*>(QStringLiteral("ctrl%1").arg(id)) : nullptr;
}

void SetCtrlId(QWidget* control, int id) { control->setObjectName(QStringLiteral("ctrl%1").arg(id)); }

CDlgBase::CDlgBase(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId), m_toolTips(this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(GetStyleFont(0));
}

CDlgBase::~CDlgBase() = default;

int CDlgBase::DoModal()
{
    if (parentWidget())
        setWindowModality(Qt::WindowModal);
    return exec();
}

void CDlgBase::showEvent(QShowEvent* e)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(e);
}

bool CDlgBase::OnInitDialog()
{
    if (!m_initialised)
        m_initialised = true;
    RemoveStaticButtonBorders(this);
    // Labels take the dark text on the dialog's own background.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ToQColor(CLR_TEXT));
        label->setPalette(pal);
    }
    if (!isVisible())
        adjustSize();
    m_fullWidth = width();
    m_fullHeight = height();
    FitToWorkArea();
    return true;
}

void CDlgBase::FitToWorkArea()
{
    QRect work = m_testWorkArea;
    if (work.isNull()) {
        QScreen* s = screen();
        if (!s)
            return;
        work = s->availableGeometry();
    }
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const sDialogFit fit = ComputeDialogFit(QRect(pos(), size()), work, e, e);
    if (!fit.needH && !fit.needV)
        return;
    setGeometry(fit.window);
    if (fit.needH) {
        m_h = new QScrollBar(Qt::Horizontal, this);
        m_h->setRange(0, qMax(0, m_fullWidth + (fit.needV ? e : 0) - fit.window.width()));
        m_h->setPageStep(work.width());
        connect(m_h, &QAbstractSlider::valueChanged, this, [this](int v) { ScrollTo(Qt::Horizontal, v); });
        m_h->show();
    }
    if (fit.needV) {
        m_v = new QScrollBar(Qt::Vertical, this);
        m_v->setRange(0, qMax(0, m_fullHeight + (fit.needH ? e : 0) - fit.window.height()));
        m_v->setPageStep(work.height());
        connect(m_v, &QAbstractSlider::valueChanged, this, [this](int v) { ScrollTo(Qt::Vertical, v); });
        m_v->show();
    }
    for (QScrollBar* bar : {m_h, m_v}) {
        if (!bar)
            continue;
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            const int size = bar == m_h ? m_fullWidth : m_fullHeight;
            EScrollRequest r = EScrollRequest::End;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: r = EScrollRequest::LineUp; break;
            case QAbstractSlider::SliderSingleStepAdd: r = EScrollRequest::LineDown; break;
            case QAbstractSlider::SliderPageStepSub: r = EScrollRequest::PageUp; break;
            case QAbstractSlider::SliderPageStepAdd: r = EScrollRequest::PageDown; break;
            case QAbstractSlider::SliderToMinimum: r = EScrollRequest::Top; break;
            case QAbstractSlider::SliderToMaximum: r = EScrollRequest::Bottom; break;
            default: return;
            }
            bar->setSliderPosition(ScrollPosition(r, bar->value(), size, bar->maximum(), 0));
        });
    }
    PlaceBars();
}

QScrollBar* CDlgBase::ScrollBar(Qt::Orientation o) const { return o == Qt::Horizontal ? m_h : m_v; }

int CDlgBase::GetScrollPos(Qt::Orientation o) const
{
    QScrollBar* bar = ScrollBar(o);
    return bar ? bar->value() : 0;
}

void CDlgBase::Scroll(Qt::Orientation o, EScrollRequest request, int thumbPos)
{
    QScrollBar* bar = ScrollBar(o);
    if (!bar)
        return;
    const int size = o == Qt::Horizontal ? m_fullWidth : m_fullHeight;
    bar->setValue(ScrollPosition(request, bar->value(), size, bar->maximum(), thumbPos));
}

void CDlgBase::ScrollTo(Qt::Orientation o, int pos)
{
    const int old = o == Qt::Horizontal ? m_scrolled.x() : m_scrolled.y();
    const int delta = old - pos;
    if (delta == 0)
        return;
    // Children move with the content; the bars stay at the edges.
    if (o == Qt::Horizontal) {
        m_scrolled.setX(pos);
        scroll(delta, 0);
    } else {
        m_scrolled.setY(pos);
        scroll(0, delta);
    }
    PlaceBars();
    update();
}

void CDlgBase::PlaceBars()
{
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (m_h) {
        m_h->setGeometry(0, height() - e, width() - (m_v ? e : 0), e);
        m_h->raise();
    }
    if (m_v) {
        m_v->setGeometry(width() - e, 0, e, height() - (m_h ? e : 0));
        m_v->raise();
    }
}

void CDlgBase::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    PlaceBars();
}

void CDlgBase::wheelEvent(QWheelEvent* e)
{
    // One step of a twentieth of the full height per notch, vertically only.
    const int step = m_fullHeight / 20;
    const int pos = GetScrollPos(Qt::Vertical);
    const int last = m_v ? m_v->maximum() : 0;
    const int next = e->angleDelta().y() <= 0 ? qMin(last, pos + step) : qMax(0, pos - step);
    if (m_v)
        m_v->setValue(next);
    e->accept();
}

void CDlgBase::SkinButtons()
{
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<CSparkButton*>(button) || button->property("skinned").toBool())
            continue;
        button->setProperty("skinned", true);
        m_skinned.append(new CSparkButtonSkin(button));
    }
}

void CDlgBase::AddLabelSeparator(QWidget* label, int style)
{
    auto* l = qobject_cast<QLabel*>(label);
    if (!label)
        return;
    const QSize text = MeasureText(l ? l->text() : QString(), style);
    label->resize(text.width() + 10, label->height());
    const int y = label->y() + text.height() / 2;
    const int left = label->x() + label->width();
    AddSeparatorRect(QRect(left, y, m_fullWidth - 10 - left, 1));
}

void CDlgBase::AddSeparatorBetween(int idAbove, int idBelow)
{
    AddSeparatorBetweenWnds(FindCtrl(this, idAbove), FindCtrl(this, idBelow));
}

void CDlgBase::AddSeparatorBetweenWnds(QWidget* above, QWidget* below)
{
    if (!above || !below)
        return;
    const int aBottom = above->y() + above->height();
    const int y = aBottom + (below->y() - aBottom) / 2;
    AddSeparatorRect(QRect(10, y, m_fullWidth - 20, 1));
}

void CDlgBase::AddSeparatorRect(const QRect& rect) { m_separators.push_back(rect); }

void CDlgBase::paintEvent(QPaintEvent*)
{
    CScreenDC dc(this, true);
    dc.FillSolidRect(rect(), CLR_BACK);
    dc.Painter().translate(-m_scrolled);
    for (const QRect& r : m_separators)
        if (r.width() > 0)
            dc.FillSolidRect(r, CLR_LINE);
    dc.Painter().translate(m_scrolled);
}
