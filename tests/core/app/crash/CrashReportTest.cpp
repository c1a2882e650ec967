#include "core/app/crash/CrashDump.h"
#include "core/app/crash/CrashReport.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/app/crash/CrashSetup.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/Md5.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int CHILD_SKIPPED = 77;

// The crash itself is the point: the undefined-behaviour check, fatal in a sanitizer build,
// would end the child before the signal does.
__attribute__((no_sanitize("undefined"))) void WriteNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

__attribute__((no_sanitize("undefined"))) void DivideByZero()
{
    volatile int one = 1;
    volatile int zero = 0;
    volatile int result = one / zero;
    (void)result;
}

void Abort()
{
    std::abort();
}

void Trap()
{
    __builtin_trap();
}

// A bus error: a mapped page beyond the end of its file.
void TouchPageBeyondTheFile()
{
    char path[] = "/tmp/qv-crash-XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
    volatile const char* byte = static_cast<const char*>(page);
    (void)*byte;
}

// Deep enough to overflow any thread's stack; the frame's array keeps the compiler from
// turning the recursion into a loop.
volatile bool g_stopRecursion = false;

int Recurse(int depth)
{
    if (g_stopRecursion)
        return depth;
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

// A thread started the way the program starts its threads: it holds its own signal stack.
void OverflowOnWorkerThread()
{
    std::thread worker([] {
        const CThreadSignalStack signalStack;
        Recurse(0);
    });
    worker.join();
}

// Crashes a child process with the handler installed and reads what it left behind.
class CrashReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The report program stands in as a script that notes its arguments.
        QFile script(Path("viewer.sh"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$2/args.tmp\" && mv \"$2/args.tmp\" \"$2/args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The child's wait status.
    int CrashChild(void (*crash)())
    {
        const pid_t pid = fork();
        if (pid == 0) {
            InstallCrashHandler(m_dir.path(), Path("viewer.sh"));
            crash();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    QString ReadLog() const
    {
        QFile file(Path("ERRORLOG.TXT"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("\xFF\xFE"))
            return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    // The report program's arguments, waiting a little for the detached script.
    QStringList ViewerArgs(int waitMs) const
    {
        QDeadlineTimer deadline(waitMs);
        QFile file(Path("args"));
        while (!file.exists() && !deadline.hasExpired())
            QThread::msleep(10);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
};

// The program file's digest is worked out at the lowest priority beside the start, and a
// crash waits for it only a few seconds: on a busy machine the crash waits here until it is.
__attribute__((no_sanitize("undefined"))) static void WriteNullOnceTheDigestIsKnown()
{
    const QDeadlineTimer deadline(TEST_WAIT_MS);
    while (std::strcmp(CrashProgramDigest(), "(unknown)") == 0 && !deadline.hasExpired()) {
    }
    WriteNull();
}

TEST_F(CrashReportTest, AccessViolationWritesLogDumpAndStartsTheReportProgram)
{
    const int status = CrashChild(WriteNullOnceTheDigestIsKnown);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV); // the crash stays visible to whoever started us

    const QString log = ReadLog();
    ASSERT_FALSE(log.isEmpty());
    const QString program = QCoreApplication::applicationFilePath();
    CMd5 md5;
    ASSERT_TRUE(md5.DigestFile(program));
    EXPECT_TRUE(log.startsWith(program + QStringLiteral(" (MD5 :") + md5.GetDigest() + QStringLiteral(")\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" caused an Access Violation (0x000b0001) \r\nin module ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Write to location 0000000000000000 caused an access violation.\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Exception handler called in ") + program + QStringLiteral(".\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nContext:\r\nRDI:    0x")));
    // The program is among the modules (sanitizer runtimes may map themselves first).
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("Module \\d+\r\n") + QRegularExpression::escape(program)
                                                + QStringLiteral("\r\n"))));
    EXPECT_TRUE(log.endsWith(QStringLiteral("\r\n===== [end of ERRORLOG.TXT] =====\r\n")));

    // Four words a line, at most 0x3000 bytes of stack.
    const QString stackHead = QStringLiteral("\r\n\r\nStack:\r\n");
    const qsizetype stackAt = log.indexOf(stackHead);
    ASSERT_GE(stackAt, 0);
    const QStringList stackLines = log.mid(stackAt + stackHead.size()).section(QStringLiteral("\r\n\r\n"), 0, 0).split(QStringLiteral("\r\n"));
    ASSERT_FALSE(stackLines.isEmpty());
    EXPECT_LE(stackLines.size() * 32, 0x3000);
    static const QRegularExpression line(QStringLiteral("^0x[0-9a-f]{16}: ([0-9a-f?]{16} ){1,4}( {17})*$"));
    for (const QString& text : stackLines)
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();

    QFile dump(Path("CRASH.DMP"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray bytes = dump.readAll();
    ASSERT_GE(bytes.size(), 24);
    EXPECT_EQ(bytes.left(8), QByteArray(CRASH_DUMP_MAGIC, 8));
    std::uint32_t type = 0;
    std::int32_t signal = 0;
    std::memcpy(&type, bytes.constData() + 8, 4);
    std::memcpy(&signal, bytes.constData() + 16, 4);
    EXPECT_EQ(type, DUMP_SIGNAL);
    EXPECT_EQ(signal, SIGSEGV);

    EXPECT_EQ(ViewerArgs(20000), QStringList({QFileInfo(program).fileName(), m_dir.path()}));
}

TEST_F(CrashReportTest, EachFatalSignalIsReportedAndEndsTheProcessWithIt)
{
    const struct
    {
        void (*crash)();
        int signal;
        const char* text;
    } cases[] = {
        {DivideByZero, SIGFPE, "an Integer Divide by Zero"},
        {Abort, SIGABRT, "an Unknown exception type"},
        {Trap, SIGILL, "an Illegal Instruction"},
        {TouchPageBeyondTheFile, SIGBUS, "an In Page Error"},
    };
    for (const auto& c : cases) {
        QFile::remove(Path("ERRORLOG.TXT"));
        const int status = CrashChild(c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.text << " status " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.text;
        const QString log = ReadLog();
        EXPECT_TRUE(log.contains(QStringLiteral(" caused ") + QLatin1String(c.text) + QStringLiteral(" (0x")))
            << c.text;
        EXPECT_TRUE(log.endsWith(QStringLiteral("===== [end of ERRORLOG.TXT] =====\r\n"))) << c.text;
    }
}

TEST_F(CrashReportTest, StackOverflowOnAWorkerThreadIsReported)
{
    const int status = CrashChild(OverflowOnWorkerThread);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const QString log = ReadLog();
    EXPECT_TRUE(log.contains(QStringLiteral(" caused an Access Violation (0x000b")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("===== [end of ERRORLOG.TXT] =====\r\n")));
    EXPECT_EQ(ViewerArgs(3000).size(), 2);
}

TEST_F(CrashReportTest, SignalSentByAnotherProcessNamesTheSenderNotAnAddress)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        InstallCrashHandler(m_dir.path(), Path("viewer.sh"));
        [[maybe_unused]] const ssize_t written = write(ready[1], "r", 1);
        for (;;)
            pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kill(pid, SIGSEGV);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QString log = ReadLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Signal 11 was sent by process %1 (user %2).\r\n").arg(getpid()).arg(getuid())))
        << log.left(2000).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("access violation")));
    EXPECT_TRUE(log.contains(QStringLiteral(" caused an Unknown exception type (0x000b0000)")));
}

TEST_F(CrashReportTest, UnderADebuggerTheLogIsWrittenNothingIsStartedAndASecondFaultIsPassedOn)
{
    const pid_t pid = fork();
    if (pid == 0) {
        InstallCrashHandler(m_dir.path(), Path("viewer.sh"));
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(CHILD_SKIPPED);
        raise(SIGSTOP);
        WriteNull();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == CHILD_SKIPPED)
        GTEST_SKIP() << "tracing is not allowed here";
    ASSERT_TRUE(WIFSTOPPED(status));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    waitpid(pid, &status, 0); // the fault reaches the debugger first
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_EQ(WSTOPSIG(status), SIGSEGV);
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(SIGSEGV)));
    waitpid(pid, &status, 0); // the handler passes the signal on to the debugger
    const bool stoppedAgain = WIFSTOPPED(status) && WSTOPSIG(status) == SIGSEGV;
    EXPECT_TRUE(stoppedAgain);
    EXPECT_TRUE(ReadLog().endsWith(QStringLiteral("===== [end of ERRORLOG.TXT] =====\r\n")));
    EXPECT_TRUE(QFile::exists(Path("CRASH.DMP")));
    EXPECT_TRUE(ViewerArgs(200).isEmpty());

    // The debugger drops the signal: the instruction faults a second time, which is passed
    // on without anything being written.
    ASSERT_TRUE(QFile::remove(Path("ERRORLOG.TXT")));
    if (stoppedAgain) {
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGSEGV);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(SIGSEGV)));
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(QFile::exists(Path("ERRORLOG.TXT")));
}

TEST(CrashReportIni, SiteLinesOnlyOnceASiteIsLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString iniPath = dir.filePath(QLatin1String(CRASH_INI_NAME));
    auto read = [&iniPath] {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray folder = dir.path().toUtf8();

    ASSERT_TRUE(WriteCrashReportIniFile(dir.path(), QStringLiteral("/home/u/.config/Xov/quorvalent.conf"), {}));
    const QByteArray before = read();
    EXPECT_EQ(before, "; XCrashReport.ini automatically created by Quorvalent\n"
                      "[RegistryToAdd]\n"
                      "Registry001=/home/u/.config/Xov/quorvalent.conf,Quorvalent reg key\n"
                      "\n"
                      "[FilesToAdd]\n"
                      "File001=CRASH.DMP,Crash Dump,DMP File\n"
                      "File002=ERRORLOG.TXT,Crash log,Text Document\n"
                      "File003=" + folder + "/usrlist.xml,Universal Lists,XML Document\n"
                      "File004=" + folder + "/usrplot.xml,Universal Plots,XML Document\n"
                      "\n"
                      "[Email]\n"
                      "Address=service@quorvalent.example\n"
                      "Name=Quorvalent Service\n");

    ASSERT_TRUE(WriteCrashReportIniFile(dir.path(), QStringLiteral("/s.conf"), dir.filePath(QStringLiteral("Nord.xml"))));
    const QByteArray after = read();
    EXPECT_TRUE(after.contains("\nFile004=" + folder + "/usrplot.xml,Universal Plots,XML Document\n"
                               "File005=" + folder + "/sites.xml,Sites,XML Document\n"
                               "File006=" + folder + "/Nord.xml,Selected Site,XML Document\n\n[Email]\n"));
    EXPECT_FALSE(after.contains('\r'));
}

} // namespace
