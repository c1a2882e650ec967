#include "core/ui/images/PngIds.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/grid/SparkGrid.h"
#include "gui/ui/grid/ToolGridCtrl.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/TipWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// A logbook-like grid: one heading row, one fixed number column, 20 body rows.
struct Logbook
{
    CSparkGrid grid;
    Logbook()
    {
        grid.resize(500, 400);
        grid.SetColumnCount(4);
        grid.SetRowCount(21);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int c = 0; c < 4; ++c)
            grid.SetItemText(0, c, QStringLiteral("Spalte %1").arg(c));
        for (int r = 1; r < 21; ++r) {
            grid.SetItemText(r, 0, QString::number(r));
            for (int c = 1; c < 4; ++c)
                grid.SetItemText(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
        }
        grid.show();
    }
    COLORREF pixel(const QPoint& p) { return ToColorRef(QColor(grid.grab().toImage().pixel(p))); }
};

} // namespace

TEST(SparkGrid, CellsAndRangesFailOutsideTheGrid)
{
    Logbook f;
    EXPECT_EQ(f.grid.GetItemText(3, 2), "3/2");
    EXPECT_FALSE(f.grid.SetItemText(21, 0, "x"));
    EXPECT_FALSE(f.grid.SetItemText(0, 4, "x"));
    EXPECT_FALSE(f.grid.SetItemText(-1, 0, "x"));
    EXPECT_TRUE(f.grid.GetItemText(99, 99).isEmpty());
    EXPECT_FALSE(f.grid.SetItemData(5, -1, 7));
    EXPECT_EQ(f.grid.GetItemData(5, 9), 0);
    EXPECT_TRUE(f.grid.SetItemData(5, 1, 77));
    EXPECT_EQ(f.grid.GetItemData(5, 1), 77);
    EXPECT_FALSE(f.grid.SetRowHeight(21, 10));
    EXPECT_FALSE(f.grid.SetColumnWidth(4, 10));
    EXPECT_EQ(f.grid.GetColumnWidth(9), 0);
    EXPECT_FALSE(f.grid.MergeCells(1, 1, 30, 2));
    EXPECT_FALSE(f.grid.EnsureVisible(50, 0));
    EXPECT_FALSE(f.grid.SetFocusCell(0, 0)); // fixed cells take no focus
    EXPECT_TRUE(f.grid.SetFocusCell(2, 3));
    EXPECT_EQ(f.grid.GetFocusCell(), QPoint(3, 2));
    EXPECT_FALSE(f.grid.SetRowCount(0)); // never fewer rows than fixed ones
    // An over-long text is cut to the cell, never drawn past it.
    EXPECT_TRUE(f.grid.SetItemText(1, 1, QString(5000, QChar('W'))));
    const QRect cell = f.grid.GetCellRect(1, 1);
    const QImage img = f.grid.viewport()->grab().toImage();
    EXPECT_EQ(ToColorRef(QColor(img.pixel(cell.right() + 5, cell.center().y()))), 0xFFFFFFu);
}

TEST(SparkGrid, LookOfHeadingsAndBody)
{
    Logbook f;
    EXPECT_EQ(f.grid.GetDefaultCell(true).back, 0xD4D4D4u);
    EXPECT_TRUE(f.grid.GetDefaultCell(true).font.bold());
    EXPECT_EQ(f.grid.GetDefaultCell(false).font.pixelSize(), 11);
    EXPECT_EQ(f.grid.GetRowHeight(0), 30);
    EXPECT_EQ(f.grid.GetRowHeight(5), 30);
    // Heading row grey, body white, grid lines 0xDEDEDE on the cell edges.
    const QPoint heading = f.grid.horizontalHeader()->geometry().topLeft() + QPoint(60, 3);
    EXPECT_EQ(f.pixel(heading), 0xD4D4D4u);
    const QRect cell = f.grid.GetCellRect(2, 2);
    const QPoint inView = f.grid.viewport()->geometry().topLeft();
    EXPECT_EQ(f.pixel(inView + QPoint(cell.right() - 3, cell.top() + 2)), 0xFFFFFFu);
    EXPECT_EQ(f.pixel(inView + QPoint(cell.right(), cell.top() + 2)), 0xDEDEDEu);
    EXPECT_EQ(f.pixel(inView + QPoint(cell.left() + 5, cell.bottom())), 0xDEDEDEu);
    // Own colours of a cell win over the defaults.
    f.grid.SetItemBkColour(2, 2, 0x8080FD);
    EXPECT_EQ(f.pixel(inView + QPoint(cell.right() - 3, cell.top() + 2)), 0x8080FDu);
}

TEST(SparkGrid, CellsChangedWhileShownAreRepaintedEveryTime)
{
    // Counts the body's paints as the screen gets them.
    struct CPaints : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    Logbook f;
    f.grid.viewport()->installEventFilter(&paints);
    // Waits until no paint came for a while: what is asked is painted by then.
    const auto quiet = [&] {
        for (int calm = 0; calm < 5;) {
            const int seen = paints.count;
            QTest::qWait(50);
            calm = paints.count == seen ? calm + 1 : 0;
        }
    };
    // Changes come in bursts (a logbook filled, a grid refreshed); each burst is painted.
    for (int burst = 0; burst < 3; ++burst) {
        quiet();
        const int before = paints.count;
        for (int r = 1; r < 21; ++r)
            f.grid.SetItemText(r, 2, QStringLiteral("%1").arg(burst * 100 + r));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > before; }, 5000)) << burst;
    }
    // A change of a cell that is not shown costs no paint of its own, but shows when seen.
    quiet();
    f.grid.hide();
    const int hidden = paints.count;
    f.grid.SetItemText(5, 2, QStringLiteral("later"));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, hidden);
    f.grid.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > hidden; }, 5000));
}

TEST(SparkGrid, RowHeightZeroHidesTheRow)
{
    Logbook f;
    const int before = f.grid.GetCellRect(4, 1).top();
    EXPECT_TRUE(f.grid.SetRowHeight(3, 0));
    EXPECT_EQ(f.grid.GetRowHeight(3), 0);
    EXPECT_TRUE(f.grid.isRowHidden(2));
    EXPECT_EQ(f.grid.GetCellRect(4, 1).top(), before - 30);
    EXPECT_TRUE(f.grid.SetRowHeight(3, 22));
    EXPECT_EQ(f.grid.GetRowHeight(3), 22);
    EXPECT_FALSE(f.grid.isRowHidden(2));
    // Fixed rows may be hidden too.
    EXPECT_TRUE(f.grid.SetRowHeight(0, 0));
    EXPECT_EQ(f.grid.FixedRowsHeight(), 0);
}

TEST(SparkGrid, MergedCellsSpanTheirArea)
{
    Logbook f;
    EXPECT_TRUE(f.grid.MergeCells(2, 1, 3, 3));
    EXPECT_EQ(f.grid.rowSpan(1, 0), 2);
    EXPECT_EQ(f.grid.columnSpan(1, 0), 3);
    const QRect merged = f.grid.GetCellRect(2, 1);
    EXPECT_EQ(merged.height(), 60);
    // No grid line runs through the merged cell; its own edges and its neighbours' keep theirs.
    const QPoint inView = f.grid.viewport()->geometry().topLeft();
    const QRect single = f.grid.GetCellRect(4, 1);
    EXPECT_EQ(f.pixel(inView + QPoint(single.right(), merged.top() + 40)), 0xFFFFFFu);
    EXPECT_EQ(f.pixel(inView + QPoint(merged.left() + 5, merged.top() + 29)), 0xFFFFFFu);
    EXPECT_EQ(f.pixel(inView + QPoint(merged.right(), merged.top() + 40)), 0xDEDEDEu);
    EXPECT_EQ(f.pixel(inView + QPoint(single.right(), single.top() + 5)), 0xDEDEDEu);
    EXPECT_TRUE(f.grid.UnMergeCells(2, 1));
    EXPECT_EQ(f.grid.GetCellRect(2, 1).height(), 30);
}

TEST(SparkGrid, EditNotificationsAndReadOnlyCells)
{
    Logbook f;
    QSignalSpy ended(&f.grid, &CGridCtrl::endEdit);
    int begun = 0;
    bool allow = true;
    QObject::connect(&f.grid, &CGridCtrl::beginEdit, [&](int row, int column, bool* ok) {
        ++begun;
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
        *ok = allow;
    });
    f.grid.SetFocusCell(2, 2);
    allow = false;
    EXPECT_FALSE(f.grid.EditCell(2, 2));
    EXPECT_FALSE(f.grid.IsEditing());
    allow = true;
    EXPECT_TRUE(f.grid.EditCell(2, 2));
    ASSERT_TRUE(f.grid.IsEditing());
    auto* editor = f.grid.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("neu");
    f.grid.EndEditing();
    EXPECT_EQ(f.grid.GetItemText(2, 2), "neu");
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].toInt(), 2);
    EXPECT_EQ(ended[0][1].toInt(), 2);
    EXPECT_EQ(begun, 2);

    f.grid.SetItemState(3, 2, GVIS_READONLY);
    EXPECT_FALSE(f.grid.EditCell(3, 2));
    EXPECT_FALSE(f.grid.IsEditing());
    EXPECT_EQ(begun, 2);
}

TEST(SparkGrid, ComboCellsEditWithAList)
{
    Logbook f;
    EXPECT_TRUE(f.grid.SetCellCombo(4, 1, {"aus", "ein"}));
    EXPECT_FALSE(f.grid.SetCellCombo(0, 1, {"x"}));
    EXPECT_TRUE(f.grid.EditCell(4, 1));
    auto* combo = f.grid.viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    f.grid.EndEditing();
    EXPECT_EQ(f.grid.GetItemText(4, 1), "ein");
}

TEST(SparkGrid, DeleteKeyAsksAndCanBeRefused)
{
    Logbook f;
    f.grid.EnableRowDeletion(true);
    bool allow = false;
    QList<int> asked;
    QObject::connect(&f.grid, &CGridCtrl::deleteQuery, [&](const QList<int>& rows, bool* ok) {
        asked = rows;
        *ok = allow;
    });
    QSignalSpy deleted(&f.grid, &CGridCtrl::rowDeleted);
    f.grid.selectRow(4); // grid rows 5
    f.grid.selectionModel()->select(f.grid.Model()->BodyIndex(7, 1),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&f.grid, Qt::Key_Delete);
    EXPECT_EQ(asked, QList<int>({5, 7}));
    EXPECT_EQ(f.grid.GetRowCount(), 21);
    EXPECT_EQ(deleted.count(), 0);
    allow = true;
    QTest::keyClick(&f.grid, Qt::Key_Delete);
    EXPECT_EQ(f.grid.GetRowCount(), 19);
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted[0][0].toInt(), 7);
    EXPECT_EQ(deleted[1][0].toInt(), 5);
    EXPECT_EQ(f.grid.GetItemText(5, 1), "6/1");
    // Without row deletion the key does nothing to the rows.
    f.grid.EnableRowDeletion(false);
    f.grid.selectRow(0);
    QTest::keyClick(&f.grid, Qt::Key_Delete);
    EXPECT_EQ(f.grid.GetRowCount(), 19);
}

TEST(SparkGrid, ColumnsFitAndStretch)
{
    Logbook f;
    f.grid.SetItemText(3, 2, "ein sehr langer Eintrag im Logbuch");
    f.grid.AutoSizeColumn(2);
    EXPECT_GT(f.grid.GetColumnWidth(2), QFontMetrics(GetStyleFont(1)).horizontalAdvance("ein sehr langer Eintrag"));
    f.grid.SetColumnWidth(1, 50);
    f.grid.SetColumnWidth(2, 50);
    f.grid.SetColumnWidth(3, 50);
    f.grid.ExpandColumnsToFit();
    EXPECT_EQ(f.grid.GetColumnWidth(1) + f.grid.GetColumnWidth(2) + f.grid.GetColumnWidth(3),
              f.grid.viewport()->width());
    f.grid.SetColumnWidth(3, 30);
    f.grid.ExpandLastColumn();
    EXPECT_EQ(f.grid.GetColumnWidth(1) + f.grid.GetColumnWidth(2) + f.grid.GetColumnWidth(3),
              f.grid.viewport()->width());
    EXPECT_TRUE(f.grid.SetColumnWidth(0, 40));
    EXPECT_EQ(f.grid.verticalHeader()->width(), 40);
    EXPECT_TRUE(f.grid.SetItemImage(2, 1, IDP_STATE_OK));
    EXPECT_EQ(f.grid.GetItemImage(2, 1), IDP_STATE_OK);
    // Ensuring a far row visible scrolls to it.
    EXPECT_TRUE(f.grid.EnsureVisible(20, 1));
    EXPECT_TRUE(f.grid.viewport()->rect().intersects(f.grid.GetCellRect(20, 1)));
    // Also rows just appended, before the view has laid them out.
    ASSERT_TRUE(f.grid.SetRowCount(120));
    EXPECT_TRUE(f.grid.EnsureVisible(119, 1));
    EXPECT_TRUE(f.grid.viewport()->rect().intersects(f.grid.GetCellRect(119, 1)));
}

TEST(SparkGrid, RowCountChangesKeepTheViewsState)
{
    Logbook f;
    f.grid.SetColumnWidth(2, 123);
    f.grid.SetRowHeight(5, 0);
    ASSERT_TRUE(f.grid.MergeCells(3, 1, 3, 2));
    ASSERT_TRUE(f.grid.EditCell(7, 2));
    ASSERT_TRUE(f.grid.IsEditing());
    // Rows appended one by one (as a logbook grows) and rows cut off at the end.
    for (int rows = 22; rows <= 25; ++rows)
        ASSERT_TRUE(f.grid.SetRowCount(rows));
    EXPECT_TRUE(f.grid.GetItemText(24, 1).isEmpty());
    EXPECT_EQ(f.grid.GetRowHeight(24), f.grid.GetDefaultCell(false).height);
    f.grid.SetItemText(24, 1, "neu");
    EXPECT_EQ(f.grid.GetItemText(24, 1), "neu");
    ASSERT_TRUE(f.grid.SetRowCount(10));
    EXPECT_EQ(f.grid.GetRowCount(), 10);
    EXPECT_TRUE(f.grid.IsEditing()) << "the open editor stays";
    EXPECT_EQ(f.grid.GetFocusCell(), QPoint(2, 7));
    EXPECT_EQ(f.grid.GetRowHeight(5), 0) << "the hidden row stays hidden";
    EXPECT_EQ(f.grid.columnSpan(3 - 1, 1 - 1), 2) << "merged cells stay merged";
    EXPECT_EQ(f.grid.GetColumnWidth(2), 123);
    EXPECT_EQ(f.grid.GetItemText(9, 3), "9/3");
    // Columns likewise.
    ASSERT_TRUE(f.grid.SetColumnCount(5));
    EXPECT_EQ(f.grid.GetColumnWidth(2), 123);
    EXPECT_TRUE(f.grid.IsEditing());
    ASSERT_TRUE(f.grid.SetColumnCount(4));
    EXPECT_EQ(f.grid.GetItemText(9, 3), "9/3");
}

TEST(SparkGrid, CellMarginIsAnOption)
{
    Logbook f;
    f.grid.SetItemText(2, 1, "Messwert");
    const auto widthWith = [&](int margin) {
        f.grid.GetDefaultCell(false).margin = margin;
        f.grid.GetDefaultCell(true).margin = margin;
        f.grid.AutoSizeColumn(1);
        return f.grid.GetColumnWidth(1);
    };
    EXPECT_EQ(f.grid.GetDefaultCell(false).margin, 4);
    const int four = widthWith(4);
    EXPECT_EQ(widthWith(5), four + 2);
    // The text starts at the margin: a left-aligned "I" in a cell of its own.
    f.grid.SetItemText(2, 1, "I");
    f.grid.SetItemFgColour(2, 1, 0x000000);
    for (int margin : {4, 5}) {
        f.grid.GetDefaultCell(false).margin = margin;
        f.grid.Refresh();
        const QRect cell = f.grid.GetCellRect(2, 1);
        const QImage img = f.grid.viewport()->grab(cell).toImage();
        int first = -1;
        for (int x = 0; x < img.width() && first < 0; ++x)
            for (int y = 2; y < img.height() - 2; ++y)
                if (qGray(img.pixel(x, y)) < 128) {
                    first = x;
                    break;
                }
        EXPECT_NEAR(first, margin, 1) << margin;
    }
}

TEST(SparkGrid, LastColumnFillsButKeepsItsMinimumWidth)
{
    Logbook f;
    const int view = f.grid.viewport()->width();
    f.grid.SetColumnWidth(1, 100);
    f.grid.SetColumnWidth(2, 100);
    f.grid.SetColumnWidth(3, 30);
    f.grid.ExpandLastColumn();
    EXPECT_EQ(f.grid.GetColumnWidth(3), view - 200);
    // Wider columns before it leave it its minimum width, by default 20.
    f.grid.SetColumnWidth(1, view);
    f.grid.ExpandLastColumn();
    EXPECT_EQ(f.grid.GetColumnWidth(3), CGridCtrl::kDefaultLastColumnMinWidth);
    f.grid.SetLastColumnMinWidth(50);
    f.grid.ExpandLastColumn();
    EXPECT_EQ(f.grid.GetColumnWidth(3), 50);
    // A hidden last column leaves the stretching to the one before it.
    f.grid.SetColumnWidth(1, 100);
    f.grid.SetColumnWidth(3, 0);
    f.grid.ExpandLastColumn();
    EXPECT_EQ(f.grid.GetColumnWidth(2), view - 100);
    EXPECT_EQ(f.grid.GetColumnWidth(3), 0);
}

TEST(SparkGrid, HeaderEndDragReportsTheColumn)
{
    Logbook f;
    QSignalSpy dragged(&f.grid, &CGridCtrl::headerEndDrag);
    QHeaderView* header = f.grid.horizontalHeader();
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, 10), header->viewport()->mapToGlobal(QPointF(edge + 30, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, 10));
    ASSERT_EQ(dragged.count(), 1);
    EXPECT_EQ(dragged[0][0].toInt(), 2);
}

namespace {
// Three columns, one heading row and five body rows, shown; column 2 has no tips.
class TipGrid : public CToolGridCtrl
{
public:
    TipGrid()
    {
        resize(400, 300);
        SetColumnCount(3);
        SetRowCount(6);
        SetFixedRowCount(1);
        show();
    }
    QString GetCellToolTip(int row, int column, int) override
    {
        return column == 2 ? QString() : QStringLiteral("Zeile %1").arg(row);
    }
    // The pointer moves to the middle of a cell.
    void Move(int row, int column)
    {
        const QPoint p = GetCellRect(row, column).center();
        QTest::mouseMove(viewport(), p);
        QMouseEvent e(QEvent::MouseMove, QPointF(p), viewport()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &e);
    }
};
} // namespace

TEST(ToolGridCtrl, TipFollowsRowsAndHidesOnEmptyTexts)
{
    TipGrid grid;
    const auto move = [&](int row, int column) { grid.Move(row, column); };
    move(2, 0);
    EXPECT_TRUE(grid.IsTipShown());
    EXPECT_EQ(grid.GetTipText(), "Zeile 2");
    const QPoint place = grid.GetTipPlace();
    move(2, 1); // same row, other column: unchanged
    EXPECT_EQ(grid.GetTipPlace(), place);
    move(3, 1);
    EXPECT_EQ(grid.GetTipRow(), 3);
    move(3, 2); // empty text hides
    EXPECT_FALSE(grid.IsTipShown());
    EXPECT_EQ(grid.GetTipRow(), -1);
    move(3, 0);
    EXPECT_TRUE(grid.IsTipShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid.viewport(), &leave);
    EXPECT_FALSE(grid.IsTipShown());
    // Near the bottom of the screen the tip goes above the cell.
    EXPECT_EQ(CToolGridCtrl::TipPlace(QPoint(100, 100), 40, 1000), QPoint(125, 125));
    EXPECT_EQ(CToolGridCtrl::TipPlace(QPoint(100, 960), 40, 1000), QPoint(125, 985 - 70));
}

TEST(ToolGridCtrl, TipTakesTheTooltipsSizeInPointsOrPixels)
{
    const QFont saved = QToolTip::font();
    QFont points = saved;
    points.setPointSizeF(17);
    QFont pixels = saved;
    pixels.setPixelSize(19);
    for (const QFont& tipFont : {points, pixels}) {
        QToolTip::setFont(tipFont);
        CToolGridCtrl grid;
        const QFont font = grid.TipWindow()->font();
        EXPECT_EQ(font.pixelSize(), tipFont.pixelSize());
        EXPECT_EQ(font.pointSizeF(), tipFont.pointSizeF());
    }
    QToolTip::setFont(saved);
}

namespace {
// The tooltip windows on the screen.
QList<QWidget*> VisibleTips()
{
    QList<QWidget*> tips;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip)
            tips << w;
    return tips;
}
} // namespace

TEST(ToolGridCtrl, TipLastsThroughClicksAndFitsItsText)
{
    TipGrid grid;
    const auto move = [&](int row, int column) { grid.Move(row, column); };
    move(2, 0);
    ASSERT_EQ(VisibleTips().size(), 1);
    QWidget* tip = VisibleTips().front();
    // Short texts make a narrow tip; the pointer passes through it to the grid.
    EXPECT_LT(tip->width(), CToolGridCtrl::kMaxTipWidth / 2);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowTransparentForInput);
    // A click into the row (as when a value is edited) leaves the tip where it is, and
    // moving on in the same row keeps it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetCellRect(2, 1).center());
    QCoreApplication::processEvents();
    move(2, 1);
    EXPECT_EQ(VisibleTips().size(), 1);
    EXPECT_TRUE(grid.IsTipShown());
    // Leaving hides it, coming back shows it again.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid.viewport(), &leave);
    EXPECT_TRUE(VisibleTips().isEmpty());
    move(2, 1);
    EXPECT_EQ(VisibleTips().size(), 1);
    // Hiding the grid (another screen) takes the tip away.
    grid.hide();
    EXPECT_TRUE(VisibleTips().isEmpty());
}
