// The chart's table of texts: every text is drawn whole in the column sized for it, the
// table stands beside or above the graph when the chart has room and over it otherwise, and
// it appears in exports with its colours.
#include "gui/widgets/chart/Chart.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QTextItem>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

constexpr COLORREF BLUE = 0xFF0000;
constexpr COLORREF RED = 0x0000FF;

bool IsColour(QRgb pixel, COLORREF colour)
{
    const QColor c(pixel), want = ToQColor(colour);
    return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
           std::abs(c.blue() - want.blue()) < 40;
}

// A paint device that keeps the texts drawn on it, exactly as the painter hands them over.
class CTextRecorder : public QPaintDevice
{
public:
    explicit CTextRecorder(QSize size) : m_size(size), m_engine(this) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class CEngine : public QPaintEngine
    {
    public:
        explicit CEngine(CTextRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_owner->texts << item.text(); }
        Type type() const override { return User; }

    private:
        CTextRecorder* m_owner;
    };

    QSize m_size;
    mutable CEngine m_engine;
};

class ChartTableTest : public ::testing::Test
{
protected:
    ChartTableTest() : m_chart(nullptr, 1001)
    {
        m_chart.resize(600, 400);
        m_chart.show();
        m_chart.SetCurveCount(1);
        m_chart.SetPointCount(10);
        m_chart.SetCurveStyle(0, {BLUE, CHART_PLOT_LINE, CHART_MARKER_NONE, CHART_LINE_TYPE_CODES[3]});
        m_chart.SetXRange({0, 9});
        m_chart.SetYRange(sChartRange{0, 1});
        for (int p = 0; p < 10; ++p)
            m_chart.SetPoint(0, p, p, 0.5);
    }

    // rows x columns cells in red, each text from the list in turn.
    void FillTable(int rows, int columns, const QStringList& texts)
    {
        m_chart.SetTableSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                m_chart.SetTableCell(r, c, texts[(r * columns + c) % texts.size()]);
                m_chart.SetTableCellColor(r, c, RED);
            }
        m_chart.SetTableShown(true);
        Settle();
    }

    void Settle()
    {
        m_chart.EndUpdate();
        QCoreApplication::processEvents();
    }

    // The bounding box of the red (table) pixels of the chart as on screen.
    QRect RedBox()
    {
        const QImage image = m_chart.RenderImage(m_chart.size());
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsColour(image.pixel(x, y), RED))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    CChart m_chart;
};

TEST_F(ChartTableTest, EveryTextIsDrawnWholeInTheColumnSizedForIt)
{
    // Values, legend cells, short names and units whose exact widths lie just above a whole
    // pixel were drawn cut ("8,3…", "x: 11…", "Sue…", "m…").
    const QStringList texts = {"8,359",  "7,968", "402,58", "x: 1160", "y: -4",      "x: 760",  "y: -512",
                               "Sued-2", "m",     "m/s",    "m3/h",    "Volumenstrom", "12,5 - 14,25", "%"};
    // Each text in a column of its own, so that each is the one its column is sized for.
    FillTable(1, static_cast<int>(texts.size()), texts);
    for (QSize size : {QSize(1400, 500), QSize(700, 300)}) {
        m_chart.resize(size);
        Settle();
        CTextRecorder recorder(size);
        QCPPainter painter(&recorder);
        m_chart.Plot()->toPainter(&painter, size.width(), size.height());
        painter.end();
        for (const QString& text : texts)
            EXPECT_TRUE(recorder.texts.contains(text)) << text.toStdString() << " at " << size.width();
        for (const QString& drawn : recorder.texts)
            EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
    }
}

TEST_F(ChartTableTest, StandsBesideOrAboveTheGraphWhenThereIsRoomElseOverIt)
{
    struct sCase
    {
        QSize chart;
        int rows;
        const char* where; // "above", "right" or "over"
    };
    const sCase cases[] = {
        {{600, 400}, 2, "above"},  // a few curves: a band above the graph
        {{900, 400}, 16, "right"}, // many short rows: a column to the right
        {{220, 140}, 16, "over"},  // no room: in the graph's corner
    };
    for (const sCase& c : cases) {
        m_chart.resize(c.chart);
        FillTable(c.rows, 3, {"Pfad 1.1", "x: 1160", "y: -512"});
        const QRect graph = m_chart.GetGraphRect();
        const QRect table = RedBox();
        ASSERT_FALSE(table.isEmpty()) << c.where;
        const std::string where = c.where;
        if (where == "above")
            EXPECT_LT(table.bottom(), graph.top()) << c.chart.width();
        else if (where == "right")
            EXPECT_GT(table.left(), graph.right()) << c.chart.width();
        else
            EXPECT_TRUE(graph.contains(table)) << c.chart.width();
        // An export at another size lays the table out for itself, then the screen's layout
        // comes back.
        EXPECT_FALSE(m_chart.RenderImage({1600, 1000}).isNull());
        EXPECT_EQ(m_chart.GetGraphRect(), graph) << c.where;
    }
}

TEST_F(ChartTableTest, OverTheGraphItCoversTheMarkerLines)
{
    // Too high for a band above, too wide for a column beside: over the graph.
    m_chart.resize(300, 200);
    m_chart.SetXRange({0, 100});
    FillTable(5, 1, {"WWWWWWWWWWWW"});
    const QRect graph = m_chart.GetGraphRect();
    const double x = m_chart.PixelToData(QPointF(graph.left() + 30, graph.top())).x();
    m_chart.SetMarkerLine(0, x, 0, 1, BLUE);
    Settle();
    const QImage image = m_chart.RenderImage(m_chart.size());
    int inTable = 0, below = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        inTable += IsColour(image.pixel(graph.left() + 30 + dx, graph.top() + 12), BLUE);
        below += IsColour(image.pixel(graph.left() + 30 + dx, graph.bottom() - 20), BLUE);
    }
    EXPECT_GT(below, 0);
    EXPECT_EQ(inTable, 0);
}

TEST_F(ChartTableTest, AppearsInExportsWithItsCellColoursAndHidesWhenAsked)
{
    FillTable(2, 3, {"WWWWWW 0", "WWWWWW 1", "WWWWWW 2", "WWWWWW 3", "WWWWWW 4", "WWWWWW 5"});
    EXPECT_EQ(m_chart.GetTableCell(1, 2), "WWWWWW 5");
    EXPECT_EQ(m_chart.GetTableCell(5, 5), "");
    EXPECT_FALSE(RedBox().isEmpty());
    const QRect withTable = m_chart.GetGraphRect();
    m_chart.SetTableShown(false);
    Settle();
    EXPECT_TRUE(RedBox().isEmpty());
    // Without the table the graph takes its room back.
    EXPECT_GT(m_chart.GetGraphRect().height(), withTable.height());
}

} // namespace
