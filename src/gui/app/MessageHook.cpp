/*
 * Looks at events before their receivers do and takes over some key presses and wheel turns. A
 * true result from eventFilter ends the event there, while false lets it go on to its widget. For
 * keys, KeepsKey first decides by the widget's type and ancestors whether the widget has a use for
 * the key; if not, FilterKey moves a scroll bar of the frame's form. FilterWheel resends a chart's
 * wheel event to the parent.
 */
#include "gui/app/MessageHook.h"
#include "core/platform/ThreadHandOver.h"
#include "gui/ui/widgets/FrameHost.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

bool IsVerticalKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsScrollKey(int key)
{
    return IsVerticalKey(key) || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Whether a widget between this one and its window is one that isOne names.
bool HasAncestor(const QWidget* widget, bool (*isOne)(const QWidget*))
{
    // Looks beyond the direct parent because an item view's editor is a child of the view's
    // viewport, not of the view. The widget itself and its window are not tested.
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (isOne(w))
            return true;
    }
    return false;
}

bool IsItemView(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

bool IsComboBox(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

QAbstractSlider::SliderAction ActionOf(int key)
{
    switch (key) {
    case Qt::Key_PageUp: return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown: return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Up:
    case Qt::Key_Left: return QAbstractSlider::SliderSingleStepSub;
    // Stands for Down and Right, as FilterKey lets only the scroll keys through to here.
    default: return QAbstractSlider::SliderSingleStepAdd;
    }
}

} // namespace

bool CMessageHook::KeepsKey(const QWidget* widget, int key)
{
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))
        return true;
    if (qobject_cast<const QLineEdit*>(widget)) {
        // A grid's in-place editor keeps everything; other edit fields keep the caret keys.
        if (HasAncestor(widget, IsItemView))
            return true;
        // An editable combo box's field keeps the caret keys and the combo box's own.
        if (HasAncestor(widget, IsComboBox))
            return true;
        // In a plain edit field Left moves the caret, while Up is free to scroll the form.
        return horizontal;
    }
    if (qobject_cast<const QTabBar*>(widget))
        return horizontal;
    if (qobject_cast<const QComboBox*>(widget))
        return IsVerticalKey(key);
    if (qobject_cast<const QAbstractItemView*>(widget))
        return true;
    return false;
}

bool CMessageHook::eventFilter(QObject* watched, QEvent* event)
{
    // The first of our code to see each event, also one a worker posted.
    MarkTakenOver(event);
    // The cast below relies on this check, since the filter also gets events of objects that are
    // not widgets.
    if (!IsWidget(watched))
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: return FilterKey(widget, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel: return FilterWheel(widget, event);
    default: return false;
    }
}

bool CMessageHook::FilterKey(QWidget* widget, QKeyEvent* event)
{
    const int key = event->key();
    // Any modifier leaves the key to the widget, so Shift+Down passes, and so does a numeric
    // keypad arrow that Qt marks with KeypadModifier.
    if (!IsScrollKey(key) || event->modifiers() != Qt::NoModifier || KeepsKey(widget, key))
        return false;
    // The keys scroll a main frame's form when it scrolls.
    auto* form = qobject_cast<QAbstractScrollArea*>(GetFrameForm(widget));
    if (!form)
        return false;
    QScrollBar* bar = IsVerticalKey(key) ? form->verticalScrollBar() : form->horizontalScrollBar();
    // Without a visible bar there is nothing to scroll in that direction, and the widget gets the
    // key after all.
    if (!bar || !bar->isVisible())
        return false;
    // The slider keeps its value within its range, so at either end the key moves nothing but is
    // still consumed.
    bar->triggerAction(ActionOf(key));
    return true;
}

bool CMessageHook::FilterWheel(QWidget* widget, QEvent* event)
{
    if (!widget->property(CHART_WINDOW_PROPERTY).toBool() || !widget->parentWidget())
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* parent = widget->parentWidget();
    // The position must be in the parent's coordinates: with the parent's corner at global (100,
    // 50), a cursor at (130, 90) becomes (30, 40). The event can live on the stack because
    // sendEvent returns only after delivery.
    QWheelEvent forwarded(parent->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                          wheel->phase(), wheel->inverted(), wheel->source());
    // The resent event passes the application's filters again, so a parent that is marked as a
    // chart window too hands it one level further up.
    QCoreApplication::sendEvent(parent, &forwarded);
    return true;
}
