// The vector parametrisation window with the test plug-in: the inputs, the body data
// search, calculating, editing and recalculating, and what blocks writing.
#include "core/config/vectorparam/VectorFileNames.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/ui/images/PngIds.h"
#include "gui/config/vectorparam/DlgVectorParamSettings.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/style/Palette.h"
#include "support/MessageBoxCapture.h"
#include "support/OwnCatalogueVersion.h"
#include "support/SecondSimMeter.h"
#include "support/TestLanguages.h"
#include "VectorParamTestSupport.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace {

using DlgVectorParamTest = VectorParamSimTest;

// Drives the vector parametrisation window as a user would, through its fields, combo and buttons,
// and reads the outcome back from the fields, both grids and the button states. A body number
// leads to a body file, the file to a calculation that fills the grids, and values without errors
// to an enabled write button. Tests that change stored settings or install a dialog responder do
// so before the step that uses them. Near the end the calculator is swapped for one without a
// plug-in and for one around a stub, and the last test only looks at where the plug-in file lies.
TEST_F(DlgVectorParamTest, TheInputsFindTheBodyFileAndFillBothGrids)
{
    CDlgVectorParam* dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Vektorparametrierung");
    EXPECT_EQ(dialog->GetMeter(), m_meter);
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_DATE)->text(), "05.03.2040");
    EXPECT_EQ(dialog->GetSensorTypes(), QStringList({"QV-S Standard", "QV-E Erweitert", "QV-K Kompakt"}));
    EXPECT_EQ(dialog->GetSensorTypeCombo()->currentIndex(), 0);
    // Before a body number: every body data file counts, none is taken.
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_HIT_COUNT)->text(), "3");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), "");

    FillIn("4711");
    const QString body = Base() + "/B2024/Body_4711.txt";
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_HIT_COUNT)->text(), "1");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), body);
    // Both output names come from the body file and the date: the subfolder B2024 is repeated
    // under each output root, the stem Body_4711 leads the name, and 05.03.2040 becomes 5Mar40.
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_DOCU_FILE)->text(), Docs() + "/B2024/Body_4711__Docu_5Mar40.LOG");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_PARAM_FILE)->text(), Params() + "/B2024/Body_4711__Param_5Mar40.CSV");
    // The remembered folder is the one the file was found in, not the base directory the search
    // began from.
    EXPECT_EQ(dialog->GetSettings().lastBodyDataDir, Base() + "/B2024");
    // Row 0 is the heading, so a grid without values still counts 1. The same holds for every row
    // count compared in these tests.
    EXPECT_EQ(dialog->GetStatisticalGrid()->GetRowCount(), 1 + 9);
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1 + 14);
    EXPECT_EQ(Cell(dialog->GetWriteGrid(), WriteRow("W0"), 1), "0.1382");
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
    EXPECT_FALSE(dialog->Button(CDlgVectorParam::IDC_RELOAD)->isEnabled());

    // Another sensor type calculates at once.
    dialog->GetSensorTypeCombo()->setCurrentIndex(1);
    // The row count is the same for both types, so only a value can show that the calculation ran
    // again: W0 goes from 0.1382 to 0.0857.
    EXPECT_EQ(Cell(dialog->GetWriteGrid(), WriteRow("W0"), 1), "0.0857");
    // An input taken away empties both grids.
    dialog->Edit(CDlgVectorParam::IDC_INSPECTOR)->clear();
    EXPECT_EQ(dialog->GetStatisticalGrid()->GetRowCount(), 1);
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1);
    EXPECT_FALSE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
    // The body file is still chosen, so giving back the one missing input is enough to calculate
    // again.
    dialog->Edit(CDlgVectorParam::IDC_INSPECTOR)->setText("Meier");
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1 + 14);

    // A number of two files takes none.
    dialog->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText("471");
    // The search matches part of a number: 471 is contained in both 4711 and 4712, hence two hits
    // and no file taken.
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_HIT_COUNT)->text(), "2");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), "");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_DOCU_FILE)->text(), "");
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1);
    // The same file again through another number still calculates.
    dialog->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText("4711");
    // 711 is contained in 4711 alone, so the search ends at the path already shown. The
    // calculation must therefore not depend on the path having changed.
    dialog->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText("711");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), body);
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1 + 14);
}

// The values were judged for the meter of the calculation; the write goes to the one chosen
// since, so its catalogue version judges them from the choice on.
TEST_F(DlgVectorParamTest, AnotherMeterChosenJudgesTheValuesByItsOwnVersion)
{
    CUSM* other = AddSecondSimMeter(m_sim.Port(), "Nord-2");
    ASSERT_NE(other, nullptr);
    CDlgVectorParam* dialog = Open();
    FillIn("4711");
    // The row is looked up while W0 is still known, and the same index then serves for both
    // meters, because choosing a meter does not rebuild the rows.
    const int w0 = WriteRow("W0");
    ASSERT_GT(w0, 0);
    COwnCatalogueVersion version(*MeterCatalogue(), other);
    // The version is changed first and entered afterwards. It applies to the other meter only, so
    // m_meter still finds W0 when it is chosen again below.
    version.Drop("W0");
    version.Enter();
    auto* meters = qobject_cast<CUsmCombo*>(FindCtrl(dialog, CDlgVectorParam::IDC_METER));
    ASSERT_NE(meters, nullptr);
    // Qt's activated signal stands for a choice made by the user, so it is emitted by hand once
    // the selection is set. ASSERT_EQ leaves only the lambda when it fails, not the test.
    const auto choose = [&](CUSM* meter) {
        meters->SelectUsm(meter);
        emit meters->activated(meters->currentIndex());
        ASSERT_EQ(dialog->GetMeter(), meter);
    };
    CGridVectorParam_WriteValues* grid = dialog->GetWriteGrid();
    choose(other);
    EXPECT_EQ(Cell(grid, w0, CGridVectorParam::COLUMN_COMMENT), "Makro W0 nicht gefunden");
    // A macro without a definition cannot be written, so its value is locked as well as marked;
    // state 0 below means it can be edited again.
    EXPECT_EQ(grid->GetItemState(w0, CGridVectorParam::COLUMN_VALUE), GVIS_READONLY);
    choose(m_meter);
    EXPECT_NE(Cell(grid, w0, CGridVectorParam::COLUMN_COMMENT), "Makro W0 nicht gefunden");
    EXPECT_EQ(grid->GetItemState(w0, CGridVectorParam::COLUMN_VALUE), 0u);
}

TEST_F(DlgVectorParamTest, AnEditIsRecalculatedFlaggedAndReloadedAway)
{
    CDlgVectorParam* dialog = Open();
    FillIn("4711");
    CGridVectorParam_StatisticalValues* statistical = dialog->GetStatisticalGrid();
    CGridVectorParam_WriteValues* write = dialog->GetWriteGrid();
    // The mean is the last of the nine statistical rows.
    const int path1 = WriteRow("PfadLaenge0"), mean = 9;
    ASSERT_EQ(Cell(statistical, mean, 1), "300.06");

    ASSERT_TRUE(TypeInto(*write, path1, "300.65"));
    EXPECT_EQ(Cell(write, path1, 1), "300.65");
    // The triangle warns but does not block: the write button is still enabled below.
    EXPECT_EQ(write->GetItemImage(path1, CGridVectorParam::COLUMN_STATUS), IDP_STATE_WARNING);
    // The plug-in's own comment on the length beyond its limits stays.
    EXPECT_EQ(Cell(write, path1, CGridVectorParam::COLUMN_COMMENT), "außerhalb der Grenzen");
    // The mean of the statistical values follows the edited length.
    EXPECT_EQ(Cell(statistical, mean, 1), "300.16");
    // The mean was not typed into, yet it counts as modified because its recalculated value
    // differs from the first one. The length rose by 0.60 and the mean by 0.10, which fits an
    // average over six lengths.
    EXPECT_EQ(Cell(statistical, mean, CGridVectorParam::COLUMN_STATUS), "WARNING");
    EXPECT_EQ(Cell(statistical, mean, CGridVectorParam::COLUMN_COMMENT), "Modifizierter Wert");
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_RELOAD)->isEnabled());
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());

    // Back to the calculated value: the triangle and the comment go.
    ASSERT_TRUE(TypeInto(*write, path1, "300.05"));
    // Modified means different from the calculated value, not touched once: typing 300.05 again
    // removes the mark here and on the mean that depends on it.
    EXPECT_EQ(write->GetItemImage(path1, CGridVectorParam::COLUMN_STATUS), IDP_STATE_OK);
    EXPECT_EQ(Cell(write, path1, CGridVectorParam::COLUMN_COMMENT), "");
    EXPECT_EQ(Cell(statistical, mean, CGridVectorParam::COLUMN_STATUS), "OK");

    // An edited statistical value, then the calculated values again.
    ASSERT_TRUE(TypeInto(*statistical, 3, "300.00"));
    EXPECT_EQ(Cell(statistical, 3, CGridVectorParam::COLUMN_COMMENT), "Modifizierter Wert");
    // Reloading drops the edits and brings back the calculated values. With nothing left to undo,
    // the button disables itself again.
    dialog->Button(CDlgVectorParam::IDC_RELOAD)->click();
    EXPECT_EQ(Cell(statistical, 3, 1), "300.05");
    EXPECT_EQ(Cell(statistical, 3, CGridVectorParam::COLUMN_COMMENT), "");
    EXPECT_FALSE(dialog->Button(CDlgVectorParam::IDC_RELOAD)->isEnabled());
}

TEST_F(DlgVectorParamTest, ARejectedValueOrAnErrorRowBlocksWriting)
{
    CDlgVectorParam* dialog = Open();
    FillIn("4711");
    CGridVectorParam_WriteValues* write = dialog->GetWriteGrid();
    const int weight = WriteRow("W1");
    // The cell takes any text, so TypeInto() succeeds even here; the refusal comes from the check
    // that runs after the edit.
    ASSERT_TRUE(TypeInto(*write, weight, "viel"));
    EXPECT_EQ(write->GetItemImage(weight, CGridVectorParam::COLUMN_STATUS), IDP_STATE_ALARM);
    EXPECT_EQ(Cell(write, weight, CGridVectorParam::COLUMN_COMMENT),
              QString::fromUtf8("ungültiger Wert – nicht gesendet: keine Dezimalzahl"));
    EXPECT_FALSE(dialog->CanWrite());
    EXPECT_FALSE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
    ASSERT_TRUE(TypeInto(*write, weight, "0.3618"));
    // Correcting the value brings back the tick and the empty comment, so the refusal leaves no
    // trace in the row.
    EXPECT_EQ(write->GetItemImage(weight, CGridVectorParam::COLUMN_STATUS), IDP_STATE_OK);
    EXPECT_EQ(Cell(write, weight, CGridVectorParam::COLUMN_COMMENT), "");
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());

    // A body beyond its limits: the plug-in's error blocks writing until the value is edited.
    dialog->Edit(CDlgVectorParam::IDC_BODY_NUMBER)->setText("4712");
    CGridVectorParam_StatisticalValues* statistical = dialog->GetStatisticalGrid();
    EXPECT_EQ(statistical->GetItemImage(4, CGridVectorParam::COLUMN_STATUS), IDP_STATE_ALARM);
    EXPECT_EQ(Cell(statistical, 4, CGridVectorParam::COLUMN_STATUS), "FEHLER");
    EXPECT_FALSE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
    // The same length stands in the grid to write and in row 4 of the statistical grid. Both are
    // corrected to 300.10 before writing is expected to be possible.
    ASSERT_TRUE(TypeInto(*write, WriteRow("PfadLaenge1"), "300.10"));
    ASSERT_TRUE(TypeInto(*statistical, 4, "300.10"));
    // The error turns into a warning, not a tick, since 300.10 is still not the calculated value.
    // A warning is enough to enable writing.
    EXPECT_EQ(statistical->GetItemImage(4, CGridVectorParam::COLUMN_STATUS), IDP_STATE_WARNING);
    EXPECT_TRUE(dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
}

TEST_F(DlgVectorParamTest, TheSettingsDialogMovesTheSearch)
{
    // A depth the list does not offer stays until the user chooses another.
    WriteSettings(Path("nowhere"), 7);
    // The window reads the stored settings when it opens, so they have to be written before this
    // call.
    CDlgVectorParam* dialog = Open();
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_HIT_COUNT)->text(), "0");
    FillIn("4711");
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), "");

    // The folder chooser picks the base directory.
    SetModalResponder([this](QDialog& d) {
        // The cast is unchecked and relies on the settings dialog being the one the click below
        // opens. The responder takes the place of the user, so it shows the dialog, ends it and
        // returns the result itself.
        auto& settings = static_cast<CDlgVectorParamSettings&>(d);
        settings.show();
        QComboBox* depth = settings.GetDepthCombo();
        // The stored depth 7 has an entry of its own, which is counted among these seven.
        EXPECT_EQ(depth->count(), 7);
        EXPECT_EQ(depth->currentText(), "7");
        // The folders are chosen with "...", never typed: their fields look it.
        for (int id : {CDlgVectorParamSettings::IDC_BASE_DIR, CDlgVectorParamSettings::IDC_DOCU_DIR,
                       CDlgVectorParamSettings::IDC_PARAM_DIR}) {
            QLineEdit* field = settings.Edit(id);
            EXPECT_TRUE(field->isReadOnly()) << id;
            EXPECT_EQ(ToColorRef(field->palette().color(QPalette::Base)), CLR_READONLY) << id;
        }
        // OnChooseBaseDir() blocks while the file dialog is open. The zero timer is therefore
        // queued first and fires inside that dialog's event loop, where the chooser is the active
        // modal widget.
        QTimer::singleShot(0, [this] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            EXPECT_EQ(chooser->windowTitle(), "Verzeichnis auswählen");
            chooser->selectFile(Base());
            // QFileDialog::accept() is protected, so the slot is invoked by its name.
            QMetaObject::invokeMethod(chooser, "accept");
        });
        settings.OnChooseBaseDir();
        EXPECT_EQ(settings.Edit(CDlgVectorParamSettings::IDC_BASE_DIR)->text(), Base());
        // The choice goes into the dialog's working copy; the window's own settings follow only
        // when the dialog is accepted.
        EXPECT_EQ(settings.GetWorkingCopy().lastBodyDataDir, Base());
        settings.accept();
        return settings.result();
    });
    dialog->Button(CDlgVectorParam::IDC_SETTINGS)->click();
    EXPECT_EQ(dialog->GetSettings().baseDir, Base());
    // Accepting without touching the depth keeps 7, although it is not one of the usual entries.
    EXPECT_EQ(dialog->GetSettings().depth, 7);
    // The body number is still in its field, so the new base directory alone starts a search that
    // finds the file and calculates.
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), Base() + "/B2024/Body_4711.txt");
    EXPECT_EQ(dialog->GetWriteGrid()->GetRowCount(), 1 + 14);

    // Cancel changes nothing; depth 0 from the list searches the base alone.
    SetModalResponder([](QDialog& d) {
        auto& settings = static_cast<CDlgVectorParamSettings&>(d);
        settings.show();
        settings.GetDepthCombo()->setCurrentIndex(0);
        settings.reject();
        return settings.result();
    });
    dialog->Button(CDlgVectorParam::IDC_SETTINGS)->click();
    // The rejected dialog had depth 0 selected, so 7 shows that its working copy was discarded.
    EXPECT_EQ(dialog->GetSettings().depth, 7);
    SetModalResponder([](QDialog& d) {
        auto& settings = static_cast<CDlgVectorParamSettings&>(d);
        settings.show();
        settings.GetDepthCombo()->setCurrentIndex(0);
        settings.accept();
        return settings.result();
    });
    dialog->Button(CDlgVectorParam::IDC_SETTINGS)->click();
    EXPECT_EQ(dialog->GetSettings().depth, 0);
    // Body_4711.txt lies one level down in B2024, which a search of depth 0 does not reach.
    EXPECT_EQ(dialog->Edit(CDlgVectorParam::IDC_HIT_COUNT)->text(), "0");

    // Closing saves the settings: the last window closed wins.
    dialog->close();
    // The window is deleted through a deferred delete, which is delivered here explicitly. The
    // local pointer dialog must not be used once m_dialog has become null.
    ASSERT_TRUE(WaitUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_dialog.isNull();
    }));
    // A fresh object loads the settings from storage, so the comparison does not rest on anything
    // the closed window held.
    CVectorParamSettings saved;
    saved.Load();
    EXPECT_EQ(saved.baseDir, Base());
    EXPECT_EQ(saved.depth, 0);
}

// The settings dialog closes with the words every dialog of the program uses.
TEST_F(DlgVectorParamTest, TheSettingsDialogClosesWithTheProgramsOkAndCancel)
{
    const struct
    {
        int language;
        const char* ok;
        const char* cancel;
    } cases[] = {{LANG_DE, "OK", "Abbrechen"}, {LANG_ES, "Aceptar", "Cancelar"}};
    for (const auto& c : cases) {
        SelectTestLanguage(c.language);
        // The dialog is built anew after each switch of language, and OnInitDialog() is called
        // directly because the dialog is never run.
        CDlgVectorParamSettings settings;
        settings.OnInitDialog();
        EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(&settings, CDlgVectorParamSettings::IDC_OK))->text().toStdString(),
                  c.ok);
        EXPECT_EQ(qobject_cast<QAbstractButton*>(FindCtrl(&settings, CDlgVectorParamSettings::IDC_CANCEL))->text().toStdString(),
                  c.cancel);
    }
    // Later tests compare German texts, so the language has to be set back.
    SelectTestLanguage(LANG_DE);
}

TEST_F(DlgVectorParamTest, WithoutAPluginObjectTheWindowOpensAndCalculatesNothing)
{
    // The window is built here instead of by Open() so that it gets a calculator without a
    // plug-in.
    m_dialog = new CDlgVectorParam(nullptr, m_meter, std::make_unique<CVectorParamCalculator>(nullptr, nullptr));
    m_dialog->Create();
    m_dialog->show();
    EXPECT_TRUE(m_dialog->GetSensorTypes().isEmpty());
    EXPECT_EQ(m_dialog->GetSensorTypeCombo()->count(), 0);
    FillIn("4711");
    // The search for the body file does not need the plug-in; only the calculation is missing, so
    // the grids keep just their heading.
    EXPECT_EQ(m_dialog->Edit(CDlgVectorParam::IDC_BODY_FILE)->text(), Base() + "/B2024/Body_4711.txt");
    EXPECT_EQ(m_dialog->GetWriteGrid()->GetRowCount(), 1);
    EXPECT_FALSE(m_dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
}

// A plug-in that says what the test likes and gives no names or rows.
class CCountingPlugin final : public CVectorParamPlugin
{
public:
    // The test sets both counts before the calculator is given the plug-in.
    int sensorTypes = 0, rows = 0;
    int GetSensorTypeCount() override { return sensorTypes; }
    // Fills each buffer to its full length and writes no terminating null. The caller must supply
    // at least sensorTypes buffers of length characters.
    void GetSensorTypeNames(int, int length, char16_t** names) override
    {
        for (int i = 0; i < sensorTypes; ++i)
            std::fill_n(names[i], length, u'S');
    }
    // Both grids report the same count, so with -1 the message shows which one is asked first: the
    // statistical one.
    int GetStatisticalRowCount(const char16_t*) override { return rows; }
    int GetWriteRowCount(const char16_t*) override { return rows; }
    int Calculate(int, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int, int, sVectorParamRow*,
                  int, sVectorParamRow*) override
    {
        return 0;
    }
    int Recalculate(int, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int, int,
                    sVectorParamRow*, int, sVectorParamRow*) override
    {
        return 0;
    }
};

TEST_F(DlgVectorParamTest, APluginRefusedForItsCountsIsNamedOnceAndTheWindowGoesOnWithoutIt)
{
    struct sCase
    {
        const char* why;
        int sensorTypes, rows;
        const char* said;
    };
    const sCase cases[] = {
        {"sensor types, told when the window shows", 300, 1, "300 Sensortypen"},
        {"rows, told when the inputs are complete", 1, -1, "-1 statistische Zeilen"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.why);
        CMessageBoxCapture boxes;
        CCountingPlugin plugin;
        plugin.sensorTypes = c.sensorTypes;
        plugin.rows = c.rows;
        // The plug-in lives on the stack, so the calculator gets a deleter that does nothing. The
        // library name passed along is what the message has to mention.
        m_dialog = new CDlgVectorParam(nullptr, m_meter,
                                       std::make_unique<CVectorParamCalculator>(&plugin, [](CVectorParamPlugin*) {},
                                                                                "libVectorParam.so"));
        m_dialog->Create();
        m_dialog->show();
        FillIn("4711");
        // The message need not be there when FillIn() returns, so the test waits for it before
        // reading the first text.
        ASSERT_TRUE(WaitUntil([&] { return !boxes.texts.isEmpty(); }));
        EXPECT_THAT(boxes.texts.first().toStdString(),
                    ::testing::AllOf(::testing::HasSubstr("libVectorParam.so"), ::testing::HasSubstr(c.said)));
        EXPECT_EQ(m_dialog->GetWriteGrid()->GetRowCount(), 1);
        EXPECT_FALSE(m_dialog->Button(CDlgVectorParam::IDC_WRITE)->isEnabled());
        // Another calculation tells nothing more.
        m_dialog->Edit(CDlgVectorParam::IDC_INSPECTOR)->setText("Meier");
        // Gives a second message that might be queued the chance to appear before the boxes are
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts.size(), 1);
        // The window owns the calculator, which points to this pass's plug-in, so it has to go
        // before the plug-in leaves its scope.
        delete m_dialog;
    }
}

TEST(VectorParamPluginPlace, NoPluginLiesBesideTheProgram)
{
    // The test plug-in is built for tests only: a program run from the build folder must
    // not meet it.
    const QDir program(QStringLiteral(QV_PROGRAM_DATA));
    // Both file names are checked, with and without the lib prefix.
    for (const char* name : {"libVectorParam.so", "VectorParam.so"})
        EXPECT_FALSE(program.exists(name)) << name;
    // QFileInfo::path() leaves out the file name, so this compares the plug-in's folder with the
    // program's folder.
    EXPECT_FALSE(QFileInfo(QStringLiteral(QV_TEST_VECTORPARAM_PLUGIN)).path() == program.path());
}

} // namespace
