// The path and transducer statistics on a meter fed directly: rows, texts and cell fills.
#include "support/DiagnosisTestSupport.h"
#include "core/widgets/statistics/StatisticsTable.h"
#include "gui/widgets/statistics/WidgetStatistics.h"

#include <QImage>
#include <limits>

namespace {

// Reads the statistics table cell by cell through DataCell, on a meter whose value slots are
// written directly. The fixture feeds normal values, switches on the SNR and performance limits
// and builds the widget on a frame whose current meter is that one; a test then changes a slot,
// the settings or the frame's meter and reads the cells again. One test also grabs the painted
// widget to see a fill on the screen. Colours are COLORREFs with red in the lowest byte, so
// 0x00CCFF is red 0xFF, green 0xCC, blue 0.
constexpr COLORREF RED = 0x0000FF, AMBER = 0x00CCFF;

class StatisticsWidgetTest : public DiagnosisTest
{
protected:
    void SetUp() override
    {
        DiagnosisTest::SetUp();
        m_meter = MakeMeter("M1");
        m_frame.current = m_meter.get();
        FeedNormal(*m_meter);
        sUsmSettings settings = m_meter->GetSettings();
        settings.limits.snrUsed = settings.limits.performanceUsed = true;
        m_meter->ApplySettings(settings);
        m_widget = new CWidgetStatistics(&m_frame);
        m_widget->resize(299, 260);
    }

    CTestFrame m_frame;
    std::unique_ptr<CUSM> m_meter;
    CWidgetStatistics* m_widget = nullptr;
};

TEST_F(StatisticsWidgetTest, RowsFollowThePathCount)
{
    // Two rows come before the first path, then each path has two: 2 + 2 * 6 = 14 here, 2 + 2 * 3
    // = 8 for the three-path meter.
    EXPECT_EQ(m_widget->RowCount(), 14);
    auto three = MakeMeter("M3", true);
    m_frame.current = three.get();
    CWidgetStatistics w(&m_frame);
    EXPECT_EQ(w.RowCount(), 8);
    // The path number stands on the second row of each path, the direction on both.
    EXPECT_EQ(w.DataCell(2, STATS_PATH).text, "");
    EXPECT_EQ(w.DataCell(7, STATS_PATH).text, "3");
    EXPECT_EQ(w.DataCell(6, STATS_DIRECTION).text, "3.1");
    EXPECT_EQ(w.DataCell(7, STATS_DIRECTION).text, "3.2");
    EXPECT_FALSE(w.grab().toImage().isNull());
}

// Path p, counted from 0, has its rows at 2 + 2p (up) and 3 + 2p (down), so SLOT_SNRDOWN0 + 1 is
// read in row 5. Performance is a merged column, so SLOT_G0 + 2 is read in row 7.
TEST_F(StatisticsWidgetTest, CellsAreColouredByStrictLimits)
{
    struct
    {
        int slot;
        double value;
        int row, column;
        bool filled;
        COLORREF fill;
    } const cases[] = {
        {SLOT_SNRUP0, 20.0, 2, STATS_SNR, false, 0},          // equal to the warning limit
        {SLOT_SNRUP0, 19.9, 2, STATS_SNR, true, AMBER},
        {SLOT_SNRDOWN0 + 1, 14.9, 5, STATS_SNR, true, RED},
        {SLOT_SNRUP0, std::numeric_limits<double>::quiet_NaN(), 2, STATS_SNR, false, 0},
        {SLOT_G0 + 2, 85.0, 7, STATS_PERFORMANCE, false, 0},
        {SLOT_G0 + 2, 84.0, 7, STATS_PERFORMANCE, true, AMBER},
        {SLOT_G0 + 2, 20.0, 7, STATS_PERFORMANCE, true, RED},
    };
    for (const auto& c : cases) {
        // Feeding normal values again keeps the slot set by the previous case out of this one.
        FeedNormal(*m_meter);
        Set(*m_meter, c.slot, c.value);
        const auto cell = m_widget->DataCell(c.row, c.column);
        EXPECT_EQ(cell.filled, c.filled) << c.slot << " " << c.value;
        // An unfilled cell's colour is not compared, so the 0 in those cases carries no meaning.
        if (c.filled) {
            EXPECT_EQ(cell.fill, c.fill) << c.slot << " " << c.value;
        }
    }
    // The merged columns show their value on the path's second row only.
    EXPECT_EQ(m_widget->DataCell(6, STATS_SOS).text, "");
    EXPECT_FALSE(m_widget->DataCell(7, STATS_SOS).text.isEmpty());
}

TEST_F(StatisticsWidgetTest, AgcCellsFollowTheMetersCheck)
{
    sUsmSettings settings = m_meter->GetSettings();
    settings.limits.agcUsed = true;
    m_meter->ApplySettings(settings);
    EXPECT_FALSE(m_widget->DataCell(2, STATS_AGC).filled);
    Set(*m_meter, SLOT_AGCUP0, 80.0); // far above its group's mean
    const auto cell = m_widget->DataCell(2, STATS_AGC);
    EXPECT_TRUE(cell.filled);
    EXPECT_EQ(cell.fill, RED);
    const QImage image = m_widget->grab().toImage();
    const QRect r = StatsCellRect(2, STATS_AGC);
    // Two pixels inside the cell's corner the fill itself is sampled; RED as a COLORREF is
    // QColor(0xFF, 0, 0).
    EXPECT_EQ(image.pixelColor(r.left() + 2, r.top() + 2), QColor(0xFF, 0, 0));
}

} // namespace
