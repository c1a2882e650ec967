/*
 * Tests a grouped value tree and a list whose rows can be dragged and deleted. A source hands
 * entries to the tree by index; Fill groups them and applies a text filter and a numeric-only
 * switch, and the selection is read back as a pointer to the definition behind the item. Addresses
 * thus serve as identity, so entries have to stay in place while a tree refers to them. The list
 * gets mouse and key events while shown, then its row order and signals are compared.
 */
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"
#include "gui/ui/grid/TreeValues.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A catalogue version of our own making: coordinate letters, menu, text, numeric.
class Version : public CValueTreeSource
{
public:
    // All entries must be added before a tree is filled: a later push_back may reallocate the
    // vector and leave the definition pointers dangling.
    std::vector<sValueTreeEntry> entries;
    Version()
    {
        add("VOS1", "A", "Pfade", "Schallgeschwindigkeit 1", true);
        add("VOS2", "A", "Pfade", "Schallgeschwindigkeit 2", true);
        add("TAG", "B", "Gerät", "Messstellenname", false);
        add("QV", "C", "Durchfluss", "Volumendurchfluss", true);
        add("VOS3", "A", "Pfade", "Schallgeschwindigkeit 3", true);
    }
    void add(const char* macro, const char* prefix, const char* menu, const char* text, bool numeric)
    {
        // &entries only fills the definition field for now; Entry() replaces it with the element's
        // own address.
        entries.push_back({&entries, macro, prefix, menu, text, numeric});
    }
    int Count() const override { return static_cast<int>(entries.size()); }
    // Returns a copy whose definition points at the stored element, so the pointer outlives the
    // returned value. i must lie in 0 to Count() - 1.
    sValueTreeEntry Entry(int i) const override
    {
        sValueTreeEntry e = entries[static_cast<size_t>(i)];
        e.definition = &entries[static_cast<size_t>(i)];
        return e;
    }
    bool MatchesFilter(int i, const QString& filter) const override
    {
        return filter.isEmpty() || entries[static_cast<size_t>(i)].displayText.contains(filter, Qt::CaseInsensitive);
    }
};

// Flattens the tree to one "text:child count" string per top-level item, so that a single
// comparison covers the order, texts and sizes of the groups.
QStringList Groups(const QTreeWidget& tree)
{
    QStringList g;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        g << QStringLiteral("%1:%2").arg(tree.topLevelItem(i)->text(0)).arg(tree.topLevelItem(i)->childCount());
    return g;
}

} // namespace

TEST(TreeValues, GroupsFollowTheCoordinateLetters)
{
    Version v;
    CTreeValues tree;
    tree.Fill(v, QString(), false);
    // "A" returns after other groups: a second group with the same text.
    EXPECT_EQ(Groups(tree), QStringList({"Pfade:2", "Gerät:1", "Durchfluss:1", "Pfade:1"}));
    tree.Fill(v, QString(), true);
    // Without its only entry the B group vanishes, but VOS3 stays apart from VOS1 and VOS2 because
    // QV still lies between them.
    EXPECT_EQ(Groups(tree), QStringList({"Pfade:2", "Durchfluss:1", "Pfade:1"}));
    tree.Fill(v, "nichts passt", false);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(tree.GetFilter(), "nichts passt");
}

TEST(TreeValues, RefillKeepsTheSelectedDefinition)
{
    Version v;
    CTreeValues tree;
    tree.Fill(v, QString(), false);
    tree.setCurrentItem(tree.topLevelItem(0)->child(1));
    EXPECT_EQ(tree.GetSelectedDefinition(), &v.entries[1]);
    tree.Fill(v, "schall", false);
    EXPECT_EQ(tree.GetSelectedDefinition(), &v.entries[1]);
    EXPECT_TRUE(tree.currentItem()->parent()->isExpanded());
    // Only QV passes now. With VOS2 gone from the tree the selection becomes null instead of
    // moving to another entry.
    tree.Fill(v, "volumen", false);
    EXPECT_EQ(tree.GetSelectedDefinition(), nullptr);
    // Group items carry no definition.
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_EQ(tree.GetSelectedDefinition(), nullptr);
}

namespace {
// The first column spells the row order; the second ("a!" for "a") shows whether a whole row moved
// and not just its first text.
struct DragList
{
    CListCtrlDragOrder list;
    DragList()
    {
        list.setColumnCount(2);
        for (const char* name : {"a", "b", "c", "d"})
            list.addTopLevelItem(new QTreeWidgetItem(QStringList({name, QStringLiteral("%1!").arg(name)})));
        list.resize(200, 200);
        list.show();
    }
    QString order() const
    {
        QString s;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            s += list.topLevelItem(i)->text(0);
        return s;
    }
    // Plays a complete drag in viewport coordinates. The move event is built by hand so that it
    // carries the left button as held.
    void drag(int from, const QPoint& to)
    {
        const QPoint start = list.visualItemRect(list.topLevelItem(from)).center();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), list.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, to);
    }
};
} // namespace

// The final index depends on the direction. Downwards it is one less than the target's, because
// taking the row out moves the target up: row 0 dropped on row 3 ends at 2 ("abcd" to "bcad").
// Upwards it is the target's own: row 3 dropped on row 0 ends at 0 ("badc" to "cbad").
TEST(ListCtrlDragOrder, DroppedRowLandsBeforeTheTarget)
{
    DragList f;
    f.drag(0, f.list.visualItemRect(f.list.topLevelItem(1)).center());
    EXPECT_EQ(f.order(), "abcd"); // onto the row just below: unchanged
    f.drag(0, f.list.visualItemRect(f.list.topLevelItem(3)).center());
    EXPECT_EQ(f.order(), "bcad");
    EXPECT_EQ(f.list.topLevelItem(2)->text(1), "a!");
    f.drag(1, QPoint(20, 180)); // below the last row: to the end
    EXPECT_EQ(f.order(), "badc");
    f.drag(3, f.list.visualItemRect(f.list.topLevelItem(0)).center());
    EXPECT_EQ(f.order(), "cbad");
    EXPECT_FALSE(f.list.MoveRow(9, 0));
}

TEST(ListCtrlDragOrder, DeleteAndSelectAll)
{
    DragList f;
    QTest::keyClick(&f.list, Qt::Key_Delete); // nothing selected
    EXPECT_EQ(f.order(), "abcd");
    f.list.topLevelItem(1)->setSelected(true);
    f.list.topLevelItem(2)->setSelected(true);
    QTest::keyClick(&f.list, Qt::Key_Delete);
    EXPECT_EQ(f.order(), "ad");
    QTest::keyClick(&f.list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.list.selectedItems().size(), 2);
    f.list.clear();
    QTest::keyClick(&f.list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(f.list.selectedItems().isEmpty());
}

TEST(ListCtrlDragOrder, DraggedRowIsShownAndMovesAreReported)
{
    DragList f;
    QSignalSpy moved(&f.list, &CListCtrlDragOrder::rowMoved);
    const QRect rowC = f.list.visualItemRect(f.list.topLevelItem(2));
    const QPoint start = f.list.visualItemRect(f.list.topLevelItem(0)).center();
    // Press, move and release are sent singly instead of through drag(), because the picture and
    // the line can only be checked before the release.
    QTest::mousePress(f.list.viewport(), Qt::LeftButton, {}, start);
    const QPoint to(start.x(), rowC.center().y());
    QMouseEvent move(QEvent::MouseMove, QPointF(to), f.list.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.list.viewport(), &move);
    // While dragging: the row's picture at the pointer, the line above the row under it.
    ASSERT_TRUE(f.list.IsDragging());
    EXPECT_TRUE(f.list.DragImage()->isVisible());
    EXPECT_FALSE(f.list.DragImage()->pixmap().isNull());
    EXPECT_EQ(f.list.DragImage()->pos(), QPoint(0, to.y()));
    EXPECT_TRUE(f.list.DropMark()->isVisible());
    EXPECT_LE(std::abs(f.list.DropMark()->y() - rowC.top()), 1);
    QTest::mouseRelease(f.list.viewport(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(f.list.DragImage()->isVisible());
    EXPECT_FALSE(f.list.DropMark()->isVisible());
    EXPECT_EQ(f.order(), "bacd");
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 0);
    // The second argument is the row's final index, not that of the row it was dropped on: "a"
    // went onto "c" at 2 and ends at 1.
    EXPECT_EQ(moved[0][1].toInt(), 1);
    // A drop that changes nothing reports nothing.
    f.drag(1, f.list.visualItemRect(f.list.topLevelItem(2)).center());
    EXPECT_EQ(moved.count(), 1);
}

// Rows go from the top down, and the signal carries the index valid at that moment, so a receiver
// mirroring the list can erase the reported index directly.
TEST(ListCtrlDragOrder, DeletionsAreReportedRowByRow)
{
    DragList f;
    QSignalSpy deleted(&f.list, &CListCtrlDragOrder::rowDeleted);
    f.list.topLevelItem(1)->setSelected(true);
    f.list.topLevelItem(3)->setSelected(true);
    QTest::keyClick(&f.list, Qt::Key_Delete);
    EXPECT_EQ(f.order(), "ac");
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted[0][0].toInt(), 1);
    EXPECT_EQ(deleted[1][0].toInt(), 2); // "d" was at 2 once "b" had gone
}

TEST(TreeValues, FillsFromACatalogueVersion)
{
    struct Def { const char* macro; const char* letters; const char* text; int type; };
    const Def defs[] = {{"VOS1", "A", "Schallgeschwindigkeit 1", TYPE_FLOAT},
                        {"TAG", "B", "Messstellenname", TYPE_TEXT},
                        {"QV", "C", "Volumendurchfluss", TYPE_FLOAT}};
    std::vector<std::unique_ptr<Cusewert>> owned;
    // Only raw pointers go into version, so owned has to keep the definitions alive; being
    // declared first, it is destroyed after version and tree.
    CUSMWerte version(2, "USM_2");
    for (const Def& d : defs) {
        auto def = std::make_unique<Cusewert>();
        def->macro = d.macro;
        def->coordLetters = d.letters;
        def->type = d.type;
        // The same string in every slot makes the test independent of which of the texts the tree
        // displays.
        for (QString& t : def->texts)
            t = d.text;
        // The raw pointer has to be taken before the move below, which leaves def empty.
        version.push_back(def.get());
        owned.push_back(std::move(def));
    }
    CTreeValues tree;
    tree.Fill(&version, QString(), false);
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(2)->child(0)->text(0), "Volumendurchfluss");
    tree.Fill(&version, QString(), true);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    tree.Fill(&version, "durch", false);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    EXPECT_EQ(tree.GetSelectedDefinition(), owned[2].get());
}
