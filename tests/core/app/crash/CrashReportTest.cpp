#include "core/app/crash/CrashDump.h"
#include "core/app/crash/CrashFolder.h"
#include "core/app/crash/CrashReport.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/app/crash/CrashSetup.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/Md5.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <sys/mman.h>
#include <algorithm>
#include <sys/stat.h>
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

// How long a crashed child may take to end, on a busy machine.
constexpr int CHILD_END_MS = TEST_WAIT_MS;

// Crashes a child process with the handler installed and reads what it left behind.
class CrashReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The report program stands in as a script that notes its arguments in the settings
        // folder, the one above the crash folder it is given.
        QFile script(Path("viewer.sh"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${2%/*}/args.tmp\" && mv \"${2%/*}/args.tmp\" \"${2%/*}/args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The folders the crashes made in the settings folder, by name.
    QStringList CrashFolders() const
    {
        QStringList folders;
        const QDir dir(m_dir.path());
        for (const QString& name : dir.entryList({QLatin1String(CRASH_FOLDER_PREFIX) + u'*'},
                                                 QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name))
            folders << dir.filePath(name);
        return folders;
    }

    // The one crash folder; empty when there is none, or more than one.
    QString CrashFolder() const
    {
        const QStringList folders = CrashFolders();
        return folders.size() == 1 ? folders.front() : QString();
    }

    void RemoveCrashFolders() const
    {
        for (const QString& folder : CrashFolders())
            QDir(folder).removeRecursively();
    }

    // The child's wait status; it is killed (and the case fails) when it does not end.
    static int WaitForChild(pid_t pid)
    {
        int status = 0;
        for (QDeadlineTimer deadline(CHILD_END_MS); !deadline.hasExpired();) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return status;
            QThread::msleep(10);
        }
        ADD_FAILURE() << "the crashed program did not end within " << CHILD_END_MS << " ms";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return status;
    }

    // Forks a child with the handler installed (and the description of a site when given)
    // that waits until Crash is called, then crashes.
    pid_t StartChild(void (*crash)(), const QString& siteFile = {})
    {
        int ready[2];
        if (pipe(m_go) != 0 || pipe(ready) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(m_go[1]);
            InstallCrashHandler(m_dir.path(), Path("viewer.sh"));
            if (!siteFile.isEmpty())
                SetCrashReportIni(m_dir.path(), Path("quorvalent.conf"), siteFile);
            [[maybe_unused]] const ssize_t written = write(ready[1], "r", 1);
            char go = 0;
            if (read(m_go[0], &go, 1) == 1)
                crash();
            _exit(0);
        }
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        close(ready[1]);
        close(m_go[0]);
        return pid;
    }

    // Lets the child crash; its wait status.
    int Crash(pid_t pid)
    {
        [[maybe_unused]] const ssize_t written = write(m_go[1], "g", 1);
        close(m_go[1]);
        return WaitForChild(pid);
    }

    int CrashChild(void (*crash)(), const QString& siteFile = {}) { return Crash(StartChild(crash, siteFile)); }

    static QString ReadLogIn(const QString& folder)
    {
        QFile file(folder + u'/' + QLatin1String(CRASH_LOG_NAME));
        if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("\xFF\xFE"))
            return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    QString ReadLog() const { return ReadLogIn(CrashFolder()); }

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
    int m_go[2] = {-1, -1};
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

    QFile dump(CrashFolder() + QStringLiteral("/CRASH.DMP"));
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

    EXPECT_EQ(ViewerArgs(20000), QStringList({QFileInfo(program).fileName(), CrashFolder()}));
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
        RemoveCrashFolders();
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
    const pid_t pid = StartChild([] {
        for (;;)
            pause();
    });
    ASSERT_GT(pid, 0);
    kill(pid, SIGSEGV);
    const int status = WaitForChild(pid);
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
    EXPECT_TRUE(QFile::exists(CrashFolder() + QStringLiteral("/CRASH.DMP")));
    EXPECT_TRUE(ViewerArgs(200).isEmpty());

    // The debugger drops the signal: the instruction faults a second time, which is passed
    // on without anything being written.
    RemoveCrashFolders();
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
    EXPECT_EQ(CrashFolders(), QStringList());
}

// What may stand where the handler makes its files: each is left as it is, and nothing is
// written through a link.
enum class eTaken { Pipe, LinkToUsersFile, LinkToUsersFolder, LinkToTerminal, DanglingLink, LinkToEndlessFile };

struct sTakenCase
{
    const char* what;
    eTaken kind;
};

constexpr sTakenCase kTakenCases[] = {
    {"a pipe without a reader", eTaken::Pipe},
    {"a link to a file of the user's", eTaken::LinkToUsersFile},
    {"a link to a folder of the user's", eTaken::LinkToUsersFolder},
    {"a link to a terminal", eTaken::LinkToTerminal},
    {"a link that leads nowhere", eTaken::DanglingLink},
    {"a link to /proc/self/pagemap", eTaken::LinkToEndlessFile},
};

const QByteArray USERS_TEXT = "the user's own words\n";

// The things of one case, made at names of the settings folder; a terminal's other end is held
// to hear what is written to it.
class CTakenNames
{
public:
    CTakenNames(const QString& folder, eTaken kind) : m_folder(folder), m_kind(kind)
    {
        if (kind == eTaken::LinkToTerminal) {
            m_terminal = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (m_terminal >= 0 && grantpt(m_terminal) == 0 && unlockpt(m_terminal) == 0 && ptsname(m_terminal)) {
                m_device = QFile::decodeName(ptsname(m_terminal));
                m_held = open(ptsname(m_terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
            }
        }
        QFile file(UsersFile());
        if (file.open(QIODevice::WriteOnly))
            file.write(USERS_TEXT);
        QDir().mkdir(UsersFolder());
    }
    ~CTakenNames()
    {
        for (const int handle : {m_held, m_terminal})
            if (handle >= 0)
                close(handle);
    }
    CTakenNames(const CTakenNames&) = delete;
    CTakenNames& operator=(const CTakenNames&) = delete;

    bool Make(const QString& name)
    {
        const QByteArray path = QFile::encodeName(m_folder + u'/' + name);
        const auto link = [&path](const QString& target) { return symlink(QFile::encodeName(target).constData(), path.constData()) == 0; };
        m_names << name;
        switch (m_kind) {
        case eTaken::Pipe: return mkfifo(path.constData(), 0600) == 0;
        case eTaken::LinkToUsersFile: return link(UsersFile());
        case eTaken::LinkToUsersFolder: return link(UsersFolder());
        case eTaken::LinkToTerminal: return m_held >= 0 && link(m_device);
        case eTaken::DanglingLink: return link(m_folder + QStringLiteral("/nowhere"));
        case eTaken::LinkToEndlessFile: return link(QStringLiteral("/proc/self/pagemap"));
        }
        return false;
    }

    // Whether everything stands as it was made and nothing came through it.
    ::testing::AssertionResult Untouched() const
    {
        for (const QString& name : m_names) {
            struct stat info {};
            const QByteArray path = QFile::encodeName(m_folder + u'/' + name);
            if (lstat(path.constData(), &info) != 0)
                return ::testing::AssertionFailure() << name.toStdString() << " is gone";
            if (m_kind == eTaken::Pipe ? !S_ISFIFO(info.st_mode) : !S_ISLNK(info.st_mode))
                return ::testing::AssertionFailure() << name.toStdString() << " was replaced";
        }
        QFile file(UsersFile());
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != USERS_TEXT)
            return ::testing::AssertionFailure() << "the user's file was written";
        if (!QDir(UsersFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return ::testing::AssertionFailure() << "something was made in the user's folder";
        if (QFileInfo::exists(m_folder + QStringLiteral("/nowhere")))
            return ::testing::AssertionFailure() << "the file a dangling link names was made";
        pollfd heard{m_terminal, POLLIN, 0};
        char byte = 0;
        if (m_terminal >= 0 && poll(&heard, 1, 0) == 1 && read(m_terminal, &byte, 1) == 1)
            return ::testing::AssertionFailure() << "the terminal was written to";
        return ::testing::AssertionSuccess();
    }

private:
    QString UsersFile() const { return m_folder + QStringLiteral("/user.txt"); }
    QString UsersFolder() const { return m_folder + QStringLiteral("/user-folder"); }

    QString m_folder;
    eTaken m_kind;
    QStringList m_names;
    QString m_device;
    int m_terminal = -1;
    int m_held = -1;
};

// Where a crash made its files before each made a folder of its own: whatever stands there now
// is left alone, and the program ends.
TEST_F(CrashReportTest, WhatStandsAtTheCrashFilesOldNamesIsLeftAloneAndTheProgramEnds)
{
    for (const sTakenCase& c : kTakenCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir settings;
        ASSERT_TRUE(settings.isValid());
        CTakenNames taken(settings.path(), c.kind);
        for (const char* name : {CRASH_LOG_NAME, CRASH_DUMP_NAME, CRASH_INI_NAME})
            ASSERT_TRUE(taken.Make(QLatin1String(name)));
        const pid_t pid = fork();
        if (pid == 0) {
            InstallCrashHandler(settings.path(), Path("viewer.sh"));
            SetCrashReportIni(settings.path(), Path("quorvalent.conf"), {});
            WriteNull();
            _exit(0);
        }
        const int status = WaitForChild(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
        EXPECT_TRUE(taken.Untouched());
        const QStringList made = QDir(settings.path()).entryList({QLatin1String(CRASH_FOLDER_PREFIX) + u'*'}, QDir::Dirs | QDir::NoSymLinks);
        ASSERT_EQ(made.size(), 1);
        EXPECT_TRUE(ReadLogIn(settings.filePath(made.front())).endsWith(QStringLiteral("===== [end of ERRORLOG.TXT] =====\r\n")));
        // The report program, started on the crash's folder, notes that beside it before the
        // folder goes.
        for (QDeadlineTimer deadline(CHILD_END_MS); !QFileInfo::exists(settings.filePath("args")) && !deadline.hasExpired();)
            QThread::msleep(10);
        EXPECT_TRUE(QFileInfo::exists(settings.filePath("args")));
    }
}

// The crash folder's name is known beforehand (the time and the process): whatever took it
// is passed over, the next name is made, and nothing is written through a link.
TEST_F(CrashReportTest, WhatTookTheCrashFoldersNameIsPassedOverAndNothingIsWrittenThroughIt)
{
    for (const sTakenCase& c : kTakenCases) {
        SCOPED_TRACE(c.what);
        RemoveCrashFolders();
        const pid_t pid = StartChild(WriteNull);
        ASSERT_GT(pid, 0);
        // Every second the crash may come in.
        CTakenNames taken(m_dir.path(), c.kind);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (qint64 at = now - 2; at <= now + CHILD_END_MS / 1000; ++at) {
            const QString time = QDateTime::fromSecsSinceEpoch(at).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            ASSERT_TRUE(taken.Make(QStringLiteral("%1%2-%3").arg(QLatin1String(CRASH_FOLDER_PREFIX), time).arg(pid)));
        }
        const int status = Crash(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
        EXPECT_TRUE(taken.Untouched());
        const QString folder = CrashFolder();
        EXPECT_TRUE(folder.endsWith(QStringLiteral("-%1-2").arg(pid))) << folder.toStdString();
        EXPECT_TRUE(ReadLogIn(folder).endsWith(QStringLiteral("===== [end of ERRORLOG.TXT] =====\r\n")));
        for (QDir dir(m_dir.path()); const QString& name : dir.entryList({QLatin1String(CRASH_FOLDER_PREFIX) + u'*'}, QDir::System | QDir::AllEntries))
            if (QFileInfo(dir.filePath(name)).isSymLink() || !QFileInfo(dir.filePath(name)).isDir())
                QFile::remove(dir.filePath(name));
    }
}

// Two programs on one account, each with its own site: each crash keeps its own folder, with
// the description of its own program, and no crash writes over an earlier one.
TEST_F(CrashReportTest, EachCrashKeepsItsOwnFolderWithTheDescriptionOfItsProgram)
{
    const QString sites[] = {Path("Nord.xml"), Path("Sued.xml")};
    QStringList folders;
    QString firstLog;
    for (const QString& site : sites) {
        const int status = CrashChild(WriteNull, site);
        ASSERT_TRUE(WIFSIGNALED(status));
        const QStringList now = CrashFolders();
        ASSERT_EQ(now.size(), folders.size() + 1);
        const QString made = *std::find_if(now.cbegin(), now.cend(), [&folders](const QString& f) { return !folders.contains(f); });
        folders << made;
        QFile description(made + u'/' + QLatin1String(CRASH_INI_NAME));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly));
        EXPECT_EQ(description.readAll(), CrashReportIniText(m_dir.path(), Path("quorvalent.conf"), site));
        EXPECT_TRUE(QFileInfo(made + u'/' + QLatin1String(CRASH_DUMP_NAME)).isFile());
        if (firstLog.isEmpty())
            firstLog = ReadLogIn(made);
    }
    EXPECT_FALSE(firstLog.isEmpty());
    EXPECT_EQ(ReadLogIn(folders.front()), firstLog);
}

// Where no folder can be made, nothing is written and nothing started: the program ends.
TEST_F(CrashReportTest, ASettingsFolderThatIsNoFolderEndsTheProgramWithoutAReport)
{
    const QString notAFolder = Path("settings");
    ASSERT_EQ(mkfifo(QFile::encodeName(notAFolder).constData(), 0600), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        InstallCrashHandler(notAFolder, Path("viewer.sh"));
        WriteNull();
        _exit(0);
    }
    const int status = WaitForChild(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    EXPECT_TRUE(QFileInfo(notAFolder).exists() && !QFileInfo(notAFolder).isDir());
    EXPECT_TRUE(ViewerArgs(200).isEmpty());
}

TEST(CrashReportIni, SiteLinesOnlyOnceASiteIsLoaded)
{
    const QString folder = QStringLiteral("/home/u/.local/share/Quorvalent");
    const QByteArray before = CrashReportIniText(folder, QStringLiteral("/home/u/.config/Xov/quorvalent.conf"), {});
    EXPECT_EQ(before, "; XCrashReport.ini automatically created by Quorvalent\n"
                      "[RegistryToAdd]\n"
                      "Registry001=/home/u/.config/Xov/quorvalent.conf,Quorvalent reg key\n"
                      "\n"
                      "[FilesToAdd]\n"
                      "File001=CRASH.DMP,Crash Dump,DMP File\n"
                      "File002=ERRORLOG.TXT,Crash log,Text Document\n"
                      "File003=/home/u/.local/share/Quorvalent/usrlist.xml,Universal Lists,XML Document\n"
                      "File004=/home/u/.local/share/Quorvalent/usrplot.xml,Universal Plots,XML Document\n"
                      "\n"
                      "[Email]\n"
                      "Address=service@quorvalent.example\n"
                      "Name=Quorvalent Service\n");

    const QByteArray after = CrashReportIniText(folder, QStringLiteral("/s.conf"), folder + QStringLiteral("/Nord.xml"));
    EXPECT_TRUE(after.contains("\nFile004=/home/u/.local/share/Quorvalent/usrplot.xml,Universal Plots,XML Document\n"
                               "File005=/home/u/.local/share/Quorvalent/sites.xml,Sites,XML Document\n"
                               "File006=/home/u/.local/share/Quorvalent/Nord.xml,Selected Site,XML Document\n\n[Email]\n"));
    EXPECT_FALSE(after.contains('\r'));
}

} // namespace
