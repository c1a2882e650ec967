// The program in German, English, Russian and Polish as a user meets it: the texts of the
// values grid, the recording and plot dialogs, the errors screen and the status bits, the
// site overview and the screens the user manual shows, written to the gallery as
// <language>-<name>.png; Russian and Polish in the window of a 1024 x 768 screen.
#include "core/config/curvecorr/PointFile.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/meter/raw/RawDataFile.h"
#include "core/meter/usm/Usm.h"
#include "core/tables/log/LogData.h"
#include "core/tables/grid/ValuesGridLayout.h"
#include "core/tables/lists/ValueList.h"
#include "core/tables/plots/PlotList.h"
#include "gui/config/curvecorr/DlgKennKorr.h"
#include "gui/config/templates/UsrPdfDlg.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MenuCommands.h"
#include "gui/mainwindow/TabStripLayout.h"
#include "gui/mainwindow/screens/ScreenErrors.h"
#include "gui/mainwindow/screens/ScreenRawData.h"
#include "gui/widgets/rawsignal/WidgetPERawData.h"
#include "gui/widgets/rawsignal/WidgetRawDataSelector.h"
#include "gui/mainwindow/screens/ScreenValues.h"
#include "gui/mainwindow/WidgetTab.h"
#include "gui/tables/DlgLogPlayer.h"
#include "gui/tables/LogPlayer.h"
#include "gui/tables/errors/GridErrors.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/tables/recording/DlgAufzeichnen.h"
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "gui/tables/statusbits/GridUsmStatusBits.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/widgets/site/WidgetUsmCombo.h"
#include "ShotsFixture.h"
#include "support/ExpertPass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>

namespace {

// Walks the program twice for each language row, once through the screens, texts and dialogs and
// once through names, replay, import and curve correction. A row carries the language, the
// expected texts and the window size. The fixture stores the language on construction and resizes
// the frame in SetUp; the tests then switch screens with ShowScreen, compare what the grids and
// titles show with the row, and save pictures through LanguageShot and DialogShot. Both tests
// first wait until the meters have valid data, because the screens are photographed with live
// values.
struct sLanguageTexts
{
    int language;
    // Serves as the prefix of the picture files and as the name of the test instance, so it must
    // be unique among the rows and hold only letters, digits or underscores, as GoogleTest
    // requires.
    const char* code;
    // Compared as a prefix, because the window title goes on after the meter's name.
    const char* valuesTitle;
    const char* coordinate;
    const char* value;
    const char* unit;
    const char* recordCaption;
    const char* addPlotCaption;
    // Also a prefix. It contains "Flow", the title the test gives its plot, so the two must change
    // together.
    const char* editPlotCaption;
    const char* message;
    const char* allMeters;
    const char* description;
    QSize window;
};

// The window of the pictures for the manual, and the one a 1024 x 768 screen gives.
constexpr QSize LARGE_WINDOW(1400, 900), SMALL_WINDOW(1024, 768);

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, a failure would print the row as raw bytes.
void PrintTo(const sLanguageTexts& texts, std::ostream* out)
{
    *out << texts.code;
}

class LanguageShots : public ProgramShots, public ::testing::WithParamInterface<sLanguageTexts>
{
protected:
    // GoogleTest sets the parameter before it constructs the test and calls SetUp afterwards, so
    // the language is in place before ProgramShots::SetUp runs.
    LanguageShots() { m_language = GetParam().language; }

    void SetUp() override
    {
        // An assertion failing in the base's SetUp returns only from that function, so execution
        // continues here and the frame may still be null.
        ProgramShots::SetUp();
        if (m_frame)
            m_frame->resize(GetParam().window);
    }

    // The tab clicked; one the narrow window keeps in its overflow popup chosen as there.
    void ShowScreen(int screen)
    {
        CWidgetTab* strip = m_frame->GetForm()->GetTabStrip();
        const sTabStripLayout& layout = strip->GetLayout();
        // Depends on the strip's present width: the narrow window can push tabs into the popup
        // that the large one shows. The rectangle of such a tab is no use for a click, as the
        // strip does not hit it there.
        const std::vector<int> hidden = ComputeTabOverflow(layout, strip->width()).tabs;
        if (std::find(hidden.begin(), hidden.end(), screen) == hidden.end()) {
            QTest::mouseClick(strip, Qt::LeftButton, {}, layout.tabs[static_cast<std::size_t>(screen)].center());
        } else {
            // Setting the selection and then telling the form is the same pair of calls that
            // FrameTest::ShowScreen makes.
            strip->SetCurSel(screen);
            m_frame->GetForm()->OnScreenSelChange();
        }
        QCoreApplication::processEvents();
    }

    void LanguageShot(const QString& name, const std::vector<QWidget*>& over = {})
    {
        // Joins the code and the name, so "values" in the German run becomes "de-values". The last
        // argument is true just when widgets are passed to lie over the window.
        Shot(QLatin1String(GetParam().code) + u'-' + name, over, !over.empty());
    }

    // The dialog shown over the main window, as the user sees it.
    void DialogShot(QDialog& dialog, const QString& name)
    {
        // Shown without a modal loop, so control comes back here. The dialog is only hidden at the
        // end, which lets the caller read its title afterwards. A failed wait leaves this helper
        // but not the calling test.
        dialog.show();
        ASSERT_TRUE(WaitFor([&dialog] { return dialog.isVisible(); }));
        LanguageShot(name, {&dialog});
        dialog.hide();
    }
};

TEST_P(LanguageShots, ValuesRecordingPlotErrorAndStatusBitTextsFollowTheLanguage)
{
    const sLanguageTexts& texts = GetParam();
    ASSERT_TRUE(WaitFor([] {
        return std::all_of(theApp.GetMeters().begin(), theApp.GetMeters().end(),
                           [](const CUSM* meter) { return meter->IsDataValid(); });
    })) << "the simulator's meters never answered";
    CMainForm* form = m_frame->GetForm();

    // The screens the manual shows.
    for (int screen : {SCREEN_SITE, SCREEN_DASHBOARD, SCREEN_PLOTS, SCREEN_RAWDATA, SCREEN_LOGS}) {
        ShowScreen(screen);
        if (screen == SCREEN_RAWDATA) {
            // The first path's signals, ticked as the user ticks them.
            auto* raw = static_cast<CScreenRawData*>(form->GetScreen(screen));
            CWidgetRawDataSelector* selector = raw->GetSelector();
            // The selector has to list all six paths before its rows can be clicked.
            ASSERT_TRUE(WaitFor([selector] { return selector->Layout().size() == 6; }));
            // The boxes are in content coordinates while a click needs widget coordinates: with a
            // horizontal scroll of 40, a box centred at x = 300 is clicked at 260.
            const QPoint scroll(selector->GetScrollPos(Qt::Horizontal), selector->GetScrollPos(Qt::Vertical));
            // The rows are a copy: a loop over a member of the returned one would outlive it.
            const auto rows = selector->Layout();
            for (const QRect& box : rows.front().boxes)
                QTest::mouseClick(selector, Qt::LeftButton, {}, box.center() - scroll);
            CWidgetPERawData* chart = raw->GetChart();
            // Waits up to two minutes, until path 0 has data and no request is outstanding. As an
            // EXPECT, a timeout is reported but the picture is still taken.
            EXPECT_TRUE(WaitFor([chart] { return chart->Signals().Path(0).hasData && chart->Outstanding() == 0; }, 120000));
        }
        QTest::qWait(1500); // a second's samples in the widgets and charts
        // The number is the value of the SCREEN_ constant, so renumbering the constants renames
        // the pictures.
        LanguageShot(QStringLiteral("screen%1").arg(screen));
    }

    ShowScreen(SCREEN_VALUES);
    EXPECT_TRUE(m_frame->windowTitle().startsWith(QString::fromUtf8(texts.valuesTitle))) << m_frame->windowTitle().toStdString();
    // Both casts are unchecked: the screen index must match the class named here.
    auto* grid = static_cast<CGridValues*>(static_cast<CScreenValues*>(form->GetScreen(SCREEN_VALUES))->GetGrid());
    // Row 0 holds the column headings and row 1 the first values, which is why the wait below
    // looks at row 1.
    EXPECT_EQ(grid->GetItemText(0, VGC_COORDINATE), QString::fromUtf8(texts.coordinate));
    EXPECT_EQ(grid->GetItemText(0, VGC_VALUE), QString::fromUtf8(texts.value));
    EXPECT_EQ(grid->GetItemText(0, VGC_UNIT), QString::fromUtf8(texts.unit));
    EXPECT_TRUE(WaitFor([grid] { return !grid->GetItemText(1, VGC_VALUE).isEmpty(); }));
    LanguageShot(QStringLiteral("values"));

    CDlgAufzeichnen record(m_frame, QStringLiteral("USM 1"), 1);
    DialogShot(record, QStringLiteral("record"));
    EXPECT_EQ(record.windowTitle(), QString::fromUtf8(texts.recordCaption));

    ShowScreen(SCREEN_PLOTS);
    CDlgAddPlot add(m_frame);
    DialogShot(add, QStringLiteral("plot-add"));
    EXPECT_EQ(add.windowTitle(), QString::fromUtf8(texts.addPlotCaption));
    // The editor is given this object's address. Declared before the editor, it is destroyed after
    // it.
    sPlotList plot;
    plot.kind = PLOT_USER;
    plot.title = QStringLiteral("Flow");
    plot.scope = SCOPE_CHOSEN;
    CDlgEditPlot edit(m_frame, CDlgEditPlot::IDD_CHOSEN_METERS, true, &plot);
    DialogShot(edit, QStringLiteral("plot-editor"));
    EXPECT_TRUE(edit.windowTitle().startsWith(QString::fromUtf8(texts.editPlotCaption))) << edit.windowTitle().toStdString();

    ShowScreen(SCREEN_ERRORS);
    // A null meter selects the entry for all meters, which the picker's text below confirms. The
    // frame keeps its current meter.
    SendAppMessage(m_frame, WM_APP_METER_SELECTED, 0, 0);
    auto* errors = static_cast<CScreenErrors*>(form->GetScreen(SCREEN_ERRORS))->GetGrid();
    errors->Refresh();
    EXPECT_EQ(errors->GetItemText(0, 1), QString::fromUtf8(texts.message));
    EXPECT_EQ(static_cast<CWidgetUsmCombo*>(form->GetUsmPicker())->GetCombo()->currentText(),
              QString::fromUtf8(texts.allMeters));
    LanguageShot(QStringLiteral("errors-all"));

    // The command hands back no pointer to the window it opens, so the dialog is searched for
    // among the top-level widgets.
    m_frame->OnCommand(CMD_STATUS_BITS);
    CDlgUsmStatusBits* bits = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CDlgUsmStatusBits*>(window))
            bits = found;
    ASSERT_NE(bits, nullptr);
    const CGridUsmStatusBits* bitGrid = bits->GetGrid();
    // More than one row means that at least one status bit stands below the headings.
    ASSERT_TRUE(WaitFor([bitGrid] { return bitGrid->GetRowCount() > 1; }));
    // The description column follows the value columns: with two of them it is column 3.
    EXPECT_EQ(bitGrid->GetItemText(0, bitGrid->GetValueColumns() + 1), QString::fromUtf8(texts.description));
    QCoreApplication::processEvents();
    // This is a window of its own, so it is grabbed directly and the file name is put together
    // here with the same prefix.
    EXPECT_TRUE(bits->grab().save(Gallery().filePath(QLatin1String(texts.code) + QStringLiteral("-status-bits.png"))));
    bits->close();
}

// What a field engineer meets beside the screens: a long meter name in the site overview,
// the title and the log player; the rename and the template's questions, typed into as they
// open; the raw data of an imported file; the curve correction's grid and fit status.
TEST_P(LanguageShots, NamesQuestionsReplayImportAndCurveCorrection)
{
    ASSERT_TRUE(WaitFor([] {
        return std::all_of(theApp.GetMeters().begin(), theApp.GetMeters().end(),
                           [](const CUSM* meter) { return meter->IsDataValid(); });
    })) << "the simulator's meters never answered";
    CMainForm* form = m_frame->GetForm();
    CUSM* meter = theApp.GetMeters().front();

    // The meter's errors name its paths as the dashboard does.
    ShowScreen(SCREEN_ERRORS);
    ASSERT_EQ(m_sim.Command(QStringLiteral("alarm on")), QStringLiteral("ok"));
    auto* errors = static_cast<CScreenErrors*>(form->GetScreen(SCREEN_ERRORS))->GetGrid();
    // More than two rows means the headings and at least two errors. An EXPECT lets the test go on
    // to switch the alarm off even after a timeout.
    EXPECT_TRUE(WaitFor([errors] { return errors->GetRowCount() > 2; }));
    LanguageShot(QStringLiteral("errors-alarm"));
    ASSERT_EQ(m_sim.Command(QStringLiteral("alarm off")), QStringLiteral("ok"));

    const QString longName = QStringLiteral("Verdichterstation Nordstrang Eingang Messstrecke 2");
    // The meter keeps this name for the rest of the test: the rename dialog below is typed into
    // but only hidden, never accepted.
    theApp.RenameUsm(ExpertPass<EAct::SiteMeters>(), meter, longName);
    EXPECT_TRUE(m_frame->windowTitle().contains(longName)) << m_frame->windowTitle().toStdString();
    ShowScreen(SCREEN_SITE);
    LanguageShot(QStringLiteral("site-long-name"));

    CDlgRenameUsm rename(m_frame, meter, longName);
    rename.show();
    ASSERT_TRUE(WaitFor([&rename] { return rename.isVisible(); }));
    // The keys go to whichever widget took the focus on opening. The field holding exactly "USM 1"
    // afterwards shows that nothing of an earlier text was left beside it.
    QTest::keyClicks(rename.focusWidget(), QStringLiteral("USM 1"));
    LanguageShot(QStringLiteral("rename"), {&rename});
    EXPECT_EQ(rename.NameEdit()->text(), QStringLiteral("USM 1"));
    rename.hide();

    std::vector<CAskField> fields =
        CollectTemplateQuestions({QStringLiteral("TEXT $(A:Prüfer)"), QStringLiteral("TEXT $(A:Auftragsnummer)")});
    CUsrPdfDlg questions(fields, m_frame);
    questions.show();
    ASSERT_TRUE(WaitFor([&questions] { return questions.isVisible(); }));
    QTest::keyClicks(questions.focusWidget(), QStringLiteral("Meier"));
    LanguageShot(QStringLiteral("questions"), {&questions});
    questions.hide();

    // A minute of the meter's own values, replayed.
    auto log = std::make_unique<CLogData>(meter);
    log->InitSamples(60);
    // Six rising lines, 0.3 apart: path 0 starts at 8.0, and path 5 ends at 8.0 + 1.5 + 2.95 =
    // 12.45.
    for (int i = 0; i < 60; ++i)
        for (int path = 0; path < 6; ++path)
            log->Slot(SLOT_VK0 + path).Push(8.0 + path * 0.3 + i * 0.05);
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
    ShowScreen(SCREEN_DASHBOARD);
    // The log moves into the player, so the local pointer is empty from here on. The player
    // deletes itself when closed and must not be used after CloseLogPlayer.
    auto* player = new CDlgLogPlayer(meter, std::move(log), m_frame);
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    // Ticks are given by hand, so the replay advances without waiting for a timer.
    for (int tick = 0; tick < 3; ++tick)
        player->OnTick();
    LanguageShot(QStringLiteral("replay"), {player});
    CloseLogPlayer();

    auto* raw = static_cast<CScreenRawData*>(form->GetScreen(SCREEN_RAWDATA));
    sRawFilePath signal;
    SetRawHeaderInt16(signal.header.data(), RawHeaderField::FifoSize, 1000);
    // A sawtooth, the same in both directions: sample 49 is 49 and sample 50 is 0 again.
    for (int k = 0; k < RAW_SAMPLE_COUNT; ++k)
        signal.up[static_cast<std::size_t>(k)] = signal.down[static_cast<std::size_t>(k)] = static_cast<float>(k % 50);
    const QString rawPath = Path(QStringLiteral("Verdichterstation Nordstrang Eingang nach dem Umbau.bin"));
    QFile rawFile(rawPath);
    ASSERT_TRUE(rawFile.open(QIODevice::WriteOnly));
    rawFile.write(BuildRawDataFile(longName, {signal}));
    // Closing writes out the buffered bytes before the chart opens the same file.
    rawFile.close();
    ShowScreen(SCREEN_RAWDATA);
    ASSERT_TRUE(raw->GetChart()->LoadRawDataFile(rawPath));
    LanguageShot(QStringLiteral("rawdata-imported"));

    const QString points = Path(QStringLiteral("points.csv"));
    ASSERT_TRUE(SavePointFile(points, QStringLiteral("50 m3/h;-0,8\n250 m3/h;-0,1\n1000 m3/h;0,4\n1600 m3/h;0,3\n")));
    // Must be set before the load button is clicked, since it picks the points file in the file
    // dialog. It refers to a local string, so it is cleared again before the test ends.
    onDialog = [&points](QDialog& dialog) {
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog))
            files->selectFile(points);
    };
    // Created without a parent, so the test deletes it. The QPointer turns null if the dialog goes
    // away earlier, and the delete at the end then does nothing.
    QPointer<CDlgKennKorr> curve = CDlgKennKorr::Create(nullptr, meter);
    curve->resize(1000, 700);
    curve->show();
    // Loading comes first, so that the fit has the four points to work on.
    qobject_cast<QAbstractButton*>(FindCtrl(curve, CDlgKennKorr::IDC_LOAD))->click();
    qobject_cast<QAbstractButton*>(FindCtrl(curve, CDlgKennKorr::IDC_FIT))->click();
    onDialog = {};
    QCoreApplication::processEvents();
    EXPECT_TRUE(curve->grab().save(Gallery().filePath(QLatin1String(GetParam().code) + QStringLiteral("-curvecorr.png"))));
    delete curve.data();
}

// Four rows with two tests each give eight runs, named after the row's code.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageShots,
    ::testing::Values(sLanguageTexts{0, "de", "Werte - USM 1", "Koordinate", "Wert", "Einheit", "Daten aufzeichnen",
                                     "neuen Plot definieren", "Plot bearbeiten - Flow (mehrere USMs, anlagenspezifisch)",
                                     "Meldung", "Alle USMs", "Beschreibung", LARGE_WINDOW},
                      sLanguageTexts{1, "en", "Values - USM 1", "Coordinate", "Value", "Unit", "Record data",
                                     "define a new plot", "Edit plot - Flow (several USMs, site-specific)", "Message",
                                     "All USMs", "Description", LARGE_WINDOW},
                      sLanguageTexts{2, "ru", "Значения - USM 1", "Координата", "Значение", "Единица", "Запись данных",
                                     "создать новый график", "Изменить график - Flow (несколько USM, для объекта)",
                                     "Сообщение", "Все USM", "Описание", SMALL_WINDOW},
                      sLanguageTexts{3, "pl", "Wartości - USM 1", "Współrzędna", "Wartość", "Jednostka",
                                     "Rejestracja danych", "zdefiniuj nowy wykres",
                                     "Edycja wykresu - Flow (kilka USM, dla obiektu)", "Komunikat", "Wszystkie USM", "Opis",
                                     SMALL_WINDOW}),
    [](const ::testing::TestParamInfo<sLanguageTexts>& info) { return std::string(info.param.code); });

} // namespace
