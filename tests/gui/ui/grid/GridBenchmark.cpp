// Benchmark, not a test: the program's grid beside a plain QTableWidget doing the same work,
// on a logbook-sized table of 10,000 rows of 8 columns: fill, repaint, scroll, fill and
// repaint, and rows appended one by one as a logbook grows while shown. Goals: appending at
// most the QTableWidget's time, fill and repaint at most half of it; scrolling (each jump
// shows texts not drawn before) is shown for comparison. Run build/bench_ui_grid;
// it needs no display.
#include "gui/ui/grid/SparkGrid.h"
#include "support/SideBySide.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <functional>
#include <memory>

namespace {

constexpr int kRows = 10000, kColumns = 8, kRounds = 9;
constexpr QSize kSize(1000, 700);
// The largest share of the QTableWidget's time that meets the goal; the fill goal also judges the
// plain repaint.
constexpr double kFillGoal = 0.5, kAppendGoal = 1.0;

// Both tables take their cell texts from here with the same body row, counted from 1, so they hold
// equal strings: row 1, column 0 is "1.0".
QString Text(int r, int c) { return QStringLiteral("%1.%2").arg(r).arg(c); }

// The same table both ways: a header row and kRows body rows.
struct sOurs
{
    std::unique_ptr<CSparkGrid> grid = std::make_unique<CSparkGrid>();

    // The header is row 0 of the grid itself, hence one row more than kRows, and body row r is
    // also grid row r. With redrawOff the switch encloses the whole fill, the headers included.
    void Fill(bool redrawOff)
    {
        if (redrawOff)
            grid->SetRedraw(false);
        grid->SetColumnCount(kColumns);
        grid->SetRowCount(kRows + 1);
        grid->SetFixedRowCount(1);
        for (int c = 0; c < kColumns; ++c)
            grid->SetItemText(0, c, QStringLiteral("Spalte %1").arg(c));
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                grid->SetItemText(r, c, Text(r, c));
        if (redrawOff)
            grid->SetRedraw(true);
    }
    // Shown before the loop, so each row is added to a visible grid. The count grows to r + 1
    // because of the header row. Events run once at the end, which brings the work the loop left
    // pending into the measured call.
    void Append(int rows)
    {
        grid->SetColumnCount(kColumns);
        grid->SetRowCount(1);
        grid->SetFixedRowCount(1);
        grid->show();
        for (int r = 1; r <= rows; ++r) {
            grid->SetRowCount(r + 1);
            grid->SetItemText(r, 0, QString::number(r));
        }
        QCoreApplication::processEvents();
    }
    QWidget* Widget() { return grid.get(); }
    QScrollBar* Bar() { return grid->verticalScrollBar(); }
};

// Has the same member names as sOurs, as the templates below are compiled for both; a method added
// to one for their use is needed in the other too.
struct sPeer
{
    std::unique_ptr<QTableWidget> grid = std::make_unique<QTableWidget>();

    void Fill(bool redrawOff)
    {
        if (redrawOff)
            grid->setUpdatesEnabled(false);
        grid->setColumnCount(kColumns);
        grid->setRowCount(kRows);
        for (int c = 0; c < kColumns; ++c)
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("Spalte %1").arg(c)));
        // The header is apart from the rows here, so body row r goes to index r - 1: row 1 to 0,
        // row 10,000 to 9,999. The table takes ownership of the items.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                grid->setItem(r - 1, c, new QTableWidgetItem(Text(r, c)));
        if (redrawOff)
            grid->setUpdatesEnabled(true);
    }
    void Append(int rows)
    {
        grid->setColumnCount(kColumns);
        grid->show();
        for (int r = 1; r <= rows; ++r) {
            grid->setRowCount(r);
            grid->setItem(r - 1, 0, new QTableWidgetItem(QString::number(r)));
        }
        QCoreApplication::processEvents();
    }
    QWidget* Widget() { return grid.get(); }
    QScrollBar* Bar() { return grid->verticalScrollBar(); }
};

// render() paints at once into the image instead of waiting for a paint event, so the cost falls
// inside the measured call.
void Paint(QWidget* widget, QImage& target)
{
    QPainter p(&target);
    widget->render(&p);
}

// Each call of the returned function builds a new table, so no round finds cells left by the one
// before; building and destroying it belong to the call.
template <typename T> std::function<void()> FillCase(bool redrawOff, bool shown)
{
    return [=] {
        T t;
        t.Widget()->resize(kSize);
        if (shown)
            t.Widget()->show();
        t.Fill(redrawOff);
        QCoreApplication::processEvents();
    };
}

template <typename T> std::function<void()> FillAndPaintCase()
{
    return [] {
        T t;
        t.Widget()->resize(kSize);
        t.Widget()->show();
        t.Fill(true);
        QImage target(kSize, QImage::Format_RGB32);
        Paint(t.Widget(), target);
    };
}

template <typename T> std::function<void()> AppendCase(int rows)
{
    return [=] {
        T t;
        t.Widget()->resize(kSize);
        t.Append(rows);
    };
}

// Repaints of a filled, shown table; with scroll, each after a jump of the scroll bar.
template <typename T> std::shared_ptr<T> Filled()
{
    // The table is filled, shown and given its events here, outside the measured functions, so the
    // repaint cases start from a settled widget.
    auto t = std::make_shared<T>();
    t->Widget()->resize(kSize);
    t->Fill(true);
    t->Widget()->show();
    QCoreApplication::processEvents();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    bench::TakeOnce(argc, argv);
    // A benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform variable while this object is built, so it has to be set before, and
    // no widget may be created earlier.
    QApplication app(argc, argv);
    bench::PrintHeader("QTW ms");
    bench::Print("fill 10,000 x 8, redraw off", bench::SideBySide(kRounds, FillCase<sOurs>(true, false), FillCase<sPeer>(true, false)),
                 kFillGoal);
    bench::Print("fill 10,000 x 8 while shown", bench::SideBySide(kRounds, FillCase<sOurs>(false, true), FillCase<sPeer>(false, true)),
                 kFillGoal);
    bench::Print("fill 10,000 x 8 and repaint", bench::SideBySide(kRounds, FillAndPaintCase<sOurs>(), FillAndPaintCase<sPeer>()),
                 kFillGoal);
    {
        // Both tables live to the end of this block, and the functions below use them by reference
        // round after round.
        const auto ours = Filled<sOurs>();
        const auto peer = Filled<sPeer>();
        QImage target(kSize, QImage::Format_RGB32);
        constexpr int kPaints = 20;
        bench::Print("repaint x20", bench::SideBySide(kRounds, [&] { for (int i = 0; i < kPaints; ++i) Paint(ours->Widget(), target); },
                                                      [&] { for (int i = 0; i < kPaints; ++i) Paint(peer->Widget(), target); }),
                     kFillGoal);
        // One counter serves both tables and is not reset between rounds, so the jumps go on from
        // where the last call stopped.
        int step = 0;
        const auto scroll = [&](auto& t) {
            for (int i = 0; i < kPaints; ++i) {
                // Wraps at each bar's own maximum: with 10,000, step 1 gives 997 and step 11 gives
                // 10,967 % 10,000 = 967, not a place already shown. The maximum must not be 0,
                // which holds as 10,000 rows are far taller than the widget.
                t->Bar()->setValue((++step * 997) % t->Bar()->maximum());
                Paint(t->Widget(), target);
            }
        };
        bench::Print("scroll and repaint x20", bench::SideBySide(kRounds, [&] { scroll(ours); }, [&] { scroll(peer); }),
                     bench::NO_GOAL);
    }
    // Four times the rows should take about four times as long if the cost of a row does not
    // depend on the table's length; clearly more means that it grows.
    for (int rows : {1000, 4000}) {
        // Kept in a variable because constData() points into it while the line is printed.
        const QByteArray what = QStringLiteral("append %1 rows one by one, shown").arg(rows).toLatin1();
        bench::Print(what.constData(), bench::SideBySide(kRounds, AppendCase<sOurs>(rows), AppendCase<sPeer>(rows)), kAppendGoal);
    }
    return 0;
}
