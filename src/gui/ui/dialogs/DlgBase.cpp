#include "gui/ui/dialogs/DlgBase.h"

#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DialogFit.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/ScrollMath.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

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
    // Pages inside another window are laid out by that window.
    if (!m_fitted && isWindow()) {
        m_fitted = true;
        // Moving the controls takes the focus a dialog gave one of them; it goes back.
        QWidget* focus = focusWidget();
        PutContentInScrollArea();
        FitToWorkArea();
        GiveFirstFocus(focus);
    }
    QDialog::showEvent(e);
}

void CDlgBase::GiveFirstFocus(QWidget* chosen)
{
    // As a dialog opens: the control its initialisation chose, else the first tab stop (a
    // dialog that asks for text has its first field there), or the default button where
    // that is a push button. Set before the window is active, it holds once it becomes so.
    QWidget* focus = chosen && isAncestorOf(chosen) && chosen->isVisibleTo(this) ? chosen : nullptr;
    for (QWidget* w = nextInFocusChain(); !focus && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            focus = w;
    }
    if (qobject_cast<QPushButton*>(focus) && focus != chosen) {
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled())
                focus = button;
    }
    if (!focus)
        return;
    focus->setFocus(Qt::OtherFocusReason);
    // Typing replaces what the field holds, as in a field reached by Tab.
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        edit->selectAll();
}

bool CDlgBase::OnInitDialog()
{
    if (!m_initialised)
        m_initialised = true;
    RemoveStaticButtonBorders(this);
    // Labels take the dark text on the dialog's own background.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette pal = label->palette();
        SetEnabledTextColour(pal, QPalette::WindowText, ToQColor(CLR_TEXT));
        label->setPalette(pal);
    }
    // A dialog initialised before it is shown takes the size it will open with: the one
    // it was given, or else the one its content asks for.
    if (!isVisible() && !testAttribute(Qt::WA_Resized))
        adjustSize();
    m_fullWidth = width();
    m_fullHeight = height();
    return true;
}

QWidget* CDlgBase::Content() const { return m_content ? m_content : const_cast<CDlgBase*>(this); }

void CDlgBase::PutContentInScrollArea()
{
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The Tab order the dialog was built with; a layout that moves would reorder it by its
    // cells. A control that takes the focus keeps the controls inside it in their order.
    QList<QWidget*> tabOrder;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (w->isWindow() || !isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus)
            continue;
        bool inner = false;
        for (QWidget* up = w->parentWidget(); up && up != this; up = up->parentWidget())
            inner = inner || up->focusPolicy() != Qt::NoFocus;
        if (!inner)
            tabOrder << w;
    }
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("dialogContent"));
    // Taking the layout takes the widgets it manages along; placed widgets follow by hand,
    // keeping their place and whether they were hidden.
    if (QLayout* own = layout()) {
        // A window's layout keeps the margins it had there (a child's default ones differ).
        const QMargins margins = own->contentsMargins();
        m_content->setLayout(own);
        own->setContentsMargins(margins);
    }
    for (QWidget* child : children) {
        if (child->parentWidget() != this || child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(m_content);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    m_scroll = new QScrollArea(this);
    // The area only holds the controls: no Tab stop of its own that nothing shows.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_content);
    // The dialog paints the background and the separators under the content.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_content->installEventFilter(this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    m_scroll->show();
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QScrollBar* bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
        connect(bar, &QAbstractSlider::valueChanged, this, qOverload<>(&QWidget::update));
        // Arrows and track move by a twentieth and a quarter of the full size.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            const int size = bar->orientation() == Qt::Horizontal ? m_fullWidth : m_fullHeight;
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
}

void CDlgBase::FitToWorkArea()
{
    QRect work = m_testWorkArea;
    if (work.isNull()) {
        const QScreen* s = QGuiApplication::screenAt(geometry().center());
        if (!s)
            s = screen();
        if (!s) {
            m_fullWidth = width();
            m_fullHeight = height();
            return;
        }
        work = s->availableGeometry();
    }
    // A laid-out window larger than the work area first gives up the room its layout can
    // spare (a size given in dialog units is wider than a small screen); only what its
    // layout needs beyond the work area scrolls.
    if (const QLayout* layout = m_content ? m_content->layout() : nullptr) {
        const QSize fitting = size().boundedTo(work.size()).expandedTo(layout->totalMinimumSize());
        if (fitting != size())
            resize(fitting);
    }
    m_fullWidth = width();
    m_fullHeight = height();
    const int e = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const sDialogFit fit = ComputeDialogFit(QRect(pos(), size()), work, e, e);
    if (!fit.needH && !fit.needV) {
        // A window that grew stays within the work area.
        if (!work.contains(geometry()))
            move(std::clamp(x(), work.left(), work.right() + 1 - width()),
                 std::clamp(y(), work.top(), work.bottom() + 1 - height()));
        return;
    }
    // The content keeps its full size and scrolls; the window may shrink below what its
    // layout asked for.
    m_content->setMinimumSize(m_fullWidth, m_fullHeight);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QRect window = fit.window;
    // A single bar takes its room beside the content where the work area has it, so that
    // nothing lies hidden under the bar.
    if (!fit.needH && window.width() + e <= work.width())
        window.adjust(-e / 2, 0, e - e / 2, 0);
    if (!fit.needV && window.height() + e <= work.height())
        window.adjust(0, -e / 2, 0, e - e / 2);
    // The bars the fitting found, and only those.
    m_scroll->setHorizontalScrollBarPolicy(fit.needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(fit.needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setGeometry(window);
    m_h = fit.needH ? m_scroll->horizontalScrollBar() : nullptr;
    m_v = fit.needV ? m_scroll->verticalScrollBar() : nullptr;
}

void CDlgBase::FitToContent()
{
    QLayout* layout = m_content ? m_content->layout() : nullptr;
    if (!m_fitted || !layout)
        return;
    // Back to the content's own size: no bars, no minimum from an earlier fitting.
    m_content->setMinimumSize(0, 0);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_h = m_v = nullptr;
    layout->activate();
    const QSize wanted = m_content->sizeHint();
    resize(std::max(width(), wanted.width()), wanted.height());
    FitToWorkArea();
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

void CDlgBase::Wheel(QWheelEvent* e)
{
    // A twentieth of the full height per notch, vertically only.
    for (int steps = m_wheel.Add(e); steps != 0; steps += steps > 0 ? -1 : 1)
        Scroll(Qt::Vertical, steps > 0 ? EScrollRequest::LineUp : EScrollRequest::LineDown);
    e->accept();
}

void CDlgBase::wheelEvent(QWheelEvent* e) { Wheel(e); }

bool CDlgBase::eventFilter(QObject* watched, QEvent* e)
{
    // The scroll area would scroll by its own steps: the dialog's steps apply.
    if (m_scroll && watched == m_scroll->viewport() && e->type() == QEvent::Wheel) {
        Wheel(static_cast<QWheelEvent*>(e));
        return true;
    }
    // Texts and rows that come after the window was fitted (a unit read from the meter, a
    // row shown for a choice) make it grow instead of being cut or scrolled away.
    if (watched == m_content && e->type() == QEvent::LayoutRequest && !m_h && !m_v && m_content->layout()) {
        const QSize needed = m_content->layout()->minimumSize();
        const QSize shown = m_scroll->viewport()->size();
        if (needed.width() > shown.width() || needed.height() > shown.height())
            FitToContent();
    }
    return QDialog::eventFilter(watched, e);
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
    // Separators lie in the content's coordinates and scroll with it.
    const QPoint origin = m_content ? m_content->mapTo(this, QPoint(0, 0)) : QPoint(0, 0);
    dc.Painter().translate(origin);
    for (const QRect& r : m_separators)
        if (r.width() > 0)
            dc.FillSolidRect(r, CLR_LINE);
    dc.Painter().translate(-origin);
}
