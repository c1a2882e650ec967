// Reading a parameter set with its progress dialog, the parameter-report command with its
// file dialog, and the parameter check's menu (opened from the status display, which the
// application hands it), against the simulator.
#include "core/app/AppCore.h"
#include "core/config/ParCheck.h"
#include "core/meter/modbus/MbId.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/platform/Clock.h"
#include "core/tables/log/LogData.h"
#include "core/ui/images/PngIds.h"
#include "core/util/BoxLines.h"
#include "core/util/UserLevel.h"
#include "gui/config/DlgParProt.h"
#include "gui/config/DlgParReaderProgress.h"
#include "gui/config/ParCheckMenu.h"
#include "gui/config/ParProt.h"
#include "gui/tables/DlgLogPlayer.h"
#include "gui/tables/LogPlayer.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/widgets/status/WidgetStatusDisplay.h"
#include "support/DiagnosisTestSupport.h"
#include "support/ExpertPass.h"
#include "support/ParSimTestSupport.h"
#include "support/ResultNotOpened.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

namespace {

// The boxes must fit the smallest screen the program is used on, 1366 x 768, with room for
// the panel and the window's frame.
constexpr int SMALL_SCREEN_HEIGHT = 700;

class ParReportTest : public ParSimTest
{
protected:
    void SetUp() override
    {
        ParSimTest::SetUp();
        theApp.SetUserDataDir(m_dir.path());
        theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    }

    void TearDown() override
    {
        SetModalResponder({});
        theApp.SetUser(USER_LEVEL_MONITOR, {});
        ParSimTest::TearDown();
    }

    // Answers the report file dialog with the path and lets the progress dialog run.
    void AnswerReportDialogs(const QString& path)
    {
        SetModalResponder([this, path](QDialog& dialog) {
            if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
                m_filters = files->nameFilters();
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return dialog.exec();
        });
    }

    // A parameter read of the meter, silent from its start, shows the note, then ends once
    // the meter answers again.
    void ExpectASilentReadToSaySo();

    QStringList m_filters;
    QWidget m_window;
};

TEST_F(ParReportTest, ProgressDialogEndsWhenEveryRegistrationHasDataOrOnCancel)
{
    CParProt prot;
    prot.SetMeter(m_meter);
    EXPECT_TRUE(prot.ReadFromMeter(true, nullptr, &m_window));
    EXPECT_GT(prot.id.Count(), 100);
    EXPECT_EQ(prot.id.CountUpdated(), prot.id.Count());
    prot.id.UnregisterAll();

    // A meter that does not answer: the dialog shows its share and ends only on Cancel.
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    QString shown;
    SetModalResponder([&shown](QDialog& dialog) {
        auto& progress = static_cast<CDlgParReaderProgress&>(dialog);
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return !progress.GetPercentText().isEmpty(); }));
        shown = progress.GetPercentText();
        EXPECT_EQ(dialog.windowTitle(), "lese Parameter");
        static_cast<QPushButton*>(FindCtrl(&dialog, CDlgParReaderProgress::IDCANCEL_BUTTON))->click();
        return dialog.result();
    });
    EXPECT_FALSE(prot.ReadFromMeter(true, nullptr, &m_window));
    EXPECT_EQ(prot.id.Count(), 0);
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}%$").match(shown).hasMatch()) << shown.toStdString();

    // A set without registrations is read at once.
    CMbId none;
    CDlgParReaderProgress empty(&m_window, none, m_meter);
    EXPECT_EQ(empty.exec(), IDOK);
}

// The read of a silent meter says so and that it goes on; it ends by itself once the meter
// answers again.
TEST_F(ParReportTest, ProgressOfASilentMeterSaysSoAndEndsWhenItAnswers)
{
    ExpectASilentReadToSaySo();
}

// A log of the meter replayed meanwhile says nothing of the meter's own link: the read of the
// live meter says it waits for the meter as without the player.
TEST_F(ParReportTest, ProgressOfASilentMeterSaysSoAlsoWhileALogOfItIsReplayed)
{
    auto log = std::make_unique<CLogData>(m_meter);
    log->InitSamples(5);
    log->SetNewestTime(QDateTime::currentSecsSinceEpoch() - 3600);
    auto* player = new CDlgLogPlayer(m_meter, std::move(log));
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->show();
    ASSERT_EQ(FindLogPlayerForUsm(m_meter), player);
    ExpectASilentReadToSaySo();
    CloseLogPlayer();
}

// A read of values that a window holds already, once the meter falls silent: they were read,
// but none is the meter's value now, and the bar beside "does not answer" is not full.
TEST_F(ParReportTest, TheBarOfASilentMetersReadIsNotFull)
{
    CParProt held;
    held.SetMeter(m_meter);
    ASSERT_TRUE(held.ReadFromMeter(true, nullptr, &m_window));
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    QString silent, percent;
    int bar = -1;
    SetModalResponder([&](QDialog& dialog) {
        auto& progress = static_cast<CDlgParReaderProgress&>(dialog);
        dialog.show();
        EXPECT_TRUE(PollUntil([&] { return !progress.GetSilenceText().isEmpty(); }));
        silent = progress.GetSilenceText();
        percent = progress.GetPercentText();
        bar = progress.GetBar()->GetPercent();
        static_cast<QPushButton*>(FindCtrl(&dialog, CDlgParReaderProgress::IDCANCEL_BUTTON))->click();
        return dialog.result();
    });
    CParProt prot;
    prot.SetMeter(m_meter);
    EXPECT_FALSE(prot.ReadFromMeter(true, nullptr, &m_window));
    EXPECT_FALSE(silent.isEmpty());
    EXPECT_EQ(percent, "0%");
    EXPECT_EQ(bar, 0);
    held.id.UnregisterAll();
}

void ParReportTest::ExpectASilentReadToSaySo()
{
    CParProt prot;
    prot.SetMeter(m_meter);
    ASSERT_EQ(m_sim.Command("noreply on"), "ok");
    ASSERT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
    QString silent;
    SetModalResponder([&](QDialog& dialog) {
        auto& progress = static_cast<CDlgParReaderProgress&>(dialog);
        dialog.show();
        // The store samples as the application's tick has it do.
        EXPECT_TRUE(PollUntil([&] { return !progress.GetSilenceText().isEmpty(); }));
        silent = progress.GetSilenceText();
        EXPECT_EQ(m_sim.Command("noreply off"), "ok");
        // The application's tick goes on while the read waits: it identifies the meter anew.
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [this] { m_meter->GetValueStore()->Poll(); });
        tick.start(100);
        return dialog.exec();
    });
    EXPECT_TRUE(prot.ReadFromMeter(true, nullptr, &m_window));
    EXPECT_EQ(silent, QString::fromUtf8("lese Parameter: der USM antwortet nicht.\r\n"
                                        "Das Lesen geht weiter, sobald er wieder antwortet."));
    EXPECT_EQ(prot.id.CountUpdated(), prot.id.Count());
    prot.id.UnregisterAll();
}

// The kind follows the extension in any case: "X.PDF" is a PDF, "X.CSV" a parameter file.
TEST_F(ParReportTest, ReportKindFollowsTheExtensionInAnyCase)
{
    CUrlCatcher desktop;
    AppCore()->Settings().protTyp = 1;
    const QString upper = Path("report.PDF");
    AnswerReportDialogs(upper);
    CParProt().SaveReport(&m_window, m_meter, true);
    // Offered first: the kind used last.
    ASSERT_EQ(m_filters.size(), 3);
    EXPECT_TRUE(m_filters[0].startsWith("pdf-Files")) << m_filters[0].toStdString();
    EXPECT_TRUE(m_filters[1].startsWith("html-Files"));
    QFile pdfUpper(upper);
    ASSERT_TRUE(pdfUpper.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfUpper.readAll().startsWith("%PDF-"));
    EXPECT_EQ(AppCore()->Settings().protTyp, 1);
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0].toLocalFile(), upper);
    EXPECT_EQ(AppCore()->GetRememberedFolder("ParProtDir"), m_dir.path());

    const struct
    {
        const char* name;
        int kind;
        QByteArray start;
    } cases[] = {
        {"report.pdf", 1, "%PDF-"},
        {"report.CSV", 2, "\xEF\xBB\xBFQuorvalent Configuration File v002"},
        {"report.Csv", 2, "\xEF\xBB\xBFQuorvalent Configuration File v002"},
        {"report.csv", 2, "\xEF\xBB\xBFQuorvalent Configuration File v002"},
        {"report.HTML", 0, "\xEF\xBB\xBF<html>"},
        {"report.txt", 0, "\xEF\xBB\xBF<html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        AnswerReportDialogs(path);
        CParProt().SaveReport(&m_window, m_meter, true);
        EXPECT_EQ(AppCore()->Settings().protTyp, c.kind);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
    }
    EXPECT_EQ(desktop.urls.size(), 2);
    ASSERT_FALSE(m_boxes.texts.isEmpty());
    EXPECT_EQ(m_boxes.texts.last(), "Parameterprotokoll " + Path("report.txt") + " erzeugt");
}

TEST_F(ParReportTest, APdfReportThatNothingOpensSaysWhereItLies)
{
    const QString pdf = Path("report.pdf");
    AnswerReportDialogs(pdf);
    const qsizetype boxes = m_boxes.texts.size();
    CParProt().SaveReport(&m_window, m_meter, true);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(m_boxes.texts.mid(boxes), QStringList{ResultNotOpenedText(pdf)});
}

TEST_F(ParReportTest, CancelledReadOrUnwritableTargetWritesNothing)
{
    const QString path = Path("report.html");
    SetModalResponder([&](QDialog& dialog) {
        if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    const int boxes = m_boxes.texts.size();
    CParProt().SaveReport(&m_window, m_meter, true);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(m_boxes.texts.size(), boxes);

    // A folder in the report's place stays a folder; the user is told.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("report.html"));
    AnswerReportDialogs(path);
    CParProt().SaveReport(&m_window, m_meter, true);
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_EQ(m_boxes.texts.size(), boxes + 1);
    EXPECT_TRUE(m_boxes.texts.last().startsWith("Die Datei " + path + " konnte nicht gespeichert werden ("))
        << m_boxes.texts.last().toStdString();
}

// The meter stops once the read is done, before the report is written: whatever the kind,
// nothing is written, and one box names the lost link (not "invalid numbers" over a list of
// "???" taller than the screen).
TEST_F(ParReportTest, ALinkLostAfterTheReadWritesNothingAndNamesTheLink)
{
    for (const QString name : {"lost.csv", "lost.pdf", "lost.html"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Path(name);
        SetModalResponder([&](QDialog& dialog) {
            if (auto* files = qobject_cast<CDlgParProt*>(&dialog)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            const int read = dialog.exec();
            EXPECT_EQ(m_sim.Command("close"), "ok");
            EXPECT_TRUE(PollUntil([this] { return !m_meter->IsDataValid(); }));
            return read;
        });
        const qsizetype boxes = m_boxes.texts.size();
        CParProt().SaveReport(&m_window, m_meter, true);
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(m_boxes.texts.size(), boxes + 1);
        const QString text = m_boxes.texts.last();
        EXPECT_EQ(text, "Keine Verbindung zum USM Nord-1: Kommunikationsfehler (Modbus)\n" + path + " wurde nicht erzeugt.");
        CSparkMessageBox box(&m_window, MB_OK | MB_ICONWARNING, text);
        EXPECT_LE(box.sizeHint().height(), SMALL_SCREEN_HEIGHT);
        ASSERT_EQ(m_sim.Command("open"), "ok");
        ASSERT_TRUE(PollUntil([this] { return m_meter->IsDataValid(); }));
    }
}

// Numbers the meter holds that a file could not take back are listed, their first lines
// and how many more, in a box that fits the screen.
TEST_F(ParReportTest, InvalidNumbersAreListedInABoxThatFitsTheScreen)
{
    // Enumerations beyond their lists show as "??999", which no file takes back.
    QStringList invalid;
    for (const Cusewert* def : *m_meter->GetUsmWerte()) {
        if (def->type == TYPE_MENUE && def->count > 0 && Cusewert::IsReportable(def, m_meter, true)) {
            ASSERT_EQ(m_sim.Command(QStringLiteral("set 1 %1 999").arg(def->GetRegister(m_meter))), "ok");
            invalid << def->macro;
        }
    }
    ASSERT_GT(invalid.size(), BOX_LIST_LINES);
    WaitForCycles();
    const QString path = Path("invalid.csv");
    AnswerReportDialogs(path);
    const qsizetype boxes = m_boxes.texts.size();
    CParProt().SaveReport(&m_window, m_meter, true);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(m_boxes.texts.size(), boxes + 1);
    const QString text = m_boxes.texts.last();
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 1 + BOX_LIST_LINES + 1) << text.toStdString();
    EXPECT_EQ(lines.first(), "Der USM enthält ungültige Zahlen. Kann " + path + " nicht erzeugen");
    for (int i = 1; i <= BOX_LIST_LINES; ++i)
        EXPECT_TRUE(lines[i].contains(" " + invalid[i - 1] + " ") && lines[i].endsWith("??999")) << lines[i].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("... und %1 weitere").arg(invalid.size() - BOX_LIST_LINES));
    CSparkMessageBox box(&m_window, MB_OK | MB_ICONWARNING, text);
    EXPECT_LE(box.sizeHint().height(), SMALL_SCREEN_HEIGHT);
}

TEST_F(ParReportTest, FileDialogProposesANameForTheChosenMeter)
{
    sUsmSettings settings;
    settings.ipAddress = "127.0.0.1";
    settings.tcpPort = 1;
    CUSM* second = theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), settings, "Sued", 0, 0, false);
    const QString date = FileNameDatePart(Clock::Now());
    QFile taken(Path("par_Nord-1_" + date + ".csv"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    const std::unique_ptr<CDlgParProt> made =
        MakeQtDialog<CDlgParProt>(&m_window, false, "csv", QString(), OFN_OVERWRITEPROMPT, ParReportFilter(2),
                                  &m_window, m_meter);
    CDlgParProt& dialog = *made;
    ASSERT_NE(dialog.GetMeterCombo(), nullptr);
    EXPECT_EQ(dialog.GetMeterCombo()->count(), 2);
    EXPECT_EQ(static_cast<QLabel*>(FindCtrl(&dialog, CDlgParProt::IDC_METER_LABEL))->text(), "USM:");
    // Unique in the user-data folder.
    EXPECT_EQ(dialog.ProposeFileName(), "par_Nord-1_" + date + "_1.csv");
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "par_Nord-1_" + date + "_1.csv");

    dialog.GetMeterCombo()->SelectUsm(second);
    emit dialog.GetMeterCombo()->activated(dialog.GetMeterCombo()->currentIndex());
    EXPECT_EQ(dialog.GetSelectedMeter(), second);
    EXPECT_EQ(name->text(), "par_Sued_" + date + ".csv");
    // Another file type: the proposal takes its extension.
    dialog.selectNameFilter(dialog.nameFilters()[1]);
    emit dialog.filterSelected(dialog.nameFilters()[1]);
    EXPECT_EQ(name->text(), "par_Sued_" + date + ".html");

    // Without a meter there is no picker.
    const std::unique_ptr<CDlgParProt> madeOpen =
        MakeQtDialog<CDlgParProt>(&m_window, true, "csv", QString(), 0, ParReportFilter(2), &m_window, nullptr);
    CDlgParProt& open = *madeOpen;
    EXPECT_EQ(open.GetMeterCombo(), nullptr);
    EXPECT_EQ(open.GetSelectedMeter(), nullptr);
}

TEST_F(ParReportTest, ARightClickOnTheChecksIconOpensTheMenuTheApplicationHandsIn)
{
    CTestFrame frame;
    frame.current = m_meter;
    auto* display = new CWidgetStatusDisplay(&frame);
    display->resize(300, 250);
    frame.show();
    // The menu runs its own loop: read its items, then close it.
    QStringList items;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&items] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                items << action->text();
            menu->close();
        }
    });
    reader.start(10);
    const QPoint at = CWidgetStatusDisplay::ParCheckRect().center();
    QMouseEvent click(QEvent::MouseButtonRelease, at, display->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(display, &click);
    EXPECT_EQ(items, QStringList({"neue cfg-Datei erzeugen", "neue Prüfung"}));
}

// A reason in the check's details is one line of any length (here a long path): a click on
// the check's icon shows it wrapped at the window's edge, where it ran on beyond it.
TEST_F(ParReportTest, TheChecksDetailsWrapALongReasonAtTheWindowsEdge)
{
    CParCheck* check = theApp.GetParCheck(m_meter);
    const QString settings = theApp.GetSettingsDir();
    const QString deep = m_dir.filePath(QString(120, u'a') + u'/' + QString(120, u'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    theApp.SetSettingsDir(deep);
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    check->CheckAgain();
    ASSERT_TRUE(WaitUntil([check] { return !check->IsRunning(); }));
    theApp.SetSettingsDir(settings);
    ASSERT_TRUE(check->GetDetails().contains(deep)) << check->GetDetails().toStdString();

    CTestFrame frame;
    frame.current = m_meter;
    auto* display = new CWidgetStatusDisplay(&frame);
    display->resize(300, 250);
    frame.show();
    int runsOn = -1;
    QString shown;
    SetModalResponder([&runsOn, &shown](QDialog& dialog) {
        auto* text = dialog.findChild<QTextEdit*>();
        if (text) {
            dialog.show();
            QCoreApplication::processEvents();
            runsOn = text->horizontalScrollBar()->maximum();
            shown = text->toPlainText();
        }
        return int(QDialog::Accepted);
    });
    const QPoint at = CWidgetStatusDisplay::ParCheckRect().center();
    QMouseEvent click(QEvent::MouseButtonRelease, at, display->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(display, &click);
    EXPECT_TRUE(shown.contains(deep));
    EXPECT_EQ(runsOn, 0);
}

TEST_F(ParReportTest, CheckMenuMakesANewReferenceAndKeepsAnUnreadableOneAside)
{
    CParCheck* check = theApp.GetParCheck(m_meter);
    const QString path = MeterFilePath(MeterFilesOf(*m_meter), EMeterFile::ParameterSet);
    const auto done = [check] { return WaitUntil([check] { return !check->IsRunning(); }); };
    SetModalResponder([](QDialog& dialog) { return dialog.exec(); });
    CTestFrame frame;
    frame.current = m_meter;
    CWidgetStatusDisplay display(&frame);

    // Below Configurator the command writes nothing; the check runs again.
    theApp.SetUser(USER_LEVEL_OPERATOR, {});
    ASSERT_TRUE(done());
    RunParCheckCommand(&m_window, m_meter, *check, PARCHECK_CMD_NEW_REFERENCE);
    ASSERT_TRUE(done());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(check->GetStatus(), CParCheck::STATUS_ERROR);
    EXPECT_EQ(display.StateIcons()[CWidgetStatusDisplay::ROW_PARCHECK], IDP_STATE_ALARM);

    theApp.SetUser(USER_LEVEL_CONFIGURATOR, {});
    RunParCheckCommand(&m_window, m_meter, *check, PARCHECK_CMD_NEW_REFERENCE);
    ASSERT_TRUE(done());
    EXPECT_EQ(check->GetStatus(), CParCheck::STATUS_OK) << check->GetDetails().toStdString();
    EXPECT_EQ(display.StateIcons()[CWidgetStatusDisplay::ROW_PARCHECK], IDP_STATE_OK);

    // An unreadable stored file is kept aside, numbered, before the new one is written.
    for (const QString& aside : {path + ".damaged", path + ".damaged.2"}) {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("kaputt");
        damaged.close();
        RunParCheckCommand(&m_window, m_meter, *check, PARCHECK_CMD_CHECK_AGAIN);
        ASSERT_TRUE(done());
        ASSERT_TRUE(check->IsStoredFileUnreadable());
        RunParCheckCommand(&m_window, m_meter, *check, PARCHECK_CMD_NEW_REFERENCE);
        ASSERT_TRUE(done());
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(kept.readAll(), "kaputt");
        EXPECT_TRUE(m_boxes.texts.last().contains(aside)) << m_boxes.texts.last().toStdString();
        EXPECT_EQ(check->GetStatus(), CParCheck::STATUS_OK);
    }
}

} // namespace
