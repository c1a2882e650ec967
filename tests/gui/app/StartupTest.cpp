#include "core/app/CommandLine.h"
#include "core/app/WriteJournal.h"
#include "core/app/crash/CrashReport.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/app/sites/DlgSiteSelector.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/screens/Screen.h"
#include "gui/tables/grid/GridValues.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "support/CloseMainFrames.h"
#include "support/GoneProcess.h"
#include "support/IsolatedSettings.h"
#include "support/MessageBoxCapture.h"
#include "support/NotAFile.h"
#include "support/TestWait.h"
#include "support/QtPrinters.h"
#include "support/SmallDisk.h"
#include "support/TimeBound.h"
#include "support/UsmSettingsInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <cerrno>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Why a started program cannot read what stands at a file's name: in German, and for a
// refused read in Qt's words in the language of the run.
QString ReasonOf(const sUnreadFile& file)
{
    return file.kind == eNotAFile::Fifo ? QStringLiteral("keine reguläre Datei") : FileErrorText(EACCES);
}

// Runs the start-up in-process: dialogs and boxes are answered by the fixture, and every
// folder lies in a temporary one.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        IsolateSettings(Path("config"), Path("system"));
        // German, whatever the machine's locale: no language table is needed.
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "Xov", "Quorval").setValue("settings/Sprache", 0);
        // The program folder is the build folder, which holds the catalogue beside the tests.
        theApp.SetPaths({m_programDir, Path("appdata"), Path("docs")});
        theApp.SetFirstSampleLimitMs(0);
        m_previousModal = SetModalResponder([this](QDialog& dialog) { return Answer(dialog); });
    }

    void TearDown() override
    {
        Finish();
        SetModalResponder(m_previousModal);
    }

    int Answer(QDialog& dialog)
    {
        m_dialogs << dialog.metaObject()->className();
        if (m_quitOn == dialog.metaObject()->className()) {
            theApp.OnQuitSignal();
            dialog.reject();
            return dialog.result();
        }
        if (auto* selector = qobject_cast<CDlgSiteSelector*>(&dialog)) {
            m_preselected = selector->GetSelectedSite();
            if (m_site.isEmpty())
                dialog.reject();
            else {
                selector->SetSelectedSite(m_site);
                dialog.accept();
            }
        } else if (auto* settings = qobject_cast<CDlgUsmSettings*>(&dialog)) {
            if (m_onSettings)
                m_onSettings(*settings);
            if (m_meterIp.isEmpty())
                dialog.reject();
            else {
                EnterTcp(*settings, m_meterIp, m_meterPort);
                settings->accept();
            }
        } else {
            dialog.accept();
        }
        return dialog.result();
    }

    QString Path(const QString& name) const { return m_dir.path() + '/' + name; }
    // A file of the program's settings folder, as another program or an earlier run left it.
    void WriteSettingsFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path("appdata/Quorvalent/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString m_programDir = QCoreApplication::applicationDirPath();
    QString SettingsFile() const { return Path("config/Xov/quorvalent.conf"); }
    QVariant Stored(const QString& key) const { return QSettings(SettingsFile(), QSettings::IniFormat).value(key); }

    // The end of a run asks the event loop to quit; with no loop of the application
    // running, that request stays and would end the next loop of a box at once. Running
    // the application's loop for a moment clears it.
    static void ClearPendingQuit()
    {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    bool Start(const QStringList& args)
    {
        theApp.SetArguments(QStringList{"/opt/q/quorvalent"} + args);
        m_running = true;
        return theApp.InitInstance();
    }

    // Closes the windows the user would close, then shuts down.
    int Finish()
    {
        if (!m_running)
            return m_exitCode;
        CloseMainFrames();
        m_running = false;
        m_exitCode = theApp.ExitInstance();
        return m_exitCode;
    }

    QTemporaryDir m_dir;
    QString m_site;
    QString m_meterIp;
    QString m_meterPort = "502";
    std::function<void(CDlgUsmSettings&)> m_onSettings;
    QString m_preselected;
    QString m_quitOn; // the dialog during which SIGTERM comes
    QStringList m_dialogs;
    CMessageBoxCapture m_boxes;
    bool m_running = false;
    int m_exitCode = 0;
    ModalResponder m_previousModal;
};

TEST_F(StartupTest, CancelledSiteChoiceEndsWithoutWritingSettings)
{
    EXPECT_FALSE(Start({}));
    EXPECT_EQ((QStringList{"CDlgSplashScreen", "CDlgSiteSelector"}), m_dialogs);
    EXPECT_EQ(0, Finish());
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_TRUE(m_boxes.texts.isEmpty());
}

TEST_F(StartupTest, RunWithASiteWritesEveryDefaultAtShutDown)
{
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    EXPECT_EQ((QStringList{"CDlgSplashScreen", "CDlgSiteSelector", "CDlgUsmSettings"}), m_dialogs);
    EXPECT_EQ(1u, theApp.GetMainFrames().size());
    ASSERT_EQ(1u, theApp.GetMeters().size());
    // The new user's first meter is the dialog's new row.
    EXPECT_EQ("neuer USM 1", theApp.GetMeters()[0]->GetName());
    EXPECT_EQ("Nord", theApp.GetSiteName());
    EXPECT_TRUE(QDir(Path("docs/Quorvalent")).exists());
    // The chosen site is stored at once, the options only at shut-down.
    EXPECT_EQ("Nord", Stored("Settings/LastSelectedSite").toString());
    EXPECT_FALSE(Stored("Settings/Startmaske").isValid());
    EXPECT_EQ(0, Finish());

    const std::vector<std::pair<QString, QString>> defaults = {
        {"DefaultSite", ""}, {"Startmaske", "1"}, {"DefaultList", ""}, {"DefaultPlot", ""}, {"UserDataDir", ""},
        {"RememberUdLast", "0"}, {"Tooltips", "0"}, {"ModbusColumn", "0"}, {"AdvancedMode", "0"},
        {"UseMacroForFiltering", "0"}, {"ProtTyp", "1"}, {"plotExportTyp", "0"}, {"LogExportTyp", "0"},
        {"PEPrintBreite", "200"}, {"PEPrintHoehe", "100"}, {"PEPrintRandLinks", "0"}, {"PEPrintRandOben", "0"},
        {"PEPrintOrientierung", "0"}, {"PEPrintQuelle", "0"}, {"csvTrennzeichen", "0"}, {"csvDezimalpunkt", "0"}, {"RawDataRecordDir", ""},
        {"RawDataRecordPattern", "%u_%H_%M_%S"}, {"RawDataRecordOverwriteExistingFiles", "1"},
        {"KennKorrMethodPwl", "0"}, {"KennKorrInputAcfh", "0"}, {"enable_ddeserver", "0"},
        {"UseLowResolutionGfx", "0"}, {"UseFilterOnLogExport", "1"}};
    for (const auto& [key, value] : defaults) {
        ASSERT_TRUE(Stored("Settings/" + key).isValid()) << key.toStdString();
        EXPECT_EQ(value, Stored("Settings/" + key).toString()) << key.toStdString();
    }
    EXPECT_EQ(44, Stored("Settings/Winpos").toByteArray().size());
    EXPECT_EQ(44, Stored("Settings/KennKorrWinpos").toByteArray().size());
    EXPECT_TRUE(Stored("Settings/Sprache").isValid());

    // The next start preselects the site last chosen.
    m_site.clear();
    m_dialogs.clear();
    EXPECT_FALSE(Start({}));
    EXPECT_EQ("Nord", m_preselected);
}

// A run killed while its writes waited for the meter's answer: the next start records them in
// the history as not confirmed, with the time and the operator of the write, and tells the
// user which meter and value; the start after that has nothing more to say.
TEST_F(StartupTest, AWriteAKilledRunLeftUnansweredIsRecordedAndNamedAtTheNextStart)
{
    const QString settings = Path("appdata/Quorvalent");
    ASSERT_TRUE(QDir().mkpath(settings));
    const QString history = settings + "/wynhist.csv";
    const QString line = "K-Faktor Richtung 2 (Kv_R2) USM parametrieren (set.csv) neuer Wert: 1200 (vom USM nicht bestätigt)";
    const pid_t pid = fork();
    if (pid == 0) {
        CWriteJournal journal;
        journal.Begin(history, {"2041-01-02 03:04:05", "Nord-1", "erin", line});
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    ASSERT_EQ(m_boxes.texts.size(), 1) << m_boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Quorvalent wurde beendet, während es diese Werte in USMs schrieb"));
    EXPECT_TRUE(m_boxes.texts[0].endsWith("\n\nNord-1: " + line)) << m_boxes.texts[0].toStdString();
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).endsWith("2041-01-02 03:04:05;Nord-1;erin;" + line + "\n"));
    file.close();
    EXPECT_EQ(0, Finish());

    m_boxes.texts.clear();
    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(QDir(settings).entryList({"wynhist.csv.writing*"}, QDir::Files).isEmpty());
}

TEST_F(StartupTest, ClosingTheLastFrameEndsTheProgram)
{
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(1u, theApp.GetMainFrames().size());
    CMainFrame* first = theApp.GetMainFrames().front();
    first->OnCommand(8001); // a second window
    ASSERT_EQ(2u, theApp.GetMainFrames().size());

    // The program runs on while a frame is open, and ends with the last one.
    std::size_t leftAfterFirst = 0;
    QTimer::singleShot(0, first, &QWidget::close);
    QTimer::singleShot(200, [&leftAfterFirst] {
        leftAfterFirst = theApp.GetMainFrames().size();
        theApp.GetMainFrames().front()->close();
    });
    QTimer limit;
    limit.callOnTimeout([] { QCoreApplication::exit(7); });
    limit.start(10000);
    EXPECT_EQ(0, QCoreApplication::exec());
    EXPECT_EQ(1u, leftAfterFirst);
    EXPECT_TRUE(theApp.GetMainFrames().empty());
}

TEST_F(StartupTest, CancelledMeterSettingsEndsTheStart)
{
    m_site = "Nord";
    EXPECT_FALSE(Start({}));
    EXPECT_EQ("CDlgUsmSettings", m_dialogs.value(2));
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    EXPECT_EQ(1, Finish());
    // The site was chosen and loaded before the dialog, so the options are saved.
    EXPECT_EQ("Nord", Stored("Settings/LastSelectedSite").toString());
    EXPECT_TRUE(Stored("Settings/Startmaske").isValid());
}

TEST_F(StartupTest, RefusedCommandLineTouchesNothing)
{
    EXPECT_FALSE(Start({"--port", "COM1"}));
    EXPECT_EQ((QStringList{UsageText("/opt/q/quorvalent")}), m_boxes.texts);
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_NE(0, Finish());
    EXPECT_FALSE(QDir(Path("appdata")).exists());
    EXPECT_FALSE(QDir(Path("config")).exists());
}

TEST_F(StartupTest, TextExportEndsWithoutSplashWindowOrSettings)
{
    EXPECT_FALSE(Start({"--wfile", Path("out.tvq"), "--wmv", "150", "--wlang", "ru"}));
    EXPECT_TRUE(m_dialogs.isEmpty());
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    EXPECT_EQ(0, Finish());
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_GT(QFileInfo(Path("out.tvq")).size(), 1000);
    EXPECT_TRUE(QFile::exists(Path("appdata/Quorvalent/tvqcache.bin")));

    m_boxes.texts.clear();
    EXPECT_FALSE(Start({"--wfile", Path("none.tvq"), "--wmv", "3"}));
    EXPECT_EQ((QStringList{"Matrix version 3 is not installed"}), m_boxes.texts);
    EXPECT_FALSE(QFile::exists(Path("none.tvq")));
    EXPECT_EQ(1, Finish());
}

TEST_F(StartupTest, MissingCatalogueEndsTheStart)
{
    m_programDir = Path("empty");
    QDir().mkpath(m_programDir);
    theApp.SetPaths({m_programDir, Path("appdata"), Path("docs")});
    EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    EXPECT_EQ(1, m_boxes.texts.size());
    EXPECT_NE(0, Finish());
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}

// A version file of the catalogue that is no file (a pipe) is no missing version: it ends the
// start with its reason, as one that cannot be read does, in the language of the settings.
TEST_F(StartupTest, AVersionFileThatIsNoFileEndsTheStartWithItsReasonInTheUsersLanguage)
{
    const QDir build(m_programDir);
    m_programDir = Path("program");
    QDir().mkpath(m_programDir);
    for (const QString& name : build.entryList({"USM_*.tvq", "bitnames_*.xml", "lang"}, QDir::AllEntries))
        ASSERT_TRUE(QFile::link(build.filePath(name), m_programDir + '/' + name));
    const QString version = m_programDir + "/USM_150.tvq";
    ASSERT_TRUE(QFile::remove(version));
    ASSERT_TRUE(MakeNotAFile(eNotAFile::Fifo, version));
    theApp.SetPaths({m_programDir, Path("appdata"), Path("docs")});
    QDir().mkpath(Path("config/Xov"));
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\nSprache=1\n");
    settings.close();
    ReadWithin("a version file that is a pipe", 5000, false, version,
               [&] { EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", "M1"})); });
    EXPECT_EQ(m_boxes.texts, QStringList{"Kann " + version + " nicht  öffnen\nnot a regular file"});
    EXPECT_NE(0, Finish());
    theApp.SetLanguage(0);
}

TEST_F(StartupTest, CommandLineMeterSkipsSplashAndSelectorAndHoldsTheLock)
{
    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1", "--sitename", "Nord"}));
    EXPECT_TRUE(m_dialogs.isEmpty());
    ASSERT_EQ(1u, theApp.GetMeters().size());
    EXPECT_TRUE(theApp.GetMeters()[0]->GetSettings().useTcp);
    EXPECT_EQ("127.0.0.1", theApp.GetMeters()[0]->GetSettings().ipAddress);
    EXPECT_EQ("Nord", theApp.GetSiteName());
    const QString lockPath = Path("appdata/Quorvalent/Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_M1.lock");
    QLockFile second(lockPath);
    EXPECT_FALSE(second.tryLock(0));
    // A crash of this program would describe its own site.
    const QByteArray described = CurrentCrashDescription();
    EXPECT_TRUE(described.contains("File006=" + QFile::encodeName(theApp.GetSiteFilePath()) + ",Selected Site"))
        << described.toStdString();
    Finish();

    // Another instance holding the meter's lock refuses this start, which writes nothing of a
    // crash report into the folder the programs share.
    ASSERT_TRUE(second.tryLock(0));
    EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    EXPECT_EQ((QStringList{"Quorvalent läuft schon\n(USM: M1)"}), m_boxes.texts);
    EXPECT_EQ(1, Finish());
    EXPECT_FALSE(QFileInfo::exists(Path("appdata/Quorvalent/XCrashReport.ini")));
}

TEST_F(StartupTest, MeterAddressesTheLinkCannotReachAreRefusedWhereTheyEnter)
{
    for (const QString address : {"not an ip!", "::1", "127.0.0.1:0"}) {
        m_boxes.texts.clear();
        EXPECT_FALSE(Start({"--ip", address, "--usmname", "M1"})) << address.toStdString();
        ASSERT_EQ(1, m_boxes.texts.size()) << address.toStdString();
        EXPECT_TRUE(m_boxes.texts[0].startsWith("Adresse " + address + " ungültig")) << m_boxes.texts[0].toStdString();
        EXPECT_TRUE(theApp.GetMeters().empty());
        Finish();
    }
    ASSERT_TRUE(Start({"--ip", "127.0.0.1:5020", "--usmname", "M1"}));
    ASSERT_EQ(1u, theApp.GetMeters().size());
    EXPECT_EQ("127.0.0.1", theApp.GetMeters()[0]->GetSettings().ipAddress);
    EXPECT_EQ(5020, theApp.GetMeters()[0]->GetSettings().tcpPort);
    Finish();

    // The first-meter dialog says why it does not close; a port has its own field.
    m_site = "Nord";
    m_boxes.texts.clear();
    m_meterIp = "::1";
    EXPECT_FALSE(Start({}));
    EXPECT_EQ((QStringList{"ungültige IP-Adresse\n\nÄnderungen verwerfen?"}), m_boxes.texts);
    EXPECT_EQ(1, Finish());
    m_meterIp = "127.0.0.1";
    m_meterPort = "5021";
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(1u, theApp.GetMeters().size());
    EXPECT_EQ(5021, theApp.GetMeters()[0]->GetSettings().tcpPort);
}

TEST_F(StartupTest, AMeterTheSiteFileCannotConnectOpensTheDialogWithTheReason)
{
    QDir().mkpath(Path("appdata/Quorvalent"));
    QFile site(Path("appdata/Quorvalent/Nord.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site><usms><usm><name>M0</name><ipadresse>127.0.0.1</ipadresse></usm>"
               "<usm><name>M1</name><ipadresse>not an ip!</ipadresse></usm></usms></site>");
    site.close();
    m_site = "Nord";
    QString shown;
    m_onSettings = [&](CDlgUsmSettings& dialog) {
        shown = dialog.GetShownName();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_boxes.texts.isEmpty(); }, TEST_WAIT_MS));
    };
    EXPECT_FALSE(Start({}));
    EXPECT_EQ("M1", shown);
    EXPECT_EQ((QStringList{"USM M1:\nungültige IP-Adresse"}), m_boxes.texts);
    EXPECT_EQ(1, Finish());
}

TEST_F(StartupTest, SecondInstanceOfASiteIsRefused)
{
    QDir().mkpath(Path("appdata/Quorvalent"));
    QLockFile other(Path("appdata/Quorvalent/Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_a_b.lock"));
    ASSERT_TRUE(other.tryLock(0));
    m_site = " a/b "; // the lock follows the site's file name
    EXPECT_FALSE(Start({}));
    EXPECT_EQ((QStringList{"Quorvalent läuft schon\n(Anlage: a/b)"}), m_boxes.texts);
    EXPECT_EQ(1, Finish());
}

TEST_F(StartupTest, DefaultSiteIsTakenOnlyWhenItsFileExists)
{
    {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue("Settings/DefaultSite", "Gone");
    }
    EXPECT_FALSE(Start({}));
    EXPECT_TRUE(m_dialogs.contains("CDlgSiteSelector"));
    Finish();

    QDir().mkpath(Path("appdata/Quorvalent"));
    QFile site(Path("appdata/Quorvalent/Gone.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.close();
    m_dialogs.clear();
    m_meterIp = "10.0.0.1";
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(m_dialogs.contains("CDlgSiteSelector"));
    EXPECT_EQ("Gone", theApp.GetSiteName());
}

TEST_F(StartupTest, UncreatableUserDataFolderAndCancelEndsTheStart)
{
    QFile blocker(Path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue("Settings/UserDataDir", Path("file/sub"));
    }
    m_boxes.answer = IDCANCEL;
    EXPECT_FALSE(Start({}));
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_EQ("Kann Directory " + Path("file/sub") + " nicht erzeugen. Bitte wählen sie eine andere aus.", m_boxes.texts[0]);
    EXPECT_FALSE(m_dialogs.contains("CDlgSiteSelector"));
}

TEST_F(StartupTest, OptionsSurviveARunUnchanged)
{
    const QString serverName = CDDEServer::ServerName();
    CDDEServer::SetServerName("quorval-startup-test-" + QString::number(QCoreApplication::applicationPid()));
    const std::vector<std::pair<QString, QString>> options = {
        {"enable_ddeserver", "1"}, {"Tooltips", "1"}, {"Startmaske", "3"}, {"csvTrennzeichen", "1"},
        {"UseLowResolutionGfx", "1"}, {"UseFilterOnLogExport", "0"}, {"RawDataRecordPattern", "%H_%M"}};
    {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        for (const auto& [key, value] : options)
            stored.setValue("Settings/" + key, value);
    }
    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    EXPECT_TRUE(theApp.IsDdeServerRunning());
    EXPECT_EQ(0, Finish());
    EXPECT_FALSE(theApp.IsDdeServerRunning());
    for (const auto& [key, value] : options)
        EXPECT_EQ(value, Stored("Settings/" + key).toString()) << key.toStdString();
    CDDEServer::SetServerName(serverName);
}

TEST_F(StartupTest, QuitSignalEndsTheStartAfterItsStep)
{
    m_quitOn = "CDlgSplashScreen";
    EXPECT_FALSE(Start({}));
    EXPECT_EQ(QStringList{"CDlgSplashScreen"}, m_dialogs);
    EXPECT_EQ(0, Finish());
    EXPECT_FALSE(QFile::exists(SettingsFile()));

    // Once the site is loaded, the end saves the settings as a normal end does.
    m_dialogs.clear();
    m_quitOn = "CDlgUsmSettings";
    m_site = "Nord";
    EXPECT_FALSE(Start({}));
    EXPECT_EQ("CDlgUsmSettings", m_dialogs.value(2));
    EXPECT_EQ(0, Finish());
    EXPECT_TRUE(Stored("Settings/Startmaske").isValid());
}

TEST_F(StartupTest, SettingsFolderThatCannotBeMadeIsNotASecondInstance)
{
    QFile blocker(Path("appdata"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Die Sperrdatei " + Path("appdata/Quorvalent/"))) << m_boxes.texts[0].toStdString();
    // The system's reason in the program's language.
    EXPECT_TRUE(m_boxes.texts[0].contains(" (" + FileErrorText(ENOTDIR) + "). ")) << m_boxes.texts[0].toStdString();
    EXPECT_EQ(1, Finish());
}

TEST_F(StartupTest, CommandLineMeterNameTooLongForItsFilesIsRefused)
{
    EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", QString(210, u'M')}));
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_TRUE(m_boxes.texts[0].startsWith("Der Name ist zu lang.\n\nerror parsing command line")) << m_boxes.texts[0].toStdString();
    EXPECT_EQ(2, Finish());
}

// A command-line meter's site file is named after it: a name whose site file would be
// another meter's file, or one of the program's, is refused before any file is touched.
TEST_F(StartupTest, CommandLineMeterNamedLikeAnotherFileIsRefused)
{
    const QString settings = Path("appdata/Quorvalent");
    ASSERT_TRUE(QDir().mkpath(settings));
    const struct
    {
        const char* name;
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"Q_isp", "Q_isp.xml", R"(<isp messwerknr="11110001"><pressure>41.000000</pressure></isp>)"},
        {"q_ISP ", "q_ISP.xml", R"(<isp messwerknr="22220002"><pressure>42.000000</pressure></isp>)"},
        {"usrlist", "usrlist.xml", "<usrlist><list name=\"Eigene\"/></usrlist>"},
        {"sites", "sites.xml", "<sites><site name=\"S1\"/></sites>"},
        {"BodyDataSettings", "BodyDataSettings.xml", "<BodyDataSettings><depth>5</depth></BodyDataSettings>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(settings + '/' + c.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        m_boxes.texts.clear();
        EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", c.name}));
        ASSERT_EQ(1, m_boxes.texts.size());
        EXPECT_TRUE(m_boxes.texts[0].startsWith(QString::fromUtf8(c.name) + " hat eine spezielle Bedeutung."))
            << m_boxes.texts[0].toStdString();
        EXPECT_EQ(2, Finish());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        file.close();
        EXPECT_TRUE(QDir(settings).entryList({"*.damaged*"}, QDir::Files).isEmpty());
    }
}

// The site file of a command-line meter names another meter, which takes the command line's
// name: its own files follow it, another meter's file of its old name stays and is told of.
TEST_F(StartupTest, CommandLineMeterTakesItsOwnFilesAlongFromTheSiteFilesName)
{
    const QString settings = Path("appdata/Quorvalent");
    ASSERT_TRUE(QDir().mkpath(settings));
    const auto write = [this](const QString& name, const QByteArray& bytes) { WriteSettingsFile(name, bytes); };
    write("M1.xml", "<site><usms><usm><name>A</name><ipadresse>10.0.0.1</ipadresse><messwerknr>11110001</messwerknr>"
                    "<state_messwerknr>1</state_messwerknr></usm></usms></site>");
    const QByteArray own = R"(<isp messwerknr="11110001"><pressure>41.000000</pressure></isp>)";
    const QByteArray others = "Name;Koordinate;Wert;Einheit;Makro\r\nMesswerk Nummer;C-1;22220002;;MesswerkNr\r\n";
    write("A_isp.xml", own);
    write("A.par.cfg", others);
    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    ASSERT_EQ(1u, theApp.GetMeters().size());
    EXPECT_EQ("M1", theApp.GetMeters()[0]->GetName());
    const auto read = [&settings](const QString& name) {
        QFile file(settings + '/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    EXPECT_EQ(read("M1_isp.xml"), own);
    EXPECT_FALSE(QFile::exists(settings + "/A_isp.xml"));
    EXPECT_EQ(read("A.par.cfg"), others);
    EXPECT_FALSE(QFile::exists(settings + "/M1.par.cfg"));
    // The site file names the meter as its files are now named, so the next start of a site
    // of that name finds them.
    EXPECT_TRUE(read("M1.xml").contains("<name>M1</name>")) << read("M1.xml").toStdString();
    EXPECT_FALSE(read("M1.xml").contains("<name>A</name>"));
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_EQ(m_boxes.texts[0], "Der USM A heißt jetzt M1. Diese Dateien des alten Namens gehören nicht zu ihm und "
                                "bleiben, wo sie sind:\n"
                                    + settings + "/A.par.cfg: die Datei gehört zur Messwerk Nummer 22220002");
}

// Where the meter's files cannot take the command line's name (a file of that name is there),
// the site file keeps naming the meter as its files are named.
TEST_F(StartupTest, CommandLineMeterWhoseFilesStayLeavesTheSiteFileNamingThem)
{
    const QString settings = Path("appdata/Quorvalent");
    ASSERT_TRUE(QDir().mkpath(settings));
    const auto write = [this](const QString& name, const QByteArray& bytes) { WriteSettingsFile(name, bytes); };
    const QByteArray site = "<site><usms><usm><name>A</name><ipadresse>10.0.0.1</ipadresse><messwerknr>11110001"
                            "</messwerknr><state_messwerknr>1</state_messwerknr></usm></usms></site>";
    write("M1.xml", site);
    write("A_isp.xml", R"(<isp messwerknr="11110001"><pressure>41.000000</pressure></isp>)");
    write("M1_isp.xml", R"(<isp messwerknr="11110001"><pressure>42.000000</pressure></isp>)");
    ASSERT_TRUE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    QFile file(settings + "/M1.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), site);
    EXPECT_TRUE(QFile::exists(settings + "/A_isp.xml"));
}

TEST_F(StartupTest, SiteFileWithSeveralMetersForACommandLineMeterEndsTheStart)
{
    QDir().mkpath(Path("appdata/Quorvalent"));
    QFile site(Path("appdata/Quorvalent/M1.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site><usms><usm><name>A</name><ipadresse>10.0.0.1</ipadresse></usm>"
               "<usm><name>B</name><ipadresse>10.0.0.2</ipadresse></usm></usms></site>");
    site.close();
    EXPECT_FALSE(Start({"--ip", "127.0.0.1", "--usmname", "M1"}));
    EXPECT_EQ(1, m_boxes.texts.size());
    EXPECT_EQ(1, Finish());
}

TEST_F(StartupTest, CommandLineMeterConnectsOnlyToTheCommandLinesAddress)
{
    // The site file still names the meter's old address; the meter must not go there first.
    QTcpServer oldAddress, newAddress;
    ASSERT_TRUE(oldAddress.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(newAddress.listen(QHostAddress::LocalHost));
    QDir().mkpath(Path("appdata/Quorvalent"));
    QFile site(Path("appdata/Quorvalent/M1.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write(QStringLiteral("<site><usms><usm><name>M1</name><ipadresse>127.0.0.1</ipadresse>"
                              "<ipport>%1</ipport></usm></usms></site>")
                   .arg(oldAddress.serverPort())
                   .toUtf8());
    site.close();
    ASSERT_TRUE(Start({"--ip", QStringLiteral("127.0.0.1:%1").arg(newAddress.serverPort()), "--usmname", "M1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return newAddress.hasPendingConnections(); }, TEST_WAIT_MS));
    // A connect to the old address would have come before the one to the new address.
    EXPECT_FALSE(oldAddress.waitForNewConnection(0));
    EXPECT_FALSE(oldAddress.hasPendingConnections());
    EXPECT_EQ(newAddress.serverPort(), theApp.GetMeters()[0]->GetSettings().tcpPort);
}

TEST_F(StartupTest, TheWindowsPlotsScreenIsMadeAtTheFirstTickToGatherItsPoints)
{
    // The plots show what they gathered while the user looked at other screens.
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    CMainForm* form = theApp.GetMainFrames().at(0)->GetForm();
    EXPECT_FALSE(form->IsScreenBuilt(SCREEN_PLOTS));
    EXPECT_TRUE(QTest::qWaitFor([form] { return form->IsScreenBuilt(SCREEN_PLOTS); }, TEST_WAIT_MS));
    EXPECT_FALSE(form->GetScreen(SCREEN_PLOTS)->isVisible());
    EXPECT_NE(form->GetShownScreen(), SCREEN_PLOTS);
}

TEST_F(StartupTest, DamagedSiteFileIsKeptAndTheUserToldBeforeTheFirstMeterIsAsked)
{
    QDir().mkpath(Path("appdata/Quorvalent"));
    QFile site(Path("appdata/Quorvalent/Nord.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site><usms><usm><name>Zaehler2");
    site.close();
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(1, m_boxes.texts.size());
    EXPECT_TRUE(m_boxes.texts[0].contains(Path("appdata/Quorvalent/Nord.xml.damaged"))) << m_boxes.texts[0].toStdString();
    EXPECT_EQ("CDlgUsmSettings", m_dialogs.value(2));
    QFile kept(Path("appdata/Quorvalent/Nord.xml.damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<site><usms><usm><name>Zaehler2");
}

// A site file that is there but cannot be read at all may well be whole: the start says why
// and does not open the site, the file is neither kept aside nor written over, and no first
// meter is asked for. Pipes stand in for devices.
TEST_F(StartupTest, ASiteFileThatCannotBeReadIsToldAndTheSiteNotOpened)
{
    const QByteArray whole = "<site><usms/></site>\n";
    const QString path = Path("appdata/Quorvalent/Nord.xml");
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(Path("appdata/Quorvalent"));
        const QString made = MakeUnreadFile(c, path, Path("device"), whole);
        ASSERT_FALSE(made.isEmpty());
        m_site = "Nord";
        m_meterIp = "127.0.0.1";
        m_dialogs.clear();
        m_boxes.texts.clear();
        QString reason;
        ReadWithin(c, 5000, made, [&] {
            EXPECT_FALSE(Start({}));
            reason = ReasonOf(c);
            EXPECT_EQ(Finish(), 1); // the start failed
        });
        EXPECT_EQ(m_boxes.texts, QStringList{"Die Anlagendatei " + path + " konnte nicht gelesen werden: " + reason
                                             + ". Sie bleibt, wie sie ist, und die Anlage wird nicht geöffnet."});
        EXPECT_FALSE(m_dialogs.contains("CDlgUsmSettings"));
        EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, whole));
        ClearPendingQuit();
    }
}

// A settings file that cannot be read at all (no read permission, a link to what stands in
// for a device) is no damaged one: the start says why and runs on the default settings, and
// neither the run nor its end writes over it, moves it or writes through the link.
TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsToldAndNeverWrittenOver)
{
    const QByteArray held = "[Settings]\nTooltips=1\nStartmaske=2\n";
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        QDir(Path("config/Xov")).removeRecursively();
        QDir().mkpath(Path("config/Xov"));
        QFile::remove(Path("device"));
        const QString made = MakeUnreadFile(c, SettingsFile(), Path("device"), held);
        ASSERT_FALSE(made.isEmpty());
        m_site = "Nord";
        m_meterIp = "127.0.0.1";
        m_boxes.texts.clear();
        QString reason;
        ReadWithin(c, 5000, made, [&] {
            ASSERT_TRUE(Start({}));
            reason = ReasonOf(c);
            EXPECT_EQ(theApp.Settings().startScreen, sProgramSettings().startScreen);
            EXPECT_EQ(Finish(), 0);
        });
        ASSERT_FALSE(m_boxes.texts.isEmpty());
        EXPECT_EQ(m_boxes.texts[0], "Die Einstellungsdatei " + SettingsFile() + " konnte nicht gelesen werden: "
                                        + reason
                                        + ". Sie bleibt, wie sie ist, und wird nicht überschrieben; Änderungen werden "
                                          "nicht gespeichert. Das Programm arbeitet mit den Standardeinstellungen.");
        EXPECT_EQ(QDir(Path("config/Xov")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"quorvalent.conf"});
        EXPECT_TRUE(UnreadFileKeptAndGone(c, SettingsFile(), made, held));
        QDir(Path("appdata/Quorvalent")).removeRecursively();
        ClearPendingQuit();
    }
}

// A damaged settings file is not read: it is kept aside as it is, with the level password's
// digest it may still hold, the user is told once which file, why, and where the copy lies,
// and the run writes a new one.
TEST_F(StartupTest, DamagedSettingsFileIsKeptAsideAndTheUserToldOnce)
{
    QDir().mkpath(Path("config/Xov"));
    const QByteArray cut = "[Settings]\nLastSelectedSite=Nord\nPasswordDigestExpert=0123456789abcdef0123";
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cut);
    file.close();
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(1, m_boxes.texts.size());
    // Why, what it means for this run, and where the passwords and users are now.
    EXPECT_EQ(m_boxes.texts[0],
              "Die Einstellungsdatei " + SettingsFile()
                  + " konnte nicht gelesen werden: sie endet mitten in einer Zeile oder ohne den Zeilenvorschub "
                    "ihrer letzten Zeile. Sie wurde unverändert als "
                  + SettingsFile()
                  + ".damaged aufbewahrt. Das Programm arbeitet jetzt mit den Standardeinstellungen; "
                    "Level-Passworte und benannte Benutzer stehen, falls die Datei welche enthielt, in dieser Kopie.");
    EXPECT_TRUE(m_preselected.isEmpty());
    EXPECT_EQ(0, Finish());
    QFile kept(SettingsFile() + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), cut);
    EXPECT_TRUE(Stored("Settings/Startmaske").isValid());

    m_site.clear();
    m_dialogs.clear();
    EXPECT_FALSE(Start({}));
    EXPECT_EQ(1, m_boxes.texts.size());
    EXPECT_EQ("Nord", m_preselected);
}

// What a killed run left beside its files goes at the next start: the settings file's side
// names and those of saves in the program's folders. Those of a running process stay.
TEST_F(StartupTest, LeftoversOfAKilledRunGoAtTheStart)
{
    const QString gone = GoneProcessId();
    ASSERT_FALSE(gone.isEmpty());
    const QStringList left = {Path("config/Xov/quorvalent.conf.check" + gone + "-0"),
                              Path("appdata/Quorvalent/Nord.xml.saving" + gone + "-0"),
                              Path("docs/Quorvalent/points.csv.saving" + gone + "-2")};
    const QString running = QString::number(QCoreApplication::applicationPid());
    const QString kept = Path("appdata/Quorvalent/Nord.xml.saving" + running + "-1");
    for (const QString& path : left + QStringList{kept}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(Start({}));
    for (const QString& path : left)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(kept));
}

// The settings that cannot be saved as the program ends (a full disk) are reported while the
// last window is still shown, and the box waits for the user; the end then asks nothing more.
TEST_F(StartupTest, ASettingsSaveThatFailsAtTheEndIsShownOverTheLastWindowAndWaitedFor)
{
    CSmallDisk disk;
    QV_REQUIRE_SMALL_DISK(disk);
    IsolateSettings(disk.Path("config"));
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    const QString path = disk.Path("config/Xov/quorvalent.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const MessageBoxPresenter capture = SetMessageBoxPresenter(nullptr);
    InstallSparkMessageBox();
    const QPointer<CMainFrame> frame = theApp.GetMainFrames().at(0);
    QStringList shown;
    bool frameShown = false;
    int answer = 0;
    CSparkMessageBox::SetShowHook([&](CSparkMessageBox& box) {
        shown << box.GetText();
        frameShown = frame && frame->isVisible();
        QObject::connect(&box, &QDialog::finished, [&answer](int result) { answer = result; });
        QTimer::singleShot(300, &box, [&box] { box.done(IDOK); });
    });
    disk.Fill();
    theApp.Settings().startScreen = 3;
    QTimer::singleShot(0, frame, &QWidget::close);
    QTimer limit;
    limit.callOnTimeout([] { QCoreApplication::exit(7); });
    limit.start(60000);
    EXPECT_EQ(0, QCoreApplication::exec());
    // As main() goes on once the event loop has ended.
    m_running = false;
    EXPECT_EQ(0, theApp.ExitInstance());
    CSparkMessageBox::SetShowHook(nullptr);
    SetMessageBoxPresenter(capture);
    disk.Free();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], FullDiskSaveMessage(path) + "\n\nWiederholen speichert noch einmal. Abbrechen beendet das "
                                                     "Programm ohne die Einstellungen dieser Sitzung, die dann verloren "
                                                     "sind.");
    EXPECT_TRUE(frameShown);
    EXPECT_EQ(answer, IDOK);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(StartupTest, QuitSignalEndsARunningRecordingWithoutAsking)
{
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    ASSERT_TRUE(Start({}));
    // The values screen records; the frame builds it when it is first asked for.
    CMainFrame* frame = theApp.GetMainFrames().at(0);
    ASSERT_TRUE(frame->GetForm()->GetScreen(SCREEN_VALUES));
    QPointer<CGridValues> grid = frame->findChild<CGridValues*>();
    ASSERT_TRUE(grid);
    const QString path = Path("recording.csv");
    ASSERT_TRUE(grid->StartRecordingTo(path, 1));
    theApp.OnQuitSignal();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(theApp.GetMainFrames().empty());
    EXPECT_TRUE(m_boxes.texts.isEmpty()) << m_boxes.texts.join('|').toStdString();
    EXPECT_TRUE(!grid || !grid->IsRecording());
    // The lines written so far are on the disk, in a file that is closed.
    QFile recorded(path);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll().count("\r\n"), 3);
    EXPECT_EQ(0, Finish());
    EXPECT_TRUE(Stored("Settings/Startmaske").isValid());
    EXPECT_TRUE(QDir(Path("appdata/Quorvalent")).entryList({"*.lock"}).isEmpty());
}

TEST_F(StartupTest, QuitSignalClosesOpenBoxesAsCancelled)
{
    m_site = "Nord";
    m_meterIp = "127.0.0.1";
    const MessageBoxPresenter capture = SetMessageBoxPresenter(nullptr);
    InstallSparkMessageBox();
    // Should the quit not end a box, the test answers it after a while rather than hang.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<CSparkMessageBox*>(widget); box && box->isVisible())
                box->done(IDYES);
        }
    });
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "box of a frame" : "box without owner");
        ClearPendingQuit();
        ASSERT_TRUE(Start({}));
        QObject* owner = owned ? theApp.GetMainFrames().at(0) : nullptr;
        QTimer::singleShot(50, [] { theApp.OnQuitSignal(); });
        rescue.start(TimeBoundMs(10000));
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(ShowMessageBoxFor(owner, MB_YESNO | MB_ICONQUESTION, u"%s", QStringLiteral("Weiter?")), IDCANCEL);
        EXPECT_LT(waited.elapsed(), TimeBoundMs(5000));
        rescue.stop();
        // A box that would open while the program ends is answered at once the same way.
        waited.start();
        EXPECT_EQ(ShowMessageBox(MB_YESNO | MB_ICONQUESTION, u"%s", QStringLiteral("Noch eine Frage?")), IDCANCEL);
        EXPECT_LT(waited.elapsed(), TimeBoundMs(1000));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(theApp.GetMainFrames().empty());
        EXPECT_EQ(0, Finish());
    }
    SetMessageBoxPresenter(capture);
}

} // namespace
