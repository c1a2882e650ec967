// The program itself, started as a user or a script starts it: without a display, ended by
// a signal, refused.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

namespace {

constexpr int START_MS = 20000;
constexpr int END_MS = 20000;
// A window built with boxes on a busy machine.
constexpr int BOXES_MS = 60000;
const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    // A fresh user with no display; withDisplay gives it the window-less one.
    QProcessEnvironment Environment(bool withDisplay) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        env.insert("HOME", m_home.path());
        if (withDisplay)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // loggingRules switches on more of the program's log (Qt's QT_LOGGING_RULES).
    void Run(QProcess& process, const QStringList& args, bool withDisplay, const QString& loggingRules = {})
    {
        QProcessEnvironment env = Environment(withDisplay);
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
    Run(process, {"--ip", "127.0.0.1:1", "--usmname", "M1"}, true, "qv.messagebox.debug=true");
    QByteArray errors;
    for (QDeadlineTimer deadline(BOXES_MS); !errors.contains(".damaged") && !deadline.hasExpired();) {
        process.waitForReadyRead(20);
        errors += process.readAllStandardError();
    }
    // The first box is open (its loop runs once its line is out), the second not yet.
    ASSERT_EQ(errors.count("qv.messagebox: box:"), 1) << errors.constData();
    kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(BOXES_MS)) << errors.constData();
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

} // namespace
