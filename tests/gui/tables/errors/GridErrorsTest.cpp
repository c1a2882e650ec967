// The errors screen's table: the rows of the selected meter or of all meters, icons and
// colours by kind, the link failure, the widths and a refresh that keeps the scroll position.
#include "core/meter/values/ErrorTables.h"
#include "core/tables/log/LogData.h"
#include "core/ui/images/PngIds.h"
#include "gui/tables/DlgLogPlayer.h"
#include "gui/tables/LogPlayer.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/ui/style/Palette.h"
#include "support/DiagnosisTestSupport.h"
#include "support/ExpertPass.h"

#include <QDateTime>
#include <QScrollBar>

namespace {

class GridErrorsTest : public DiagnosisTest
{
protected:
    void TearDown() override
    {
        CloseLogPlayer();
        while (!theApp.GetMeters().empty())
            theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), theApp.GetMeters().back());
        DiagnosisTest::TearDown();
    }

    CUSM* AddMeter(const QString& name)
    {
        CUSM* meter = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), sUsmSettings{}, name, 0, 0, false);
        meter->SetMatrixVersion(VERSION);
        meter->GetValueStore()->Init(DEPTH);
        SetErrors(*meter, {});
        return meter;
    }

    // (name, text, text colour, icon) of every body row.
    struct sRow
    {
        QString name, text;
        COLORREF fore;
        int icon;
        bool operator==(const sRow&) const = default;
    };
    static std::vector<sRow> Rows(const CGridErrors& grid)
    {
        std::vector<sRow> rows;
        for (int r = 1; r < grid.GetRowCount(); ++r)
            rows.push_back({grid.GetItemText(r, 0), grid.GetItemText(r, 1), grid.GetItemFgColour(r, 1), grid.GetItemImage(r, 1)});
        return rows;
    }
    static QString Text(int code)
    {
        QString text;
        GetErrorText(text, code);
        return text;
    }

    CTestFrame m_frame;
};

TEST_F(GridErrorsTest, RowsOfTheSelectedMeterOrOfAllMeters)
{
    CUSM* nord = AddMeter("Nord");
    CUSM* sued = AddMeter("Sued");
    CGridErrors grid(&m_frame);
    grid.Refresh();
    EXPECT_EQ(Rows(grid), (std::vector<sRow>{{"Alle USMs", "keine Fehler", 0x000000, -1}}));
    EXPECT_EQ(grid.GetItemText(0, 0), "USM");
    EXPECT_EQ(grid.GetItemText(0, 1), "Meldung");

    // 16 is an error of path 1, 129 a warning; the meter's order is the codes' order.
    SetErrors(*nord, {129, 16});
    SetErrors(*sued, {111});
    grid.Refresh();
    const COLORREF text = 0x483F33;
    EXPECT_EQ(Rows(grid), (std::vector<sRow>{{"Nord", Text(16), text, IDP_STATE_ALARM},
                                             {"Nord", Text(129), text, IDP_STATE_WARNING},
                                             {"Sued", Text(111), text, IDP_STATE_ALARM}}));
    EXPECT_EQ(grid.GetItemBkColour(1, 0), 0xFFFFFFu);

    // The selected meter alone; without errors it is named in the one row.
    m_frame.selection = sued;
    grid.Refresh();
    EXPECT_EQ(Rows(grid), (std::vector<sRow>{{"Sued", Text(111), text, IDP_STATE_ALARM}}));
    SetErrors(*sued, {});
    grid.Refresh();
    EXPECT_EQ(Rows(grid), (std::vector<sRow>{{"Sued", "keine Fehler", 0x000000, -1}}));

    // A failed link is one red row with the link icon.
    FailLink(*sued);
    grid.Refresh();
    EXPECT_EQ(Rows(grid), (std::vector<sRow>{{"Sued", Text(ERROR_LINK_FAILED), 0x0000FF, IDP_LINK_FAILED}}));
    EXPECT_FALSE(Text(ERROR_LINK_FAILED).isEmpty());
}

// While the log player replays a meter, the table shows the log's errors with the meter's
// name in the replay colour; closing the player brings the meter's own state back on white
// (here a failed link: a meter fed directly has none).
TEST_F(GridErrorsTest, AReplayedMetersErrorsComeFromTheLogInTheReplayColour)
{
    CUSM* nord = AddMeter("Nord");
    SetErrors(*nord, {16});
    CGridErrors grid(&m_frame);
    grid.Refresh();
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 1), Text(16));

    auto log = std::make_unique<CLogData>(nord);
    log->InitSamples(1);
    FeedNormalValues(*log);
    log->Slot(SLOT_ERRORTAB0 + 111 / 16).Push(1 << (111 % 16));
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
    auto* player = new CDlgLogPlayer(nord, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    grid.Refresh();
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 1), Text(111));
    EXPECT_EQ(grid.GetItemBkColour(1, 0), CLR_REPLAY);

    CloseLogPlayer();
    grid.Refresh();
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 1), Text(ERROR_LINK_FAILED));
    EXPECT_EQ(grid.GetItemBkColour(1, 0), CLR_WHITE);
}

TEST_F(GridErrorsTest, WidthsFollowTheViewUntilTheUserDragsAndRefreshKeepsTheScrollPosition)
{
    CUSM* nord = AddMeter("Nord");
    CGridErrors grid(&m_frame);
    m_frame.resize(700, 300);
    grid.setGeometry(0, 0, 700, 300);
    m_frame.show();
    grid.Refresh();
    EXPECT_EQ(grid.GetColumnWidth(0), 150);
    EXPECT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1), grid.viewport()->width());

    // More errors than the view shows: 23 rows.
    SetErrors(*nord, {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 110, 111, 112, 129, 130});
    grid.Refresh();
    ASSERT_EQ(grid.GetRowCount(), 1 + 23);
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int before = bar->value();
    grid.Refresh();
    grid.Refresh();
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(grid.GetItemText(23, 1), Text(130));
}

} // namespace
