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

    void Run(QProcess& process, const QStringList& args, bool withDisplay)
    {
        process.setProcessEnvironment(Environment(withDisplay));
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

} // namespace
