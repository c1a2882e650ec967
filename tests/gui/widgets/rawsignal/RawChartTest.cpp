// The raw-signal chart as a window without a meter's reads: curves per meter kind, files
// loaded and dropped, the common length on the chart, late completions after a clear.
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/raw/RawReader.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "gui/widgets/rawsignal/RawChart.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "support/MessageBoxCapture.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Builds one record for a raw data file. The samples are a sawtooth from 0 to 99, negated for the
// down direction, so a value gives its place away: sample 999 is 99 upstream and -99 downstream.
// All RAW_SAMPLE_COUNT samples are filled whatever fifo says, so a shorter curve can only come
// from the header's FifoSize.
sRawFilePath FilePath(int index, int fifo)
{
    sRawFilePath p;
    p.index = index;
    SetRawHeaderInt16(p.header.data(), RawHeaderField::FifoSize, static_cast<std::int16_t>(fifo));
    for (int k = 0; k < RAW_SAMPLE_COUNT; ++k) {
        p.up[static_cast<size_t>(k)] = static_cast<float>(k % 100);
        p.down[static_cast<size_t>(k)] = -static_cast<float>(k % 100);
    }
    return p;
}

class RawChart : public testing::Test
{
protected:
    RawChart() : m_chart(&m_selector) { m_chart.resize(800, 400); }

    // Writes the file under the test's temporary folder and gives back its full path. The QFile
    // closes on return, so the bytes are on disk before a caller loads them. The open is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString WriteFile(const QString& name, const std::vector<sRawFilePath>& paths)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BuildRawDataFile(QStringLiteral("M7"), paths));
        return path;
    }

    // Plays a drag as two synchronous events, so the result can be checked as soon as this
    // returns. The enter has to come first: QApplication passes a drop on to the widget that
    // accepted the enter, and a refused enter therefore also stops the drop.
    void Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&m_chart, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&m_chart, &drop);
    }

    QTemporaryDir m_dir;
    CMessageBoxCapture m_boxes;
    // Declared before the chart, which keeps a pointer to it: it is built first and destroyed
    // last.
    CWidgetRawDataSelector m_selector;
    CWidgetPERawData m_chart;
};

TEST_F(RawChart, CurvesAndRowsFollowTheMeterKind)
{
    // Without a meter the chart has curves for eight paths in two directions, 8 * 2 = 16.
    EXPECT_EQ(m_chart.Chart()->CurveCount(), 16);
    CUSM three("Drei", 0, 0);
    three.SetPathMask(QStringLiteral("11100000"));
    ASSERT_TRUE(three.IsThreePath());
    m_chart.SetMeter(&three);
    EXPECT_EQ(m_chart.Chart()->CurveCount(), 6);
    // Three rows of 74 pixels below a top margin of 10: 10 + 3 * 74 = 232.
    EXPECT_EQ(m_selector.GetContentSize().height(), 232);
    EXPECT_EQ(m_selector.Layout().size(), 3u);

    CUSM eight("Acht", 0, 0);
    eight.SetPathMask(QStringLiteral("11011111"));
    m_chart.SetMeter(&eight);
    EXPECT_EQ(m_chart.Chart()->CurveCount(), 16);
    // 10 + 8 * 74 = 602: the height, like the curve count of 16, goes by the eight-path kind,
    // while the layout below holds just the seven active rows.
    EXPECT_EQ(m_selector.GetContentSize().height(), 602);
    // The inactive third path takes no room: path 4 moves up.
    ASSERT_EQ(m_selector.Layout().size(), 7u);
    EXPECT_EQ(m_selector.Layout()[2].path, 3);
    // Rows are placed by their position in the layout: the third one starts at 158, whereas the
    // path index 3 would give 10 + 3 * 74 = 232.
    EXPECT_EQ(m_selector.Layout()[2].label.y(), 10 + 2 * 74);
    // The meters are locals and the chart belongs to the fixture, so the chart has to let go of
    // them before they are destroyed.
    m_chart.SetMeter(nullptr);
}

TEST_F(RawChart, AFileDrawsItsPathsOverTheLongestAndPadsTheShorter)
{
    const QString file = WriteFile(QStringLiteral("zwei.bin"), {FilePath(0, 1000), FilePath(2, 2048)});
    ASSERT_TRUE(m_chart.LoadRawDataFile(file));
    EXPECT_TRUE(m_chart.IsFromFile());
    EXPECT_FALSE(m_chart.HasLiveData());
    EXPECT_EQ(m_chart.GetFileComment(), QStringLiteral("M7"));
    EXPECT_EQ(m_chart.Signals().GetCommonLength(), 2048);
    EXPECT_EQ(m_chart.Chart()->GetVisibleXRange().max, 2048);
    // A curve's number is path * 2 + direction: 0 and 1 belong to the first path with its 1000
    // samples, 4 to the third path with 2048, and 2 to the second path, which the file does not
    // hold.
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(0), 1000);
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(1), 1000);
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(4), 2048);
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(2), 0);
    ASSERT_EQ(m_chart.Chart()->LegendRowCount(), 4);
    EXPECT_TRUE(m_selector.IsLoadedFileMode());
    EXPECT_TRUE(m_selector.IsShown(2, 1));

    // The legend's cells at the curves' edges.
    m_chart.MoveCursor(999.5);
    // A position between two samples reads the lower one: 999.5 gives sample 999, whose value is
    // 999 % 100 = 99.
    EXPECT_EQ(m_chart.Chart()->LegendCell(0, 1), QStringLiteral("x: 999"));
    EXPECT_EQ(m_chart.Chart()->LegendCell(0, 2), QStringLiteral("y: 99"));
    m_chart.MoveCursor(1000);
    // Position 1000 is one past the end of the short curve, so its cells go blank, while row 2,
    // the long curve, still has a sample there.
    EXPECT_EQ(m_chart.Chart()->LegendCell(0, 1), QString());
    EXPECT_EQ(m_chart.Chart()->LegendCell(2, 1), QStringLiteral("x: 1000"));
    // Must not be cut towards zero, which would read sample 0 for a cursor left of the axis.
    m_chart.MoveCursor(-0.5);
    EXPECT_EQ(m_chart.Chart()->LegendCell(2, 2), QString());
    m_chart.MoveCursor(RAW_CURSOR_OFF);
    EXPECT_EQ(m_chart.Chart()->LegendCell(2, 1), QString());

    // Off and on again in file mode: drawn from the stored data.
    m_chart.SetDirectionSelected(0, 0, false);
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(0), 0);
    EXPECT_EQ(m_chart.Chart()->LegendRowCount(), 3);
    m_chart.SetDirectionSelected(0, 0, true);
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(0), 1000);
    // Ticking a direction in file mode must not start a read.
    EXPECT_EQ(m_chart.Outstanding(), 0);

    m_chart.Clear();
    EXPECT_FALSE(m_chart.IsFromFile());
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(4), 0);
    EXPECT_FALSE(m_selector.IsLoadedFileMode());
}

TEST_F(RawChart, DroppedFilesLoadOneBinFileAtATime)
{
    const QString upper = WriteFile(QStringLiteral("gross.BIN"), {FilePath(1, 2048)});
    // The content is a valid raw data file, so the name's ending is the one ground for refusing
    // it.
    const QString text = WriteFile(QStringLiteral("notiz.txt"), {FilePath(1, 2048)});
    // Two files are refused as a whole; the first one is not loaded in their place.
    Drop({QUrl::fromLocalFile(upper), QUrl::fromLocalFile(upper)});
    EXPECT_FALSE(m_chart.IsFromFile());
    Drop({QUrl::fromLocalFile(text)});
    EXPECT_FALSE(m_chart.IsFromFile());
    Drop({QUrl::fromLocalFile(upper)});
    EXPECT_TRUE(m_chart.IsFromFile());

    // Foreign and damaged files: the format's error, nothing drawn.
    QFile foreign(m_dir.filePath(QStringLiteral("fremd.bin")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(300, 'x'));
    foreign.close();
    Drop({QUrl::fromLocalFile(foreign.fileName())});
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].contains(QStringLiteral("invalid tag")));
    EXPECT_FALSE(m_chart.IsFromFile());
    // Curve 2 belongs to the path that the file before had drawn, so this also shows that a failed
    // load removes the old curves.
    EXPECT_EQ(m_chart.Chart()->DrawnPoints(2), 0);

    QByteArray cut = BuildRawDataFile(QStringLiteral("M7"), {FilePath(1, 2048)});
    // Cutting the end leaves the tag at the start intact, so the load gets past the tag check and
    // fails on the data.
    cut.chop(100);
    QFile damaged(m_dir.filePath(QStringLiteral("kurz.bin")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(cut);
    damaged.close();
    Drop({QUrl::fromLocalFile(damaged.fileName())});
    ASSERT_EQ(m_boxes.texts.size(), 2);
    EXPECT_TRUE(m_boxes.texts[1].contains(QStringLiteral("invalid data")));
    EXPECT_EQ(m_chart.Chart()->LegendRowCount(), 0);
}

TEST_F(RawChart, BothDirectionsShareOneReadAndACompletionAfterAClearIsDropped)
{
    CUSM meter("Fern", 0, 0);
    m_chart.SetMeter(&meter);
    m_chart.SetDirectionSelected(0, 0, true);
    ASSERT_EQ(m_chart.Outstanding(), 1);
    // The other direction comes with the same record: no second read.
    m_chart.SetDirectionSelected(0, 1, true);
    EXPECT_EQ(m_chart.Outstanding(), 1);
    m_chart.Clear();
    EXPECT_EQ(m_chart.Outstanding(), 0);
    // The first read's cookie, arriving late with every result, and a cookie never used.
    for (int result : {0, 1, 2})
        for (int cookie : {1, 99}) {
            // Sent straight to the chart in place of the reader's own event. Neither cookie
            // belongs to an outstanding read after the clear, so none of the six combinations may
            // change the chart or the selector.
            CAppEvent done(WM_APP_RAWDATA_DONE, static_cast<std::uintptr_t>(result), cookie);
            QCoreApplication::sendEvent(&m_chart, &done);
        }
    QCoreApplication::processEvents();
    EXPECT_EQ(m_chart.Chart()->LegendRowCount(), 0);
    EXPECT_FALSE(m_chart.Signals().Path(0).hasData);
    EXPECT_EQ(m_selector.ResultText(0), QString());
    m_chart.SetMeter(nullptr);
}

// A failed read shows what failed and why as its end brought it, also once the reader has
// gone on to the next request (whose outcome it then reports as its own).
TEST_F(RawChart, AFailedReadShowsWhatFailedAndWhyAsItsEndSaid)
{
    CUSM meter("Fern", 0, 0);
    m_chart.SetMeter(&meter);
    m_chart.SetDirectionSelected(2, 0, true);
    ASSERT_EQ(m_chart.Outstanding(), 1);
    // The reader gives this request cookie 1; its failure comes with its end.
    const QString failure = QStringLiteral("Pfad 3 nicht gelesen: Der USM hat die Wahl des Pfades nicht angenommen");
    CRawDoneEvent done(CRawReader::RAW_DONE_FAILED, 1, failure);
    QCoreApplication::sendEvent(&m_chart, &done);
    // Paths are counted from 0 in the code and from 1 in the texts: index 2 is "Pfad 3".
    EXPECT_EQ(m_selector.ResultText(2), failure);
    EXPECT_EQ(m_selector.ResultTip(2), failure);
    m_chart.SetMeter(nullptr);
}

} // namespace
