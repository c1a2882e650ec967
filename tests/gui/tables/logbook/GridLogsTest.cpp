// The logbook grid on the simulator's meter: reading with progress, the rows of each
// kind, widths, the archive's dates and its failure message, filters, the text export,
// the meter history's PDF, and a meter removed while its log is read.
#include "LogsTestSupport.h"
#include "core/app/AppCore.h"
#include "core/tables/logbook/ArchiveDelete.h"
#include "core/tables/logbook/LogbookFormat.h"
#include "gui/tables/logbook/GridLogs.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "support/ExpertPass.h"
#include "support/PdfTools.h"
#include "support/ResultNotOpened.h"
#include "support/UrlCatcher.h"


#include <QFile>
#include <QFileDialog>
#include <QHeaderView>

namespace {

// Runs one logbook grid and checks both its cells and what it reports to its surroundings:
// m_screen records progress, dates and failures, m_boxes the message boxes. ShowLog() only starts
// the reading of a meter's log, so those tests call WaitForRead() before they look at the rows,
// while the history is complete as soon as ShowLog() returns. Row 0 is the header, hence the row
// counts written as 1 + records. Commands to m_sim slow the simulator down or make it fail, which
// puts a removal or a switch in the middle of a read.
class GridLogsTest : public LogsTest
{
protected:
    // Also returns true at once when nothing is being read, so it says something only after a
    // ShowLog() that started a read. False means that the time ran out.
    bool WaitForRead(int timeoutMs = 30000)
    {
        return WaitUntil([&] { return !m_grid.IsReading(); }, timeoutMs);
    }

    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
            widths.push_back(m_grid.GetColumnWidth(c));
        return widths;
    }

    // Must stay above m_grid: members are constructed in the order of their declaration and
    // destroyed in reverse, and the grid is given the address of this one.
    CScreenStandIn m_screen;
    CGridLogs m_grid{&m_screen, &m_window};
};

TEST_F(GridLogsTest, ReadsTheEventLogWithProgress)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    m_grid.ShowLog(meter, LOG_KIND_EVENTS);
    // The read is under way and the columns and their headers are set before the first record is
    // waited for.
    EXPECT_TRUE(m_grid.IsReading());
    EXPECT_EQ(m_grid.GetColumnCount(), 3);
    EXPECT_EQ(m_grid.GetItemText(0, 1), "Typ");
    ASSERT_TRUE(WaitForRead());
    // -1 first (the grid shown), then 0, the blocks, and -1 at the end.
    ASSERT_GE(m_screen.progress.size(), 42u);
    EXPECT_EQ(m_screen.progress[0], -1);
    EXPECT_EQ(m_screen.progress[1], 0);
    // The range leaves out the -1 at each end; between them progress may stand still but never
    // fall.
    EXPECT_TRUE(std::is_sorted(m_screen.progress.begin() + 1, m_screen.progress.end() - 1));
    EXPECT_EQ(m_screen.progress.back(), -1);
    EXPECT_EQ(m_grid.GetRowCount(), 1 + 17);
    EXPECT_EQ(m_grid.GetItemText(1, 1), "Power on");
    EXPECT_EQ(m_grid.GetItemText(15, 1), "Job 7 (?\?\?)");
}

TEST_F(GridLogsTest, ParameterLogMarksUnknownCoordinates)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    // Adds the width of the row header, so that about 390 pixels are left for the columns
    // themselves.
    m_grid.resize(390 + m_grid.verticalHeader()->width(), 300);
    m_grid.ShowLog(meter, LOG_KIND_PARAMETERS);
    ASSERT_TRUE(WaitForRead());
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 8);
    EXPECT_EQ(m_grid.GetItemText(4, 2), "unknown coordinate");
    EXPECT_EQ(m_grid.GetItemFgColour(4, 2), 0x0000C8u);
    // A parameter's cell carries a pointer to its definition, and 0 where the coordinate is
    // unknown.
    EXPECT_EQ(m_grid.GetItemData(1, 1), reinterpret_cast<std::intptr_t>(meter->FindByCoordinate("J", 45)));
    EXPECT_EQ(m_grid.GetItemData(4, 1), 0);
    // The width is measured, as a frame or scroll bar may take some of the 390. The first three
    // columns are fixed, 125 + 90 + 120 = 335, and the last two share the rest but get at least 30
    // each. With 390 the rest is 55, which gives 30 and 30; with 400 it is 65, which gives 32 and
    // 33.
    const int client = m_grid.viewport()->width();
    const int rest = client - 335;
    const int old = rest < 62 ? 30 : rest / 2;
    EXPECT_EQ(Widths(), (std::vector<int>{125, 90, 120, old, std::max(rest - old, 30)}));
}

TEST_F(GridLogsTest, ArchiveRowsAndTheirDates)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    m_grid.ShowLog(meter, LOG_KIND_MONTH_ARCHIVE);
    // The columns come from the meter's definitions and are there before any record is read; the
    // header cells carry the pointers to them.
    EXPECT_EQ(m_grid.GetColumnCount(), 61);
    EXPECT_EQ(m_grid.GetItemData(0, 1), reinterpret_cast<std::intptr_t>(meter->FindByCoordinate("AC", 5)));
    ASSERT_TRUE(WaitForRead());
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 14);
    // The dates are reported once for the whole read, not once for each block.
    EXPECT_EQ(m_screen.dates, 1);
    EXPECT_TRUE(m_screen.any);
    EXPECT_EQ(m_screen.last, 1772323200);  // 2026-03-01
    EXPECT_EQ(m_screen.first, 1738368000); // 2025-02-01
    // The rows run from the oldest record to the newest: February 2025 to March 2026 makes 14
    // months, in rows 1 to 14.
    EXPECT_EQ(m_grid.GetItemData(1, 0), 1738368000); // the record times ride with the rows
    EXPECT_EQ(m_grid.GetItemData(14, 0), 1772323200);
    EXPECT_EQ(m_grid.GetItemText(1, 57), "");

    // Whole days from the first to the last record: every row; one day: one row.
    m_grid.FilterByDateAndText(1738368000, 1772323200 + 86399, {}, {});
    EXPECT_EQ(m_grid.Table().VisibleRowCount(), 14);
    // Adding 86399 gives the last second of the day, so the range covers all of 1 March and
    // nothing of the month before.
    m_grid.FilterByDateAndText(1772323200, 1772323200 + 86399, {}, {});
    EXPECT_EQ(m_grid.Table().VisibleRowCount(), 1);
    // Filtered rows stay in the grid with a height of 0, so row 14 is still the same record.
    EXPECT_EQ(m_grid.GetRowHeight(1), 0);
    EXPECT_EQ(m_grid.GetRowHeight(14), 28);
}

TEST_F(GridLogsTest, ArchiveThatFailsFiveTimesSaysSo)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    // Stays in force until the "clear" command further down, so each retry fails as well.
    m_sim.Command(QStringLiteral("exception 4"));
    m_grid.ShowLog(meter, LOG_KIND_PERIOD_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_screen.progress.back(), -1); // no endless "reading"
    EXPECT_TRUE(m_screen.failure.contains(QLatin1String("5"))) << m_screen.failure.toStdString();
    EXPECT_FALSE(m_grid.HasRows());
    EXPECT_TRUE(LogHas("Periodenarchiv: " + m_screen.failure));
    m_sim.Command(QStringLiteral("clear"));
    m_grid.ShowLog(meter, LOG_KIND_PERIOD_ARCHIVE);
    // Checked before the wait: the old message must go when the new read starts, not when it ends.
    EXPECT_TRUE(m_screen.failure.isEmpty());
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_grid.GetRowCount(), 1 + 72);
}

TEST_F(GridLogsTest, DeleteEmptiesTheArchiveAndTheReadShowsNoRecord)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    m_grid.ShowLog(meter, LOG_KIND_DAY_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 40);
    // The higher user level is held for the deletion only.
    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    ASSERT_TRUE(DeleteArchive(meter, LOG_KIND_DAY_ARCHIVE, nullptr));
    theApp.SetUser(USER_LEVEL_MONITOR, {});
    m_grid.ShowLog(meter, LOG_KIND_DAY_ARCHIVE);
    ASSERT_TRUE(WaitForRead());
    // Asks the simulator itself, which shows that the records are gone from the meter and not
    // merely from the grid.
    EXPECT_EQ(m_sim.Command(QStringLiteral("archive 2")), "records 0");
    EXPECT_FALSE(m_grid.HasRows());
    EXPECT_FALSE(m_screen.any);
    EXPECT_EQ(m_screen.progress.back(), -1);
}

TEST_F(GridLogsTest, MeterRemovedWhileItsLogIsRead)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    // Slows the answers down, so that the meter is removed in the middle of the read. Four
    // progress reports mean that the read has got past its opening -1 and 0.
    m_sim.Command(QStringLiteral("delay 30"));
    m_grid.ShowLog(meter, LOG_KIND_PERIOD_ARCHIVE);
    ASSERT_TRUE(WaitUntil([&] { return m_screen.progress.size() >= 4; }));
    // The removal must end the read before it returns, as the checks follow without a wait. The
    // pointer in meter is not used after this.
    theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), meter);
    EXPECT_FALSE(m_grid.IsReading());
    EXPECT_EQ(m_grid.GetMeter(), nullptr);
    EXPECT_EQ(m_screen.progress.back(), -1);
    // Asking again queues nothing anywhere.
    m_grid.ShowLog(nullptr, LOG_KIND_PERIOD_ARCHIVE);
    EXPECT_FALSE(m_grid.IsReading());
}

TEST_F(GridLogsTest, SwitchingKindMidReadShowsOnlyTheNewKind)
{
    CUSM* meter = AddSimMeter();
    ASSERT_TRUE(meter);
    m_sim.Command(QStringLiteral("delay 20"));
    m_grid.ShowLog(meter, LOG_KIND_EVENTS);
    ASSERT_TRUE(WaitUntil([&] { return m_screen.progress.size() >= 4; }));
    // Starts the second read while the first is still running. Blocks of the event log that are
    // still on their way must not add rows: 8 parameter records are expected and none of the 17
    // events.
    m_grid.ShowLog(meter, LOG_KIND_PARAMETERS);
    ASSERT_TRUE(WaitForRead());
    EXPECT_EQ(m_grid.GetKind(), LOG_KIND_PARAMETERS);
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 8);
    EXPECT_EQ(m_grid.GetItemText(1, 1), "J-45");
}

TEST_F(GridLogsTest, HistoryFilteredAndExported)
{
    for (int i = 0; i < 5; ++i) {
        AppCore()->AddHistoryEntry(QStringLiteral("Nord"), QStringLiteral("Druck geändert %1").arg(i));
        AppCore()->AddHistoryEntry(QStringLiteral("Süd"), QStringLiteral("Login"));
    }
    // The history belongs to the application and not to a meter, so the meter is null and there is
    // no read to wait for.
    m_grid.ShowLog(nullptr, LOG_KIND_HISTORY);
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 10);
    // Case does not matter: "nord" finds the five entries of "Nord".
    m_grid.FilterByText({"nord", "", ""}, 1);
    EXPECT_EQ(m_grid.Table().VisibleRowCount(), 5);

    // Makes the export write only the rows that the filter leaves, 5 of the 10.
    AppCore()->Settings().useFilterOnLogExport = true;
    AppCore()->Settings().logExportTyp = 0;
    const QString path = Path("events.TXT");
    const ModalResponder previous = SetModalResponder([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.defaultSuffix(), "txt"); // the last export was TXT
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
    m_grid.ExportText(LOG_KIND_HISTORY);
    // The responder holds a reference to the local path, so it is taken out before the test ends.
    SetModalResponder(previous);
    EXPECT_EQ(AppCore()->Settings().logExportTyp, 1); // "TXT" is not "txt": written as CSV
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line, and the line end after
    // the last row adds an empty seventh element.
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 7); // header, 5 rows, the end
    EXPECT_EQ(lines[0], "Zeit;USM;Benutzer;Ereignis\r");
    EXPECT_TRUE(lines[1].contains(";Nord;")) << lines[1].toStdString();
    EXPECT_EQ(m_boxes.texts.last(), "Log exportiert\n" + path + "\n");
    // A success is news, not a warning.
    EXPECT_EQ(m_boxes.types.last() & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
}

TEST_F(GridLogsTest, ExportThatCannotBeWrittenAsksAgain)
{
    AppCore()->AddHistoryEntry(QStringLiteral("Nord"), QStringLiteral("x"));
    m_grid.ShowLog(nullptr, LOG_KIND_HISTORY);
    // The folder does not exist yet, so the first attempt to write must fail.
    const QString path = Path("missing/log.csv");
    const ModalResponder previous = SetModalResponder([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    });
    int asked = 0;
    // Retry once after making the folder, then the write succeeds.
    m_boxes.onBox = [&] {
        // Each box is answered with Retry, the closing one included, but only the first creates
        // the folder.
        if (++asked == 1)
            QDir(m_dir.path()).mkdir("missing");
        return IDRETRY;
    };
    m_grid.ExportText(LOG_KIND_HISTORY);
    // The handler refers to the local counter, so it must be gone before the test returns.
    m_boxes.onBox = nullptr;
    SetModalResponder(previous);
    // At least the failure and one further message after the retry.
    ASSERT_GE(m_boxes.texts.size(), 2);
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Datei " + path + " konnte nicht gespeichert werden ("))
        << m_boxes.texts[0].toStdString();
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(GridLogsTest, HistoryExportedAsPdfAndOpened)
{
    // 45 entries are enough to fill a second page, and the text check looks for the last of them,
    // number 44.
    for (int i = 0; i < 45; ++i)
        AppCore()->AddHistoryEntry(QStringLiteral("Süd"), QStringLiteral("Zähler %1 geändert").arg(i));
    m_grid.ShowLog(nullptr, LOG_KIND_HISTORY);
    ASSERT_EQ(m_grid.GetRowCount(), 1 + 45);
    // Must exist before the export, so that the opening of the finished file ends up here.
    CUrlCatcher catcher;
    const QString path = Path("history.pdf");
    QString title, filter;
    const ModalResponder previous = SetModalResponder([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        title = files.windowTitle();
        filter = files.nameFilters().join(u';');
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
    m_grid.ExportPdf();
    SetModalResponder(previous);
    EXPECT_EQ(title, "Speichern unter...");
    EXPECT_EQ(filter, "pdf-Files (*.pdf)");
    EXPECT_EQ(pdftools::Info(path, "Pages"), "2");
    const QString text = pdftools::Text(path);
    EXPECT_TRUE(text.contains("Seite 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zähler 44 geändert")) << text.toStdString();
    // Unlike the text export, a successful PDF export shows no message; opening the file is the
    // answer.
    EXPECT_TRUE(m_boxes.texts.isEmpty());
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), path);
}

TEST_F(GridLogsTest, HistoryPdfThatNothingOpensSaysWhereItLies)
{
    AppCore()->AddHistoryEntry(QStringLiteral("Süd"), QStringLiteral("Zähler geändert"));
    m_grid.ShowLog(nullptr, LOG_KIND_HISTORY);
    const QString path = Path("history.pdf");
    const ModalResponder previous = SetModalResponder([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    });
    // No CUrlCatcher is set up in this test, so nothing takes the file when it is to be opened.
    // The PDF must remain all the same, and the only message names its path.
    m_grid.ExportPdf();
    SetModalResponder(previous);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(m_boxes.texts, QStringList{ResultNotOpenedText(path)});
}

} // namespace
