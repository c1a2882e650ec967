// scripts/run.sh --demo as a newcomer starts it, on the finished build: the simulator and the
// program connected to it, headless, up to the main window; however the program or the
// script then ends, nothing it started is left running and nothing is left in the checkout.
#include "PeerProcess.h"
#include "support/ChildProcess.h"
#include "support/TestWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>

namespace {

// The value server's socket in the runtime folder: it listens once the main window is open.
const QString VALUE_SERVER_SOCKET = QStringLiteral("quorval");
// How often a wait looks again.
constexpr int POLL_MS = 20;

enum class eEnd
{
    ProgramEnds,      // SIGTERM to the program: its orderly end, as when its window closes
    ProgramKilled,    // it dies without a word
    CtrlC,            // SIGINT to the terminal's foreground group: the script and all it started
    ScriptTerminated, // SIGTERM to the script alone
};

struct sEndCase
{
    const char* what;
    eEnd end;
    int exitCode; // the script's: the program's own
};

class RunDemoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    void TearDown() override { KillGroup(); }

    // A failed case takes along whatever it left running.
    void KillGroup()
    {
        if (m_group > 1)
            kill(-m_group, SIGKILL);
        m_group = 0;
    }

    QString RuntimeDir() const { return m_home.filePath(QStringLiteral("run")); }

    // The script in a session of its own, as a terminal runs it: its process group is the
    // one that Ctrl+C reaches.
    bool StartScript(CChildProcess& script)
    {
        QDir().mkpath(m_home.filePath(QStringLiteral(".config/Xov")));
        QFile settings(m_home.filePath(QStringLiteral(".config/Xov/quorvalent.conf")));
        if (!settings.open(QIODevice::WriteOnly) || settings.write("[Settings]\nenable_ddeserver=1\n") < 0)
            return false;
        settings.close();
        QDir().mkpath(RuntimeDir());
        QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // SIGINT as a terminal's shell leaves it, whatever the test runner was started with.
        const QStringList arguments{"env", "--default-signal=INT", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                    "-u", "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "HOME=" + m_home.path(),
                                    "XDG_RUNTIME_DIR=" + RuntimeDir(), "QT_QPA_PLATFORM=offscreen",
                                    "QV_PREBUILT=" QV_BUILD_DIR, "bash", QV_SOURCE_DIR "/scripts/run.sh", "--demo"};
        if (!script.Start(QStringLiteral("setsid"), arguments))
            return false;
        m_group = script.Pid();
        return true;
    }

    // Waits until the program's main window is open; false when the time ran out.
    bool WaitForMainWindow(CChildProcess& script) const
    {
        const QString socket = RuntimeDir() + QLatin1Char('/') + VALUE_SERVER_SOCKET;
        for (QDeadlineTimer deadline(TEST_WAIT_MS); !QFile::exists(socket) && !deadline.hasExpired();) {
            script.ReadAvailable();
            QThread::msleep(POLL_MS);
        }
        return QFile::exists(socket);
    }

    // The script's child that runs the named program; 0 when there is none.
    pid_t ChildNamed(pid_t parent, const QByteArray& name) const
    {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
        if (!children.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& child : children.readAll().split(' ')) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child)));
            if (!child.isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
                return static_cast<pid_t>(child.toInt());
        }
        return 0;
    }

    // Whether no process of the script's group is left, within the time limit.
    bool GroupEnds() const
    {
        for (QDeadlineTimer deadline(TEST_WAIT_MS); !deadline.hasExpired(); QThread::msleep(POLL_MS)) {
            if (kill(-m_group, 0) != 0 && errno == ESRCH)
                return true;
        }
        return false;
    }

    QTemporaryDir m_home;
    pid_t m_group = 0;
};

TEST_F(RunDemoTest, TheDemoReachesTheMainWindowAndLeavesNothingRunning)
{
    QV_REQUIRE_PEER(HaveProgram(QStringLiteral("setsid")), "setsid");
    const QDir checkout(QStringLiteral(QV_SOURCE_DIR));
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList checkoutBefore = checkout.entryList(everything);
    const sEndCase cases[] = {
        {"the program ends", eEnd::ProgramEnds, 0},
        {"the program is killed", eEnd::ProgramKilled, 128 + SIGKILL},
        {"Ctrl+C", eEnd::CtrlC, 0},
        {"the script is terminated", eEnd::ScriptTerminated, 0},
    };
    for (const sEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(RuntimeDir() + QLatin1Char('/') + VALUE_SERVER_SOCKET);
        CChildProcess script;
        ASSERT_TRUE(StartScript(script));
        ASSERT_TRUE(WaitForMainWindow(script)) << script.Output().toStdString();
        EXPECT_TRUE(QFile::exists(m_home.filePath(QStringLiteral(".local/share/Quorvalent/Demo.xml"))));
        const pid_t program = ChildNamed(script.Pid(), "quorvalent");
        ASSERT_NE(program, 0);
        ASSERT_NE(ChildNamed(script.Pid(), "usm-sim"), 0) << "no simulator runs";
        switch (c.end) {
        case eEnd::ProgramEnds: kill(program, SIGTERM); break;
        case eEnd::ProgramKilled: kill(program, SIGKILL); break;
        case eEnd::CtrlC: kill(-m_group, SIGINT); break;
        case eEnd::ScriptTerminated: kill(script.Pid(), SIGTERM); break;
        }
        EXPECT_EQ(script.WaitForExit(TEST_WAIT_MS), c.exitCode) << script.Output().toStdString();
        EXPECT_TRUE(GroupEnds()) << "a process of the demo is still running";
        KillGroup();
    }
    EXPECT_EQ(checkout.entryList(everything), checkoutBefore);
}

} // namespace
