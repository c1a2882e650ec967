// The plot editor: scale cells and the y unit, autoscale, adding, moving, deleting, OK and
// headings shown whole.
#include "PlotsTestSupport.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/tables/plots/GridEditPlot.h"
#include "gui/ui/grid/GridCell.h"
#include "support/TestLanguages.h"
#include "support/WindowLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <cmath>

namespace {

// Drives the plot editor without a user: the tests type into its grid, click its autoscale box,
// move or remove rows and call OnOK(), then look at the cells or at the definition from
// TakeResult(). Open() fills the fixture's m_plot and gives the dialog its address, so m_plot has
// to outlive every dialog. Each call overwrites that same definition, which is why the tests
// finish with one dialog before they open the next. Limits() turns the shown scale cells into text
// that can be compared in one step.
class EditPlotTest : public PlotsTest
{
protected:
    // Leaves the line type as the CPlotEntry constructor sets it; the OK test relies on that being
    // 1.
    CPlotEntry Curve(const char* macro, double minimum, double maximum)
    {
        CPlotEntry c(SELECTED_USM, Def(macro));
        c.minimum = minimum;
        c.maximum = maximum;
        c.colour = 0x0000FF;
        return c;
    }

    std::unique_ptr<CDlgEditPlot> Open(std::vector<CPlotEntry> curves, bool autoscale = false)
    {
        m_plot.kind = PLOT_USER;
        m_plot.title = "P";
        m_plot.autoscale = autoscale;
        m_plot.curves = std::move(curves);
        return std::make_unique<CDlgEditPlot>(nullptr, CDlgEditPlot::IDD_VERSION, false, &m_plot);
    }

    // Gives one "minimum|maximum" text per curve as displayed, so a row with blank cells gives
    // "|". Row 0 holds the headings and is skipped.
    static QStringList Limits(const CDlgEditPlot& dialog)
    {
        QStringList out;
        const CGridEditPlot* grid = dialog.Grid();
        for (int row = 1; row < grid->GetRowCount(); ++row)
            out << grid->GetItemText(row, CGridEditPlot::COL_MIN) + u'|' + grid->GetItemText(row, CGridEditPlot::COL_MAX);
        return out;
    }

    sPlotList m_plot;
};

// Curves that share a unit share one scale, so only row 1 shows limits: the 1 and 2 given for C0
// do not appear. With Cm and TempC each row keeps its own limits and the label turns to a percent
// sign.
TEST_F(EditPlotTest, SameUnitLeavesOnlyTheFirstRowsLimitsDifferentUnitsAll)
{
    auto same = Open({Curve("Cm", 300, 500), Curve("C0", 1, 2)});
    EXPECT_EQ("y-Einheit: m/s", same->UnitLabel()->text());
    EXPECT_EQ(Limits(*same), (QStringList{"300|500", "|"}));
    EXPECT_EQ(CGridEditPlot::READ_ONLY, same->Grid()->GetItemBkColour(2, CGridEditPlot::COL_MIN));
    auto mixed = Open({Curve("Cm", 300, 500), Curve("TempC", -20, 60)});
    EXPECT_EQ("y-Einheit: %", mixed->UnitLabel()->text());
    EXPECT_EQ(Limits(*mixed), (QStringList{"300|500", "-20|60"}));
    auto variable = Open({Curve("VK0", 0, 1), Curve("VK1", 0, 1)});
    EXPECT_EQ("y-Einheit: var", variable->UnitLabel()->text());
}

TEST_F(EditPlotTest, AutoscaleGreysTheLimitsAndKeepsWhatWasTyped)
{
    auto dialog = Open({Curve("Cm", 300, 500), Curve("TempC", -20, 60)});
    // Typed with a point before autoscale is switched on, so the second click has to bring back
    // the edited value and not the 60 the dialog was opened with.
    dialog->Grid()->SetItemText(2, CGridEditPlot::COL_MAX, "70.5");
    dialog->AutoscaleCheck()->click();
    EXPECT_EQ(Limits(*dialog), (QStringList{"|", "|"}));
    dialog->AutoscaleCheck()->click();
    EXPECT_EQ(Limits(*dialog), (QStringList{"300|500", "-20|70,5"})); // shown with the German decimal comma
}

// The limits belong to the first row and not to the curve in it: after the move C0 is on top, but
// 300 and 500 stay there instead of C0's own 1 and 2.
TEST_F(EditPlotTest, MovingTheFirstRowDownKeepsTheAxisLimitsOnTop)
{
    auto dialog = Open({Curve("Cm", 300, 500), Curve("C0", 1, 2), Curve("C1", 3, 4)});
    dialog->Grid()->SelectRows({1});
    dialog->MoveSelected(ERowMove::Down);
    EXPECT_EQ("C0", dialog->Grid()->Curve(1)->definition->macro);
    EXPECT_EQ(Limits(*dialog), (QStringList{"300|500", "|", "|"}));
    // A selected row already at the end: nothing moves.
    dialog->Grid()->SelectRows({1, 3});
    dialog->MoveSelected(ERowMove::End);
    EXPECT_EQ("C0", dialog->Grid()->Curve(1)->definition->macro);
    EXPECT_EQ("C1", dialog->Grid()->Curve(3)->definition->macro);
    // The order is now C0, Cm, C1. Moving rows 2 and 3 to the top keeps their order among
    // themselves, which gives Cm, C1, C0.
    dialog->Grid()->SelectRows({2, 3});
    dialog->MoveSelected(ERowMove::Top);
    EXPECT_EQ("Cm", dialog->Grid()->Curve(1)->definition->macro);
    EXPECT_EQ("C1", dialog->Grid()->Curve(2)->definition->macro);
    EXPECT_EQ("C0", dialog->Grid()->Curve(3)->definition->macro);
}

TEST_F(EditPlotTest, OkBuildsANewDefinitionOrRefusesABadLimit)
{
    auto dialog = Open({Curve("Cm", 300, 500), Curve("TempC", -20, 60)});
    dialog->Grid()->SelectRows({2});
    dialog->Grid()->SetItemText(1, CGridEditPlot::COL_MIN, "1,5");
    // Row 2 has limits of its own only because its unit differs from that of row 1.
    dialog->Grid()->SetItemText(2, CGridEditPlot::COL_MAX, "high");
    dialog->Grid()->SetItemText(2, CGridEditPlot::COL_LINE_TYPE, "4");
    dialog->OnOK();
    // A limit that is not a number yields no result and puts the focus on the faulty cell; the
    // point holds the column as x and the row as y. The dialog stays usable, so the same one is
    // corrected and confirmed below.
    EXPECT_EQ(nullptr, dialog->TakeResult());
    EXPECT_EQ(QPoint(CGridEditPlot::COL_MAX, 2), dialog->Grid()->GetFocusCell());
    dialog->Grid()->SetItemText(2, CGridEditPlot::COL_MAX, "65");
    dialog->OnOK();
    std::unique_ptr<sPlotList> result = dialog->TakeResult();
    ASSERT_TRUE(result);
    // Grid row 1 is curves[0], as the heading row has no curve. The decimal comma typed above is
    // read as 1.5.
    EXPECT_DOUBLE_EQ(1.5, result->curves[0].minimum);
    EXPECT_DOUBLE_EQ(65, result->curves[1].maximum);
    EXPECT_EQ(4, result->curves[1].lineType);
    EXPECT_EQ(PLOT_USER, result->kind);
    EXPECT_EQ(1, m_plot.curves[1].lineType); // the edited definition is untouched
}

// Confirming without an edit still hands over a definition. An emptied table is accepted but gives
// null, the same as a refused limit, so null alone does not tell the two apart; the dialog's
// result() does.
TEST_F(EditPlotTest, OnlyASelectionChangeStillGivesANewDefinitionAnEmptyTableNone)
{
    auto dialog = Open({Curve("Cm", 300, 500)});
    dialog->Grid()->SelectRows({1});
    dialog->OnOK();
    EXPECT_TRUE(dialog->TakeResult());
    auto emptied = Open({Curve("Cm", 300, 500)});
    emptied->Grid()->SelectRows({1});
    emptied->RemoveSelected();
    emptied->OnOK();
    EXPECT_EQ(QDialog::Accepted, emptied->result());
    EXPECT_EQ(nullptr, emptied->TakeResult());
}

} // namespace

namespace {

TEST_F(EditPlotTest, EveryHeadingIsShownWholeAndTheColumnsFillTheGrid)
{
    auto dialog = Open({Curve("Cm", 300, 500)});
    dialog->show();
    // Lets the pending layout events run, so that the widths read below are those of the shown
    // grid.
    QCoreApplication::processEvents();
    CGridEditPlot* grid = dialog->Grid();
    const QFontMetricsF metrics(grid->GetDefaultCell(true).font);
    int sum = 0;
    for (int column = 0; column < CGridEditPlot::COLUMNS; ++column) {
        // Added before the meter column is skipped, since the sum has to cover every column to
        // match the viewport.
        sum += grid->GetColumnWidth(column);
        if (column == CGridEditPlot::COL_USM)
            continue; // no meter chooser: no meter column
        const QString heading = grid->GetItemText(0, column);
        // The text width is rounded up before both margins are added: a heading 40.2 pixels wide
        // needs 41 plus two margins.
        EXPECT_GE(grid->GetColumnWidth(column),
                  std::ceil(metrics.horizontalAdvance(heading)) + 2 * sGridDefaultCell::kDefaultMargin)
            << heading.toStdString();
    }
    EXPECT_EQ(sum, grid->viewport()->width());
}

// On a 1024 x 768 screen the editor, sized in dialog units for a wider one, keeps to the
// screen in every language: the rows' column, the buttons and Cancel whole and in sight.
TEST_F(EditPlotTest, OnA1024PixelScreenTheEditorKeepsEverythingInSightInEveryLanguage)
{
    const QRect screen(0, 0, 1024, 768);
    for (const sTestLanguage& language : TEST_LANGUAGES) {
        SCOPED_TRACE(language.code);
        SelectTestLanguage(language.index);
        for (int chosen : {0, 1}) {
            // Filled by hand because Open() makes only the IDD_VERSION form; here the scope and
            // the form have to change together.
            m_plot.scope = chosen ? 2 : 0;
            m_plot.curves = {Curve("Cm", 300, 500)};
            CDlgEditPlot dialog(nullptr, chosen ? CDlgEditPlot::IDD_CHOSEN_METERS : CDlgEditPlot::IDD_VERSION, chosen,
                                &m_plot);
            // Set before show(), so that the sizes checked below are those for the small screen
            // and not for the one the test runs on.
            dialog.SetWorkAreaForTest(screen);
            dialog.show();
            EXPECT_LE(dialog.width(), screen.width());
            EXPECT_LE(dialog.height(), screen.height());
            const QStringList faults = LayoutFaults(dialog);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
    // The other tests compare German texts. The loop uses only EXPECT checks, so a failure there
    // does not skip this line.
    SelectTestLanguage(LANG_DE);
}

} // namespace
