/*
 * Helpers without state of their own, working on what the caller passes in or on the application's
 * top-level windows. The two functions that change child widgets go through DirectChildren, so
 * widgets nested deeper stay as they are. Apart from IsWidget, the public functions accept a null
 * widget, combo box or tree.
 */
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

constexpr int kCursorStripHalfWidth = 10;

bool IsEditField(const QWidget* widget)
{
    // The casts accept subclasses too, so a QTextBrowser, which is a QTextEdit, counts as an edit
    // field.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget);
}

QList<QWidget*> DirectChildren(QWidget* parent)
{
    return parent ? parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>();
}

// The item after the given one among its siblings, or null.
QTreeWidgetItem* NextSibling(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    const int index = tree->indexOfTopLevelItem(item);
    // The index is -1 for an item that is not at the top level of this tree; without the first
    // test, -1 + 1 would pick the tree's first item.
    return (index >= 0 && index + 1 < tree->topLevelItemCount()) ? tree->topLevelItem(index + 1) : nullptr;
}

bool CanOwnBoxes(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isVisible() && !widget->parentWidget() && !(widget->windowFlags() & Qt::WindowStaysOnTopHint)
           && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

} // namespace

void EnableEditControls(QWidget* parent, bool enable)
{
    for (QWidget* child : DirectChildren(parent))
        if (IsEditField(child))
            child->setEnabled(enable);
}

// The undefined-behaviour sanitizer cannot check the dynamic type of an object without run-time
// type information and would report each one: only this call goes unchecked.
__attribute__((no_sanitize("vptr"))) bool IsWidget(const QObject* object)
{
    return object->isWidgetType();
}

void RemoveStaticButtonBorders(QWidget* dialog)
{
    for (QWidget* child : DirectChildren(dialog))
        if (auto* label = qobject_cast<QLabel*>(child))
            label->setFrameStyle(QFrame::NoFrame);
}

QWidget* GetParentDialog(QWidget* widget)
{
    QWidget* current = widget;
    // Both tests are needed: a QDialog embedded in another window is not a window itself and is
    // passed over.
    while (current && !(current->isWindow() && qobject_cast<QDialog*>(current))) {
        if (!current->parentWidget())
            break;
        current = current->parentWidget();
    }
    return current;
}

QWidget* FindMainProcessWindow()
{
    // Null while another program has the focus, and possibly a dialog with a parent; in both cases
    // the list below decides.
    QWidget* active = QApplication::activeWindow();
    if (active && CanOwnBoxes(active))
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (CanOwnBoxes(widget))
            return widget;
    return nullptr;
}

QTreeWidgetItem* GetNextTreeItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!tree || !item)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    // Starts with the item itself and climbs until a level has a later sibling. If A holds a1 and
    // a2 and B follows A, a2 has none, so A is tried and B is returned.
    for (QTreeWidgetItem* current = item; current; current = current->parent())
        if (QTreeWidgetItem* next = NextSibling(tree, current))
            return next;
    return nullptr;
}

void FillCombo(QComboBox* combo, const QStringList& texts, int index)
{
    if (!combo)
        return;
    combo->addItems(texts);
    // The index counts from the combo box's first item, including those that were there before
    // this call.
    combo->setCurrentIndex(index);
}

void FillComboSelect(QComboBox* combo, const QStringList& texts, const QString& text)
{
    if (!combo)
        return;
    const int first = combo->count();
    combo->addItems(texts);
    if (text.isNull())
        return;
    const qsizetype last = texts.lastIndexOf(text);
    // With 3 items there before and the match at position 1 of texts, item 4 is selected.
    if (last >= 0)
        combo->setCurrentIndex(first + static_cast<int>(last));
}

void FillComboFromArray(QComboBox* combo, const QStringList& texts, const QString& text)
{
    FillComboSelect(combo, texts, text);
}

void SetComboDropHeight(QComboBox* combo, int items)
{
    if (combo && items > 0)
        combo->setMaxVisibleItems(items);
}

void InvalidateChartCursor(QWidget* chart, const QRect& graphRect, int cursorPixelX)
{
    if (!chart)
        return;
    QRect strip = graphRect;
    // setLeft moves only the left edge, so the width is set after it: a cursor at 200 gives the
    // pixels 190 to 209.
    strip.setLeft(cursorPixelX - kCursorStripHalfWidth);
    strip.setWidth(2 * kCursorStripHalfWidth);
    chart->update(strip);
}

QSize GetDialogTemplateSize(const QWidget* dialog, QSize dialogUnits)
{
    const QFontMetrics metrics = dialog ? dialog->fontMetrics() : QFontMetrics(QApplication::font());
    const int charWidth = metrics.averageCharWidth();
    const int charHeight = metrics.height();
    // Multiplying before dividing keeps the fraction until the end: 50 units at a character width
    // of 6 give 300 / 4 = 75, while 50 / 4 first would give 12 * 6 = 72.
    return QSize(dialogUnits.width() * charWidth / 4, dialogUnits.height() * charHeight / 8);
}

QRect GetDialogTemplateRect(const QWidget* dialog, const QRect& dialogUnits)
{
    // The position scales like a size, so x and y go through the same conversion as width and
    // height.
    const QSize place = GetDialogTemplateSize(dialog, QSize(dialogUnits.x(), dialogUnits.y()));
    return QRect(QPoint(place.width(), place.height()), GetDialogTemplateSize(dialog, dialogUnits.size()));
}
