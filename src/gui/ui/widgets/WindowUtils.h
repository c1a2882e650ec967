#pragma once
// Small window operations shared by dialogs and screens: edit fields, label frames, the
// parent dialog, the main window, tree walking, combo boxes and dialog-unit sizes.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QComboBox;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Whether the object is a widget. Safe for any object of the process, also the browser
// engine's scene items, whose library is built without run-time type information: for an
// application-wide filter, which sees them all.
bool IsWidget(const QObject* object);

// Enables or disables every direct child that is an edit field.
void EnableEditControls(QWidget* parent, bool enable);
// Takes the frame off every direct child label.
void RemoveStaticButtonBorders(QWidget* dialog);
// The nearest window above (or at) the widget that is a dialog, else the last window reached.
QWidget* GetParentDialog(QWidget* widget);
// The active main window, else the first visible top-level window without parent that is
// neither kept on top nor a popup; null when there is none. Owner of boxes that belong to
// no window.
QWidget* FindMainProcessWindow();
// The next item in depth-first order (first child, next sibling, next sibling of the
// nearest ancestor that has one); null at the end.
QTreeWidgetItem* GetNextTreeItem(QTreeWidget* tree, QTreeWidgetItem* item);

// Appends the texts, then selects the item at index.
void FillCombo(QComboBox* combo, const QStringList& texts, int index);
// Appends the texts and selects the last item equal to text (case-sensitive); the
// selection stays as it was when none is equal or text is null.
void FillComboSelect(QComboBox* combo, const QStringList& texts, const QString& text);
void FillComboFromArray(QComboBox* combo, const QStringList& texts, const QString& text);
// The open list shows that many items.
void SetComboDropHeight(QComboBox* combo, int items);

// Repaints the cursor strip of a chart without erasing: 10 pixels either side of the
// cursor's pixel x (the chart converts the cursor's x value), over the graph rectangle.
void InvalidateChartCursor(QWidget* chart, const QRect& graphRect, int cursorPixelX);

// A size in dialog units (a quarter of the average character width, an eighth of the
// character height of the dialog's font) in pixels of that dialog.
QSize GetDialogTemplateSize(const QWidget* dialog, QSize dialogUnits);
// A control's place given in dialog units, in pixels of that dialog.
QRect GetDialogTemplateRect(const QWidget* dialog, const QRect& dialogUnits);
