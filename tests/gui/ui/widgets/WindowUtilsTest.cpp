/*
 * Checks the free helper functions for dialogs, trees, combo boxes and chart repainting against
 * small widgets built on the spot. Each test stands alone and mostly pins down edge cases: null
 * arguments, missing matches, and how far a helper reaches into the widget tree.
 */
#include "gui/ui/widgets/WindowUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(WindowUtils, EditFieldsLabelsAndDialogs)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* button = new QPushButton(&dialog);
    auto* label = new QLabel(&dialog);
    label->setFrameStyle(QFrame::Box);
    auto* frame = new QWidget(&dialog);
    auto* nested = new QLineEdit(frame);

    // Reaches line edits that are direct children of the dialog. The one inside the frame keeps
    // its state, as does the button.
    EnableEditControls(&dialog, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(nested->isEnabled());
    EnableEditControls(&dialog, true);
    EXPECT_TRUE(edit->isEnabled());

    RemoveStaticButtonBorders(&dialog);
    EXPECT_EQ(label->frameStyle(), QFrame::NoFrame);

    EXPECT_EQ(GetParentDialog(nested), &dialog);
    EXPECT_EQ(GetParentDialog(&dialog), &dialog);
    QWidget plain;
    auto* child = new QWidget(&plain);
    // With no dialog above the child, the top-level widget is returned instead.
    EXPECT_EQ(GetParentDialog(child), &plain);
    EXPECT_EQ(GetParentDialog(nullptr), nullptr);

    // Dialog units: 4 across make one average character width and 8 down make one font height.
    const QSize size = GetDialogTemplateSize(&dialog, QSize(4, 8));
    EXPECT_EQ(size, QSize(dialog.fontMetrics().averageCharWidth(), dialog.fontMetrics().height()));
}

TEST(WindowUtils, MainWindow)
{
    QWidget main;
    QWidget onTop(nullptr, Qt::WindowStaysOnTopHint);
    onTop.show();
    // The main widget exists but is still hidden, and the visible one is passed over because it
    // stays on top. Any other visible top-level window left in the process could upset this.
    EXPECT_EQ(FindMainProcessWindow(), nullptr);
    main.show();
    EXPECT_EQ(FindMainProcessWindow(), &main);
}

TEST(WindowUtils, TreeWalk)
{
    QTreeWidget tree;
    auto* a = new QTreeWidgetItem(&tree, {"a"});
    auto* a1 = new QTreeWidgetItem(a, {"a1"});
    auto* a1x = new QTreeWidgetItem(a1, {"a1x"});
    auto* a2 = new QTreeWidgetItem(a, {"a2"});
    auto* b = new QTreeWidgetItem(&tree, {"b"});
    QList<QTreeWidgetItem*> order;
    // Children come before siblings, and the walk climbs when a branch ends: from a1x up to a2,
    // from a2 up to b. The items are collapsed and are visited all the same.
    for (QTreeWidgetItem* item = a; item; item = GetNextTreeItem(&tree, item))
        order << item;
    EXPECT_EQ(order, QList<QTreeWidgetItem*>({a, a1, a1x, a2, b}));
    EXPECT_EQ(GetNextTreeItem(&tree, b), nullptr);
    EXPECT_EQ(GetNextTreeItem(&tree, nullptr), nullptr);
}

TEST(WindowUtils, Combos)
{
    QComboBox combo;
    FillComboSelect(&combo, {"A", "B", "A"}, "A");
    // Of two equal entries the last one wins.
    EXPECT_EQ(combo.currentIndex(), 2);
    FillComboSelect(&combo, {"C"}, "Z");
    // Filling appends to the list, and a text that is not found leaves the selection where it was.
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.count(), 4);
    FillComboFromArray(&combo, {}, "A");
    EXPECT_EQ(combo.count(), 4);
    FillComboFromArray(&combo, {"D"}, QString());
    EXPECT_EQ(combo.currentIndex(), 2);

    QComboBox other;
    FillCombo(&other, {"x", "y", "z"}, 1);
    EXPECT_EQ(other.currentText(), "y");
    SetComboDropHeight(&other, 12);
    EXPECT_EQ(other.maxVisibleItems(), 12);
}

namespace {

class CPaintRecorder : public QWidget
{
public:
    // Sums up the regions of all paint events until a test resets it.
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

} // namespace

TEST(WindowUtils, ChartCursorStrip)
{
    CPaintRecorder chart;
    chart.resize(400, 300);
    chart.show();
    // Gets the first full paint over with, so that the region cleared below collects just the
    // strip.
    QCoreApplication::processEvents();
    chart.painted = QRegion();
    InvalidateChartCursor(&chart, QRect(50, 20, 300, 250), 120);
    InvalidateChartCursor(nullptr, QRect(), 0);
    QCoreApplication::processEvents();
    // The strip runs from 10 pixels left of the cursor, 120 - 10 = 110, for 20 columns, and takes
    // its top and height from the plot rectangle. A repaint of the whole widget would fail here.
    EXPECT_EQ(chart.painted, QRegion(110, 20, 20, 250));
}
