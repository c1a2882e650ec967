#pragma once
// What a window laid out for every language holds once it is shown: no horizontal scroll
// bar, every button inside the window's visible area with its whole text, and every
// single-line label with its whole text. Picture tests and layout tests run on a laptop's
// screen (support/laptop-screen.json, 1366 x 768).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace windowlayout {

inline QString Name(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
        return QStringLiteral("\"%1\"").arg(label->text());
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// The part of the widget its ancestors up to the window leave visible, in the window's
// coordinates.
inline QRect VisiblePart(const QWidget& widget, const QWidget& window)
{
    QRect visible(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    for (const QWidget* w = widget.parentWidget(); w && w != &window; w = w->parentWidget())
        visible &= QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    return visible & window.rect();
}

// The scroll area a bar belongs to (Qt puts the bar into a container of its own), else its
// parent.
inline const QWidget* ScrolledBy(const QScrollBar* bar)
{
    for (const QWidget* w = bar->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(w))
            return w;
    }
    return bar->parentWidget();
}

inline bool InItemView(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

// The width a button's text needs: its text (and icon) beside a check indicator or within
// a push button's margins.
inline int NeededWidth(const QAbstractButton& button)
{
    if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button))
        return button.sizeHint().width();
    QString text = button.text();
    text.remove(u'&');
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    return button.fontMetrics().horizontalAdvance(text) + icon + margin;
}

} // namespace windowlayout

// The faults of a shown window, one line each; none when it is laid out well.
inline QStringList LayoutFaults(QWidget& window)
{
    using namespace windowlayout;
    QCoreApplication::processEvents();
    QStringList faults;
    for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Horizontal && bar->isVisibleTo(&window) && bar->maximum() > bar->minimum())
            faults << QStringLiteral("a horizontal scroll bar in %1").arg(Name(ScrolledBy(bar)));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || InItemView(button) || qobject_cast<QScrollBar*>(button->parentWidget()))
            continue;
        if (VisiblePart(*button, window).size() != button->size())
            faults << QStringLiteral("%1 lies (partly) outside the window").arg(Name(button));
        if (!button->text().isEmpty() && NeededWidth(*button) > button->width())
            faults << QStringLiteral("%1 needs %2 px, has %3").arg(Name(button)).arg(NeededWidth(*button)).arg(button->width());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->wordWrap() || label->text().contains(u'\n') || InItemView(label)
            || label->textFormat() == Qt::RichText || label->text().startsWith(u'<'))
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + std::max(0, label->indent());
        if (needed > label->contentsRect().width())
            faults << QStringLiteral("%1 needs %2 px, has %3").arg(Name(label)).arg(needed).arg(label->contentsRect().width());
        if (VisiblePart(*label, window).size() != label->size())
            faults << QStringLiteral("%1 lies (partly) outside the window").arg(Name(label));
    }
    return faults;
}
