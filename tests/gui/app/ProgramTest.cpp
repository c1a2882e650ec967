// The program itself, started as a user or a script starts it: without a display, ended by
// a signal, refused, with and without the browser engine.
#include "PeerProcess.h"
#include "core/util/CodePage.h"
#include "support/NotAFile.h"
#include "support/TestWait.h"
#include "support/TimeBound.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int START_MS = TEST_WAIT_MS;
constexpr int END_MS = TEST_WAIT_MS;
// The browser engine's first page, on a busy machine.
constexpr int ENGINE_MS = 120000;
// Meters whose workers read while the program exits.
constexpr int EXIT_METERS = 16;
const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");
// The value server's socket, in the runtime folder: it listens once the start has opened
// the main window.
const QString VALUE_SERVER_SOCKET = QStringLiteral("quorval");

QByteArray ReadProcFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // A fresh user with no display; withDisplay gives it the window-less one.
    QProcessEnvironment Environment(bool withDisplay) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"})
            env.remove(QString::fromLatin1(name));
        env.insert("HOME", m_home.path());
        // A runtime folder of its own, where the value server listens.
        QDir().mkpath(RuntimeDir());
        QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", RuntimeDir());
        if (withDisplay)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // hand: the variables of the test's hand, which is then preloaded into the program;
    // loggingRules switches on more of the program's log (Qt's QT_LOGGING_RULES).
    void Run(QProcess& process, const QStringList& args, bool withDisplay,
             const QList<QPair<QString, QString>>& hand = {}, const QString& loggingRules = {})
    {
        QProcessEnvironment env = Environment(withDisplay);
        if (!hand.isEmpty())
            env.insert("LD_PRELOAD", QStringLiteral(PROGRAM_HAND_PATH));
        for (const auto& [name, value] : hand)
            env.insert(name, value);
        if (!loggingRules.isEmpty())
            env.insert("QT_LOGGING_RULES", loggingRules);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUORVALENT_PATH), args);
        ASSERT_TRUE(process.waitForStarted(START_MS));
    }

    // Exit code of a run to its end; -1 when it crashed or did not end.
    int RunToEnd(const QStringList& args, QByteArray* errors = nullptr)
    {
        QProcess process;
        Run(process, args, false);
        if (!process.waitForFinished(END_MS)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (errors)
            *errors = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString DataPath(const QString& name) const { return m_home.filePath(".local/share/Quorvalent/" + name); }
    QString RuntimeDir() const { return m_home.filePath("run"); }

    void WriteSettings(const QByteArray& lines)
    {
        QDir().mkpath(m_home.filePath(".config/Xov"));
        QFile settings(m_home.filePath(".config/Xov/quorvalent.conf"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\n" + lines);
    }

    // Waits until the start has opened the main window (the value server listens); false
    // when the program ended first.
    bool WaitForMainWindow(QProcess& process)
    {
        const QString socket = RuntimeDir() + '/' + VALUE_SERVER_SOCKET;
        for (QDeadlineTimer deadline(START_MS); !QFile::exists(socket) && !deadline.hasExpired();)
            if (process.waitForFinished(20))
                return false;
        return QFile::exists(socket);
    }

    // Waits until the program's standard error, gathered in errors, holds text; false when
    // the program ended first.
    static bool WaitForErrorText(QProcess& process, QByteArray& errors, const QByteArray& text, int ms)
    {
        for (QDeadlineTimer deadline(ms); !errors.contains(text) && !deadline.hasExpired();) {
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(50);
            errors += process.readAllStandardError();
        }
        errors += process.readAllStandardError();
        return errors.contains(text);
    }

    // Ends the program as a logout does; its exit code, -1 when it crashed or did not end.
    static int Terminate(QProcess& process)
    {
        kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(END_MS)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The folders of the crashes a run left, each with its crash files.
    QStringList CrashFiles() const
    {
        return QDir(DataPath({})).entryList({QStringLiteral("crash-*")}, QDir::AllEntries | QDir::System);
    }

    QTemporaryDir m_home;
};

TEST_F(ProgramTest, UsageAndTextExportNeedNoDisplay)
{
    QByteArray errors;
    EXPECT_EQ(RunToEnd({"--help"}, &errors), 2);
    EXPECT_TRUE(errors.contains("error parsing command line")) << errors.constData();

    const QString out = m_home.filePath("out.tvq");
    EXPECT_EQ(RunToEnd({"--wfile", out, "--wmv", "150", "--wlang", "ru"}, &errors), 0) << errors.constData();
    EXPECT_GT(QFile(out).size(), 1000);

    EXPECT_EQ(RunToEnd({"--wfile", m_home.filePath("none.tvq"), "--wmv", "3", "--wlang", "ru"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Matrix version 3 is not installed")) << errors.constData();
}

// The text export refuses the program's own files, with the reason, and leaves each as it was.
TEST_F(ProgramTest, TextExportRefusesTheProgramsOwnFiles)
{
    for (const QString& own : {DataPath("wynhist.csv"), DataPath("Q.ref.csv"), DataPath("Nord.xml"),
                               m_home.filePath(".config/Xov/quorvalent.conf")}) {
        SCOPED_TRACE(own.toStdString());
        QDir().mkpath(QFileInfo(own).path());
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5);
        file.close();
        const QByteArray before = QCryptographicHash::hash(ReadProcFile(own), QCryptographicHash::Md5);
        // Named by a link to the folder, too.
        const QString alias = m_home.filePath("alias");
        QFile::remove(alias);
        ASSERT_TRUE(QFile::link(QFileInfo(own).path(), alias));
        for (const QString& named : {own, alias + u'/' + QFileInfo(own).fileName()}) {
            QByteArray errors;
            EXPECT_EQ(RunToEnd({"--wfile", named, "--wmv", "150", "--wlang", "ru"}, &errors), 1);
            EXPECT_TRUE(QString::fromUtf8(errors).contains(named)) << errors.constData();
            EXPECT_EQ(QCryptographicHash::hash(ReadProcFile(own), QCryptographicHash::Md5), before);
        }
    }
}

// The refusal speaks the language the settings hold, whatever the locale says.
TEST_F(ProgramTest, TextExportRefusalSpeaksTheSettingsLanguage)
{
    const struct
    {
        const char* language;
        const char* said;
    } cases[] = {{"1", "this is the program's own file"}, {"0", "dies ist eine eigene Datei des Programms"}};
    const QString settings = m_home.filePath(".config/Xov/quorvalent.conf");
    QDir().mkpath(QFileInfo(settings).path());
    QDir().mkpath(QFileInfo(DataPath("wynhist.csv")).path());
    QFile history(DataPath("wynhist.csv"));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly) && history.write("kept\n") == 5);
    history.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Settings]\nSprache=") + c.language + "\n");
        file.close();
        QByteArray errors;
        EXPECT_EQ(RunToEnd({"--wfile", DataPath("wynhist.csv"), "--wmv", "150", "--wlang", "ru"}, &errors), 1);
        EXPECT_TRUE(QString::fromUtf8(errors).contains(QString::fromUtf8(c.said))) << errors.constData();
    }
}

// A Polish export writes the Polish texts, or the default language's, in Polish code page
// 1250: none is lost to question marks, though a Russian overlay covers every value.
TEST_F(ProgramTest, PolishTextExportWritesPolishOrDefaultTexts)
{
    const struct
    {
        const char* defLang;
        const char* line;
    } cases[] = {{"pl", "Cm;m/s;;Prędkość dźwięku;\r\n"}, {"en", "Cm;m/s;;Speed of sound;\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defLang);
        const QString out = m_home.filePath("pl.tvq");
        QByteArray errors;
        ASSERT_EQ(RunToEnd({"--wfile", out, "--wmv", "150", "--wlang", "pl", "--deflang", c.defLang}, &errors), 0)
            << errors.constData();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = CodePageToWide(file.readAll(), 1250);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << c.line;
        QStringList lost;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            if (line.contains(u'?'))
                lost << line;
        EXPECT_TRUE(lost.isEmpty()) << lost.size() << " lines, first " << lost.value(0).toStdString();
    }
}

// The first export reads the catalogue's files and leaves the cache, the second reads the
// cache: both write the same, the Polish headings and units among it.
TEST_F(ProgramTest, APolishTextExportIsTheSameFromTheCatalogueCache)
{
    QByteArray files[2];
    for (QByteArray& bytes : files) {
        const QString out = m_home.filePath("pl.tvq");
        QByteArray errors;
        ASSERT_EQ(RunToEnd({"--wfile", out, "--wmv", "150", "--wlang", "pl", "--deflang", "pl"}, &errors), 0)
            << errors.constData();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
        ASSERT_TRUE(QFileInfo::exists(DataPath("tvqcache.bin")));
    }
    EXPECT_TRUE(CodePageToWide(files[0], 1250).contains(QString::fromUtf8("HEAD_A;;;Przepływ;\r\n")));
    const QStringList first = CodePageToWide(files[0], 1250).split(QStringLiteral("\r\n"));
    const QStringList second = CodePageToWide(files[1], 1250).split(QStringLiteral("\r\n"));
    ASSERT_EQ(first.size(), second.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i].toStdString(), second[i].toStdString()) << "line " << i + 1;
}

TEST_F(ProgramTest, TerminationSignalsEndInOrder)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        QFile::remove(m_home.filePath(".config/Xov/quorvalent.conf"));
        QProcess process;
        Run(process, {"--ip", "127.0.0.1:1", "--usmname", "M1"}, true);
        const QString lock = DataPath(LOCK_PREFIX + "M1.lock");
        for (QDeadlineTimer deadline(START_MS); !QFile::exists(lock) && !deadline.hasExpired();)
            process.waitForFinished(20);
        ASSERT_TRUE(QFile::exists(lock)) << process.readAllStandardError().constData();

        kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(END_MS));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(process.exitCode(), 0) << signal;
        EXPECT_FALSE(QFile::exists(lock)) << signal;
        EXPECT_TRUE(QFile::exists(m_home.filePath(".config/Xov/quorvalent.conf"))) << signal;
    }
}

// A quit signal while another program holds the settings' lock (its save stopped in the
// debugger, say) ends the program within a few seconds: its last save waits a moment for the
// lock under the windows' wait, which the start installs, and then ends without it. Without
// that wait the save held the program for the core's whole 10 s.
TEST_F(ProgramTest, AQuitWhileAnotherProgramHoldsTheSettingsLockEndsWithinSeconds)
{
    QProcess process;
    Run(process, {"--ip", "127.0.0.1:1", "--usmname", "M1"}, true);
    const QString lock = DataPath(LOCK_PREFIX + "M1.lock");
    for (QDeadlineTimer deadline(START_MS); !QFile::exists(lock) && !deadline.hasExpired();)
        process.waitForFinished(20);
    ASSERT_TRUE(QFile::exists(lock)) << process.readAllStandardError().constData();
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(".config/Xov")));
    QLockFile held(m_home.filePath(".config/Xov/quorvalent.conf.shared.lock"));
    ASSERT_TRUE(held.tryLock(0));
    QElapsedTimer ending;
    ending.start();
    kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(END_MS));
    const qint64 tookMs = ending.elapsed();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_LT(tookMs, TimeBoundMs(6000));
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(ProgramTest, QuitSignalEndsInOrderWhileABoxIsOpen)
{
    // A damaged site file: the start shows a box about it and waits for the user.
    QDir().mkpath(DataPath({}));
    QDir().mkpath(m_home.filePath(".config/Xov"));
    QFile settings(m_home.filePath(".config/Xov/quorvalent.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\nDefaultSite=Nord\n");
    settings.close();
    QFile site(DataPath("Nord.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site><usms><usm><name>Zaehler2");
    site.close();
    QProcess process;
    Run(process, {}, true);
    for (QDeadlineTimer deadline(START_MS); !QFile::exists(DataPath("Nord.xml.damaged")) && !deadline.hasExpired();)
        process.waitForFinished(20);
    ASSERT_TRUE(QFile::exists(DataPath("Nord.xml.damaged"))) << process.readAllStandardError().constData();
    kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(END_MS));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(DataPath(LOCK_PREFIX + "Nord.lock")));
    EXPECT_TRUE(QFile::exists(m_home.filePath(".config/Xov/quorvalent.conf")));
}

TEST_F(ProgramTest, QuitSignalAtTheFirstOfTwoBoxesOfDamagedListFilesEndsInOrder)
{
    // The user's lists and plots are both damaged: the screens that read them are built
    // with the main window, and each file's box waits for the user.
    QDir().mkpath(DataPath({}));
    const QByteArray damaged = "<usrlist><vlist title=\"cut";
    for (const char* name : {"usrlist.xml", "usrplot.xml"}) {
        QFile file(DataPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    QProcess process;
    Run(process, {"--ip", "127.0.0.1:1", "--usmname", "M1"}, true, {}, "qv.messagebox.debug=true");
    QByteArray errors;
    for (QDeadlineTimer deadline(TEST_WAIT_MS); !errors.contains(".damaged") && !deadline.hasExpired();) {
        process.waitForReadyRead(20);
        errors += process.readAllStandardError();
    }
    // The first box is open (its loop runs once its line is out), the second not yet.
    ASSERT_EQ(errors.count("qv.messagebox: box:"), 1) << errors.constData();
    kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(TEST_WAIT_MS)) << errors.constData();
    errors += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    for (const char* name : {"usrlist.xml.damaged", "usrplot.xml.damaged"}) {
        QFile copy(DataPath(name));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(copy.readAll(), damaged) << name;
    }
    EXPECT_FALSE(QFile::exists(DataPath(LOCK_PREFIX + "M1.lock")));
}

TEST_F(ProgramTest, QuitSignalAtTheBoxOfADamagedSiteListEndsBeforeTheSiteSelector)
{
    // The site selector reads the site list when it is made and tells of a damaged one in a
    // box that waits for the user; the selector would come next.
    QDir().mkpath(DataPath({}));
    const QByteArray damaged = "<sites><site name=\"Nord";
    QFile sites(DataPath("sites.xml"));
    ASSERT_TRUE(sites.open(QIODevice::WriteOnly));
    sites.write(damaged);
    sites.close();
    QProcess process;
    Run(process, {}, true, {}, "qv.messagebox.debug=true");
    QByteArray errors;
    ASSERT_TRUE(WaitForErrorText(process, errors, "qv.messagebox: box:", TEST_WAIT_MS)) << errors.constData();
    EXPECT_EQ(Terminate(process), 0) << errors.constData() << process.readAllStandardError().constData();
    // The box's line may still be on its way when its start is seen: the whole of it is there
    // once the program ended.
    errors += process.readAllStandardError();
    EXPECT_TRUE(errors.contains("sites.xml.damaged")) << errors.constData();
    QFile copy(DataPath("sites.xml.damaged"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
}

// A settings file that cannot be read (a pipe, a link to one where a device would be, a
// file without read permission) holds no start: the program says why at once and runs on
// the default settings, and its end writes nothing over the file. Root reads every file:
// the program then runs without the two capabilities by which it would.
TEST_F(ProgramTest, ASettingsFileThatCannotBeReadIsToldAtOnceAndNotWrittenOver)
{
    const QByteArray held = "[Settings]\nTooltips=1\n";
    for (const sUnreadFile& c : kUnreadFiles) {
        SCOPED_TRACE(c.what);
        const QString folder = m_home.filePath(".config/Xov");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/quorvalent.conf";
        QFile::remove(m_home.filePath("device"));
        const QString made = MakeUnreadFile(c, path, m_home.filePath("device"), held);
        ASSERT_FALSE(made.isEmpty());
        // In German, the language of a German desktop; Qt's words for a refused read are not checked.
        const QString reason = c.kind == eNotAFile::Fifo ? QStringLiteral("keine reguläre Datei") : QString();
        QProcess process;
        QProcessEnvironment env = Environment(true);
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("QT_LOGGING_RULES", "qv.messagebox.debug=true");
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([] {
            prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
        });
        QElapsedTimer started;
        started.start();
        process.start(QStringLiteral(QUORVALENT_PATH), {"--ip", "127.0.0.1:1", "--usmname", "M1"});
        ASSERT_TRUE(process.waitForStarted(START_MS));
        QByteArray errors;
        const bool told = WaitForErrorText(process, errors, "qv.messagebox: box:", START_MS);
        const qint64 tookMs = started.elapsed();
        const int exitCode = Terminate(process);
        errors += process.readAllStandardError();
        ASSERT_TRUE(told) << errors.constData();
        const QString text = QString::fromUtf8(errors);
        EXPECT_TRUE(text.contains("Die Einstellungsdatei " + path + " konnte nicht gelesen werden: " + reason))
            << errors.constData();
        EXPECT_LT(tookMs, START_MS);
        EXPECT_EQ(exitCode, 0) << errors.constData();
        // Nothing was written over the file, nothing through the link, nothing beside them.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"quorvalent.conf"});
        EXPECT_TRUE(UnreadFileKeptAndGone(c, path, made, held));
    }
}

// Every lock the program takes at its start, at its end or in the site selector, with what is
// no lock file (a pipe, a link to /dev/zero, a folder), put there before the start, at the
// lock's name or beside a lock left by a killed run (naming a process that is gone), where
// Qt's QLockFile would take such a lock over ("<lock>.rmlock"). The act that takes the lock
// (the start for the site's, the save at the end for the settings' two, the choice in the
// site selector for the site list's) answers at once: at the lock's name it tells of the lock
// and why; beside a gone owner's lock it takes that lock over and goes on without a word (the
// start to its main window, the selector's save of the list, the save at the end). A quit
// signal ends the program in order. Nothing waits in the open of a pipe or reads a device,
// and what was put there stays. The value lists' and plots' locks are taken only by an edit.
TEST_F(ProgramTest, EveryLockThatIsNoLockFileOrAGoneOwnersAnswersAtOnceAndTheProgramEndsOnAQuitSignal)
{
    for (const sLockName& lock : kLockNames) {
        const QString name = QLatin1String(lock.name);
        const bool siteLock = name.startsWith(LOCK_PREFIX);
        const bool selector = name == QLatin1String("sites.xml.shared.lock");
        if (!siteLock && !selector && lock.folder != eLockFolder::Settings)
            continue;
        for (const eLockSpot spot : kLockSpots) {
            for (const eNotAFile kind : kNotALock) {
                SCOPED_TRACE(std::string(lock.what) + ", " + LockCaseName(spot, kind));
                const bool refused = spot == eLockSpot::OwnName;
                QDir(m_home.path()).removeRecursively();
                QDir().mkpath(m_home.path());
                WriteSettings("enable_ddeserver=1\nSprache=0\n");
                QDir().mkpath(DataPath({}));
                const QString path = (lock.folder == eLockFolder::Data ? DataPath({}) : m_home.filePath(".config/Xov/")) + name;
                const QString made = MakeLockCase(spot, kind, path);
                ASSERT_FALSE(made.isEmpty());
                QProcess process;
                if (selector)
                    Run(process, {}, true, {{"QV_TEST_HAND", "click=Auswählen"}}, "qv.messagebox.debug=true");
                else
                    Run(process, {"--ip", "127.0.0.1:1", "--usmname", "M1"}, true, {}, "qv.messagebox.debug=true");
                QByteArray errors;
                // The site's lock and the site list's are taken while the program starts (the
                // list holds the new site once the selector saved it; the meter settings of the
                // site without meters come next); the settings' at the save of its end.
                if ((siteLock || selector) && refused) {
                    EXPECT_TRUE(WaitForErrorText(process, errors, "qv.messagebox: box:", START_MS)) << errors.constData();
                } else if (selector) {
                    for (QDeadlineTimer deadline(START_MS); !ReadProcFile(DataPath("sites.xml")).contains("<site ")
                                                            && !deadline.hasExpired();)
                        process.waitForFinished(20);
                } else {
                    ASSERT_TRUE(WaitForMainWindow(process)) << process.readAllStandardError().constData();
                }
                kill(static_cast<pid_t>(process.processId()), SIGTERM);
                QElapsedTimer ending;
                ending.start();
                ASSERT_TRUE(process.waitForFinished(END_MS)) << errors.constData();
                EXPECT_LT(ending.elapsed(), END_MS);
                errors += process.readAllStandardError();
                EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.constData();
                // A start refused for its lock ends as a refused start, the others in order.
                EXPECT_EQ(process.exitCode(), siteLock && refused ? 1 : 0) << errors.constData();
                const QString told = QString::fromUtf8(errors);
                if (refused) {
                    EXPECT_TRUE(told.contains("qv.messagebox: box:") && told.contains(path)) << errors.constData();
                    if (kind != eNotAFile::Folder) {
                        EXPECT_TRUE(told.contains("keine reguläre Datei")) << errors.constData();
                    }
                } else {
                    EXPECT_FALSE(told.contains("qv.messagebox: box:")) << errors.constData();
                    if (selector) {
                        EXPECT_TRUE(ReadProcFile(DataPath("sites.xml")).contains("<site ")) << errors.constData();
                    }
                    if (lock.folder == eLockFolder::Settings) {
                        EXPECT_TRUE(ReadProcFile(m_home.filePath(".config/Xov/quorvalent.conf")).contains("Startmaske="));
                    }
                    // Taken over, and let go at the end.
                    EXPECT_FALSE(QFileInfo::exists(path));
                }
                // What was there is there still.
                EXPECT_TRUE(QFile::remove(made) || QDir().rmdir(made));
            }
        }
    }
}

TEST_F(ProgramTest, CommandLineRefusedForItsContentSaysWhyWithoutADisplay)
{
    const QString longName(151, u'n');
    const struct { QStringList args; const char* german; const char* english; } cases[] = {
        {{"--ip", "not an ip!", "--usmname", "X"}, "Adresse not an ip! ungültig", "Address not an ip! is not valid"},
        {{"--ip", "127.0.0.1", "--usmname", "../evil"}, "gültiger Filename", "a valid file name"},
        {{"--ip", "127.0.0.1", "--usmname", longName}, "Der Name ist zu lang", "The name is too long"},
    };
    for (const char* language : {"0", "1"}) {
        // The language the user chose (0 German, 1 English), not the machine's.
        QDir().mkpath(m_home.filePath(".config/Xov"));
        QFile settings(m_home.filePath(".config/Xov/quorvalent.conf"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QByteArray("[Settings]\nSprache=") + language + "\n");
        settings.close();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.args.join(' ').toStdString() + " in language " + language);
            QByteArray errors;
            EXPECT_EQ(RunToEnd(c.args, &errors), 2);
            const QString text = QString::fromUtf8(errors);
            EXPECT_TRUE(text.contains("error parsing command line")) << errors.constData();
            EXPECT_TRUE(text.contains(QString::fromUtf8(language[0] == '0' ? c.german : c.english)))
                << errors.constData();
        }
    }
}

TEST_F(ProgramTest, AStartLoadsNoBrowserEngine)
{
    CSimPeer sim;
    ASSERT_TRUE(sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
    WriteSettings("enable_ddeserver=1\n");
    QProcess process;
    Run(process, {"--ip", QStringLiteral("127.0.0.1:%1").arg(sim.Port()), "--usmname", "M1"}, true);
    ASSERT_TRUE(WaitForMainWindow(process)) << process.readAllStandardError().constData();
    const QByteArray maps = ReadProcFile(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    EXPECT_TRUE(maps.contains("libqv_gui")) << "the map was not read";
    EXPECT_FALSE(maps.contains("libQt6WebEngine"));
    EXPECT_FALSE(maps.contains("libqv_workflow"));
    EXPECT_EQ(Terminate(process), 0);
}

TEST_F(ProgramTest, AWorkflowFromTheMenuOpensWithoutTheEnginesVariablesAndLeavesNoCrash)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the browser engine's own threads cannot run under the thread sanitizer";
#endif
    // Whoever runs the tests, root on many machines: the program chooses the engine's flags.
    CSimPeer sim;
    ASSERT_TRUE(sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0"}));
    WriteSettings("enable_ddeserver=1\nSprache=1\n");
    QProcess process;
    Run(process, {"--ip", QStringLiteral("127.0.0.1:%1").arg(sim.Port()), "--usmname", "M1"}, true,
        {{"QV_TEST_HAND", "menu=Tools/Workflows/Commissioning"}});
    QByteArray errors;
    ASSERT_TRUE(WaitForErrorText(process, errors, "hand: page shown", ENGINE_MS))
        << "the program " << (process.state() == QProcess::NotRunning ? "ended" : "runs") << "\n"
        << errors.constData();
    EXPECT_TRUE(errors.contains("hand: window Commissioning - Check the readings - M1")) << errors.constData();
    const QByteArray maps = ReadProcFile(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    EXPECT_TRUE(maps.contains("libQt6WebEngineCore"));
    EXPECT_EQ(Terminate(process), 0);
    errors += process.readAllStandardError();
    if (geteuid() == 0) {
        EXPECT_TRUE(errors.contains("running as root - the browser engine runs without its sandbox"))
            << errors.constData();
    }
    EXPECT_EQ(CrashFiles(), QStringList());
}

TEST_F(ProgramTest, AnExitWhileTheMetersAreReadKeepsItsCodeAndLeavesNoCrash)
{
    // A library that gives up (the browser engine refusing its start, for one) calls exit on
    // the user-interface thread while the meters' workers read and log every pass.
    // One simulator serves every meter, each under a unit of its own, answering at once so
    // that the workers read without pause.
    QStringList units;
    for (int meter = 1; meter <= EXIT_METERS; ++meter)
        units << QString::number(meter);
    CSimPeer sim;
    ASSERT_TRUE(sim.Start({"--map", USM_SIM_FIXED, "--catalogue", CATALOGUE_DIR "/USM_150.txt", "--tcp", "0", "--units",
                           units.join(u','), "--reply-ms", "0"}));
    QByteArray meters;
    for (int meter = 1; meter <= EXIT_METERS; ++meter) {
        meters += "<usm><name>M" + QByteArray::number(meter) + "</name><mbisip>1</mbisip><mbadr>"
                  + QByteArray::number(meter) + "</mbadr><ipadresse>127.0.0.1</ipadresse><ipport>"
                  + QByteArray::number(sim.Port()) + "</ipport></usm>";
    }
    QDir().mkpath(DataPath({}));
    QFile site(DataPath("Werk.xml"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("<site><usms>" + meters + "</usms></site>");
    site.close();
    WriteSettings("enable_ddeserver=1\nDefaultSite=Werk\n");
    const QString trigger = m_home.filePath("exit-now");
    QProcess process;
    Run(process, {}, true, {{"QV_TEST_HAND", "exit=3"}, {"QV_TEST_HAND_WHEN", trigger}});
    ASSERT_TRUE(WaitForMainWindow(process)) << process.readAllStandardError().constData();
    // Every worker reads: many passes each.
    const auto requests = [&sim] { return sim.Command(QStringLiteral("count")).section(u' ', 1).toLongLong(); };
    const qint64 before = requests();
    for (QDeadlineTimer deadline(START_MS); requests() < before + 100 * EXIT_METERS && !deadline.hasExpired();)
        process.waitForFinished(20);
    ASSERT_GE(requests(), before + 100 * EXIT_METERS) << "the workers read too little";
    QFile(trigger).open(QIODevice::WriteOnly);
    ASSERT_TRUE(process.waitForFinished(END_MS));
    const QByteArray errors = process.readAllStandardError();
    ASSERT_TRUE(errors.contains("hand: exit 3")) << errors.constData();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(process.exitCode(), 3) << errors.constData();
    EXPECT_EQ(CrashFiles(), QStringList());

    // The next start has no crash to report and ends in order. The exit left the value
    // server's socket, which the start replaces: gone, it tells when the start is done.
    QFile::remove(RuntimeDir() + '/' + VALUE_SERVER_SOCKET);
    QProcess next;
    Run(next, {}, true);
    ASSERT_TRUE(WaitForMainWindow(next)) << next.readAllStandardError().constData();
    EXPECT_EQ(Terminate(next), 0);
    EXPECT_EQ(CrashFiles(), QStringList());
}

} // namespace
