// The values grid without a meter link: rows, caption, write access, widths, tooltips and
// the rules around editing.
#include "GridTestSupport.h"
#include "core/platform/AppEvent.h"
#include "core/tables/lists/UsmValueGroups.h"
#include "core/platform/Format.h"
#include "core/util/ErrorText.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/UtilTextIds.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cerrno>

#include "support/NotAFile.h"
#include "support/SmallDisk.h"

namespace {

// The tests here hand a grid a value list and read back its cells, states and message boxes; the
// meters come from AddMeter, and no simulator is started. The application object holds the state
// they share: the meters, the user level and the settings, which the base fixture puts back after
// each test. A test that changes the user level on a filled grid calls UpdateWriteAccess before it
// looks at the cells. Message boxes land in m_boxes, which is cleared just before the step whose
// texts are counted.
class GridValuesTest : public GridTest
{
};

// The entry kind decides how many rows come out. ALL_USM gives one for each meter that has the
// value (A and C), SELECTED_USM one for the meter passed in (A), FIXED_USM one for the meter named
// in the entry (B). That makes 2 + 1 + 1 = 4 rows added, and 5 with the header in row 0.
TEST_F(GridValuesTest, RowsPerMeterAndValueWithTheCaption)
{
    CUSM* a = AddMeter("A", 150);
    CUSM* b = AddMeter("B", 146);
    CUSM* c = AddMeter("C", 150);
    CGridValues grid;
    // Reynolds exists only in version 150: meter B gets no row for it.
    const sValueList several = List({CListEntry(ALL_USM, Def("Reynolds")), CListEntry(SELECTED_USM, Def("Cm")),
                                     CListEntry(FIXED_USM, Def("VwUg"), b)},
                                    "Mix");
    grid.SetValueList(a, &several);
    ASSERT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetRowsAdded(), 4);
    // Nothing ticks the grid, so the value cells are empty. Cm has its fixed m/s at once, while
    // VwUg takes its unit from a register (VelUnit, 1020) and stays without one. The coordinate is
    // the meter's own: VwUg is A-4 on B.
    const QStringList rows[] = {{"A", "A-20", "Reynoldszahl", "", "", "1030"},
                                {"C", "A-20", "Reynoldszahl", "", "", "1030"},
                                {"A", "A-5", "Schallgeschwindigkeit", "", "m/s", "1008"},
                                {"B", "A-4", "Schleichmengengrenze", "", "", "1006"}};
    for (int row = 1; row < 5; ++row) {
        QStringList cells;
        for (int column = 0; column < VGC_COUNT; ++column)
            cells << grid.GetItemText(row, column);
        EXPECT_EQ(cells, rows[row - 1]) << row;
    }
    EXPECT_EQ(grid.GetRowUsm(2), c);
    EXPECT_EQ(grid.GetItemFormat(1, VGC_ADDRESS) & 0x2u, 0x2u); // right-aligned
    EXPECT_EQ(grid.GetCaption(), "Mix");
    for (int column = 0; column < VGC_COUNT; ++column)
        EXPECT_EQ(grid.GetItemState(0, column), GVIS_READONLY);
    EXPECT_EQ(grid.GetItemText(0, VGC_VALUE), "Wert");

    // Only one of the two values gets a row on meter A; the other is left out without a gap. With
    // nothing but selected-meter entries the caption puts the meter's name before the title, which
    // the mixed list above does not.
    const sValueList one = Selected({"Cm", "Turbulenz0"});
    grid.SetValueList(a, &one);
    EXPECT_EQ(grid.GetCaption(), "A: T");
    EXPECT_EQ(grid.GetRowsAdded(), 1);
    // Without a list only the header row remains, and the caption is emptied too.
    grid.SetValueList(a, nullptr);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetCaption(), "");
}

TEST_F(GridValuesTest, ParametersAreWritableFromConfiguratorOn)
{
    CUSM* a = AddMeter("A", 150);
    CGridValues grid;
    const sValueList list = Selected({"Cm", "VwUg", "AGA10Source"});
    grid.SetValueList(a, &list);
    grid.show();
    const int display = RowOf(grid, "Cm"), parameter = RowOf(grid, "VwUg"), menu = RowOf(grid, "AGA10Source");
    // The closing 1 comes after 3 so that write access is also taken away from cells that were
    // already writable, not just granted.
    for (int level : {0, 1, 2, 3, 1}) {
        theApp.SetUser(level, {});
        grid.UpdateWriteAccess();
        const bool writable = level >= 2;
        EXPECT_EQ(grid.GetItemState(display, VGC_VALUE), GVIS_READONLY);
        EXPECT_EQ(grid.GetItemBkColour(display, VGC_VALUE), CLR_DEFAULT);
        // Plain parameters and menu parameters follow the same rule: white when writable, a colour
        // of their own when locked. The display value above keeps the default colour at every
        // level, as it can never be written.
        for (int row : {parameter, menu}) {
            EXPECT_EQ(grid.GetItemState(row, VGC_VALUE), writable ? 0u : GVIS_READONLY) << level;
            EXPECT_EQ(grid.GetItemBkColour(row, VGC_VALUE), writable ? 0xFFFFFFu : CGridValues::CLR_NOT_WRITABLE);
        }
        EXPECT_EQ(grid.Model()->Cell(menu, VGC_VALUE)->comboOptions,
                  writable ? (QStringList{"Fest", "Eingang", "Modbus"}) : QStringList()) << level;
        EXPECT_TRUE(grid.Model()->Cell(parameter, VGC_VALUE)->comboOptions.isEmpty());
        EXPECT_EQ(grid.EditCell(parameter, VGC_VALUE), writable);
        // Closes the editor that levels 2 and 3 opened, so the next level starts without one.
        grid.EndEditing();
    }
}

TEST_F(GridValuesTest, ColumnWidthsFollowTheWindowUntilTheUserDrags)
{
    CUSM* a = AddMeter("A", 150);
    CGridValues grid;
    const sValueList list = Selected({"Cm"});
    grid.SetValueList(a, &list);
    // The scroll bar's width is added to leave about 1000 pixels for the columns; the expected
    // widths are still computed from the viewport's real width.
    grid.resize(1000 + grid.verticalScrollBar()->sizeHint().width(), 400);
    grid.show();
    const int client = grid.viewport()->width();
    const auto expected = ComputeValuesGridWidths(client, true, false);
    for (int c = 0; c < VGC_COUNT; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), expected[static_cast<std::size_t>(c)]) << c;

    // The option to show the addresses takes effect at once; from then on the user's
    // widths only stretch.
    theApp.Settings().modbusColumn = true;
    // Changing the setting does not reach the grid by itself, the event does. sendEvent delivers
    // it before returning, so the new width can be checked on the next line.
    CAppEvent options(WM_APP_OPTIONS_CHANGED);
    QCoreApplication::sendEvent(&grid, &options);
    EXPECT_EQ(grid.GetColumnWidth(VGC_ADDRESS), 120);
    EXPECT_TRUE(grid.AreWidthsUserManaged());

    // This grid is created with the address option already on, so it has the column from the start
    // and needs no event. A hidden meter column counts as width 0.
    CGridValues workflow;
    workflow.ShowUsmColumn(false);
    workflow.SetValueList(a, &list);
    workflow.resize(800, 300);
    workflow.show();
    EXPECT_EQ(workflow.GetColumnWidth(VGC_USM), 0);
    EXPECT_EQ(workflow.GetColumnWidth(VGC_ADDRESS), 120);
}

TEST_F(GridValuesTest, ScopeZeroListKeepsItsTopValueForAnotherMeter)
{
    CUSM* a = AddMeter("A", 150);
    CUSM* b = AddMeter("B", 150);
    // The groups own their lists and big only points into them, so they have to stay alive while
    // the grid is filled from it.
    const ValueListArray groups = BuildUsmValueGroups(a);
    const sValueList* big = nullptr;
    for (const auto& group : groups)
        if (!big || group->entries.size() > big->entries.size())
            big = group.get();
    // A short list would fit the window and could not be scrolled, and the check of the top row
    // would then prove nothing.
    ASSERT_GT(big->entries.size(), 20u);
    CGridValues grid;
    grid.resize(800, 300);
    grid.show();
    grid.SetValueList(a, big);
    grid.scrollTo(grid.Model()->BodyIndex(11, 0), QAbstractItemView::PositionAtTop);
    // rowAt counts body rows from 0, while the grid's own rows start with the header at 0, hence
    // the + 1: body row 0 is grid row 1.
    const QString top = grid.GetRowDefinition(grid.rowAt(0) + 1)->macro;
    grid.SetValueList(b, big);
    EXPECT_EQ(grid.GetRowDefinition(grid.rowAt(0) + 1)->macro, top);
    EXPECT_EQ(grid.GetRowUsm(grid.rowAt(0) + 1), b);

    // The opposite case: a grid standing at its top stays there when the meter changes.
    grid.scrollToTop();
    grid.SetValueList(a, big);
    EXPECT_EQ(grid.rowAt(0), 0);
}

TEST_F(GridValuesTest, TooltipsShowTheDefinitionWhenTheOptionIsOn)
{
    CUSM* a = AddMeter("A", 150);
    CGridValues grid;
    const sValueList list = Selected({"VwUg", "AGA10Source"});
    grid.SetValueList(a, &list);
    EXPECT_EQ(grid.GetCellToolTip(1, VGC_COORDINATE, 5), "");
    theApp.Settings().tooltips = true;
    const QStringList lines = grid.GetCellToolTip(1, VGC_COORDINATE, 5).split(u'\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[0], "Modbusadresse            : 1006");
    EXPECT_EQ(lines[2], "Makro                    : VwUg");
    EXPECT_EQ(lines[6], "Einheit                  : VelUnit (1020)");
    EXPECT_TRUE(lines.contains("Minimum                  : 0"));
    EXPECT_TRUE(lines.contains("Text (englisch)          : Low-flow cut-off"));
    // The tip zone ends before kTipZone: offsets 0 and 5 give the text, kTipZone itself gives
    // none.
    EXPECT_EQ(grid.GetCellToolTip(1, VGC_COORDINATE, CGridValues::kTipZone), "");
    const QString menu = grid.GetCellToolTip(2, VGC_COORDINATE, 0);
    EXPECT_TRUE(menu.contains("Men\u00fc (deutsch)           : Fest|Eingang|Modbus\n")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("Vorgabewert              : ")) << menu.toStdString();
    EXPECT_FALSE(menu.contains("Format"));
}

TEST_F(GridValuesTest, ArchiveIntervalWarnsBeforeItIsEditedAndARefillWritesNothing)
{
    CUSM* a = AddMeter("A", 150);
    // The level is set before the list, so the rows are already built as writable.
    theApp.SetUser(2, {});
    CGridValues grid;
    const sValueList list = Selected({"ArchivIntervall", "VwUg"});
    grid.SetValueList(a, &list);
    grid.show();
    const QByteArray history = History();
    m_boxes.texts.clear();
    ASSERT_TRUE(grid.EditCell(RowOf(grid, "ArchivIntervall"), VGC_VALUE));
    ASSERT_EQ(m_boxes.texts.size(), 1);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Warnung: Änderung Periodenarchivintervall\n\n"));
    EXPECT_TRUE(grid.IsEditing());
    grid.EndEditing();

    // A cell left as it was and a list switched during an edit send nothing.
    ASSERT_TRUE(TypeInto(grid, RowOf(grid, "VwUg"), grid.GetItemText(RowOf(grid, "VwUg"), VGC_VALUE)));
    ASSERT_TRUE(grid.EditCell(RowOf(grid, "VwUg"), VGC_VALUE));
    grid.viewport()->findChild<QLineEdit*>()->setText("0,7");
    grid.SetValueList(a, &list);
    // One comparison covers all three steps: the interval edit ended unchanged, the text typed
    // back as it was, and the 0,7 dropped when the list was set again.
    EXPECT_EQ(History(), history);
    EXPECT_FALSE(grid.IsEditing());
}

// A recording whose file cannot be opened says which file and why, as every other writer does.
TEST_F(GridValuesTest, ARecordingWhoseFileCannotBeOpenedSaysWhy)
{
    CUSM* a = AddMeter("A", 150);
    CGridValues grid;
    const sValueList list = Selected({"Cm"});
    grid.SetValueList(a, &list);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    for (const eNotAFile kind : {eNotAFile::Fifo, eNotAFile::Folder}) {
        SCOPED_TRACE(NotAFileName(kind));
        ASSERT_TRUE(MakeNotAFile(kind, path));
        m_boxes.texts.clear();
        EXPECT_FALSE(grid.StartRecordingTo(path, 1));
        EXPECT_FALSE(grid.IsRecording());
        // A FIFO is refused with the program's own text, a folder with the system's text for
        // EISDIR, so both sources of the reason are covered.
        const QString reason = kind == eNotAFile::Fifo ? LoadLangString(IDS_NOT_A_REGULAR_FILE) : FileErrorText(EISDIR);
        EXPECT_EQ(m_boxes.texts, QStringList{Sprintf(LoadLangString(IDS_CANNOT_OPEN), path) + u'\n' + reason});
        // QFile::remove takes the FIFO and rmdir the folder. The path must be free again before
        // the next kind is made there.
        ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
    }
}

TEST_F(GridValuesTest, ARecordingThatMeetsAFullDiskEndsOnItsLastWholeLineAndSaysWhy)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    CUSM* a = AddMeter("A", 150);
    CGridValues grid;
    const sValueList list = Selected({"Cm"});
    grid.SetValueList(a, &list);
    const QString path = disk.Path("r.csv");
    // Room for some lines; one of them meets the end of it. Lines of one length could end
    // just at the end of the room: with one byte more, they cannot do so again.
    for (const qint64 room : {1000, 1001}) {
        SCOPED_TRACE(room);
        // Gives back the space the previous round filled. The disk is filled only after the
        // recording has started, so that the shortage meets its lines and not the opening of the
        // file.
        disk.Free();
        ASSERT_TRUE(grid.StartRecordingTo(path, 1));
        disk.Fill(room);
        m_boxes.texts.clear();
        // No clock is advanced; ticks alone produce the lines. The limit of 10000 keeps the test
        // from hanging if the recording never ends.
        for (int tick = 0; tick < 10000 && grid.IsRecording(); ++tick)
            grid.Tick();
        EXPECT_FALSE(grid.IsRecording());
        ASSERT_EQ(m_boxes.texts.size(), 1);
        EXPECT_EQ(m_boxes.texts[0], "Die Datei " + path + " konnte nicht geschrieben werden ("
                                        + NoRoomText() + "). Die Aufzeichnung ist beendet; die Zeilen bis dahin bleiben in der Datei.");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray lines = file.readAll();
        // The header takes three lines, so more than three line ends means that at least one line
        // of values was written before the room ran out.
        EXPECT_GT(lines.count("\r\n"), 3);
        // A line cut off by the full disk must not stay in the file, so its last bytes are a
        // complete CR LF.
        EXPECT_TRUE(lines.endsWith("\r\n")) << lines.right(40).toStdString();
    }
}

} // namespace
