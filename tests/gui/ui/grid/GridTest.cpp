#include "gui/ui/draw/DrawText.h"
#include "gui/ui/grid/SparkGrid.h"
#include "gui/ui/grid/ToolGridCtrl.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/style/UiStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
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
class TipGrid : public CToolGridCtrl
{
public:
    QString GetCellToolTip(int row, int column, int) override
    {
        return column == 2 ? QString() : QStringLiteral("Zeile %1").arg(row);
    }
};
} // namespace

TEST(ToolGridCtrl, TipFollowsRowsAndHidesOnEmptyTexts)
{
    TipGrid grid;
    grid.resize(400, 300);
    grid.SetColumnCount(3);
    grid.SetRowCount(6);
    grid.SetFixedRowCount(1);
    grid.show();
    auto move = [&](int row, int column) {
        const QPoint p = grid.GetCellRect(row, column).center();
        QMouseEvent e(QEvent::MouseMove, QPointF(p), grid.viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &e);
    };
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
