#include "core/app/crash/CrashReport.h"
#include "core/app/crash/CrashDump.h"
#include "core/app/crash/CrashErrorLog.h"
#include "core/app/crash/CrashFolder.h"
#include "core/app/crash/CrashLog.h"
#include "core/app/crash/CrashMemory.h"
#include "core/app/crash/CrashReportIni.h"
#include "core/app/crash/CrashSetup.h"
#include "core/platform/ThreadSignalStack.h"
#include "core/util/Md5.h"
#include "core/util/Version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

sCrashSetup g_crashSetup;

namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only the first fatal signal is reported; set at installation.
std::atomic<bool> g_crashArmed{false};
// The digest in g_crashSetup.md5 is complete.
std::atomic<bool> g_digestReady{false};
constexpr char UNKNOWN_DIGEST[] = "(unknown)";
// How long a report waits for a digest still being worked out.
constexpr int DIGEST_WAIT_MS = 3000, DIGEST_POLL_MS = 10;
constexpr std::size_t DIGEST_CHUNK = 64 * 1024;
// Room for the crash folder's name below the settings folder.
constexpr std::size_t CRASH_FOLDER_NAME_MAX = 64;

// The description, in two buffers: the handler reads the one last handed over while the next
// is written into the other.
constexpr std::size_t DESCRIPTION_MAX = 6 * PATH_MAX;
struct sCrashDescription
{
    char text[DESCRIPTION_MAX];
    std::size_t length;
};
sCrashDescription g_descriptions[2];
std::atomic<int> g_description{-1};

template <std::size_t N>
bool CopyText(char (&target)[N], const QByteArray& text)
{
    if (static_cast<std::size_t>(text.size()) >= N)
        return false;
    std::memcpy(target, text.constData(), static_cast<std::size_t>(text.size()));
    target[text.size()] = '\0';
    return true;
}

QByteArray UserName()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QByteArray(found->pw_name);
    return QByteArrayLiteral("Unknown");
}

QByteArray SystemText(QByteArray& machine)
{
    QSettings release(QStringLiteral("/etc/os-release"), QSettings::IniFormat);
    QByteArray text = release.value(QStringLiteral("PRETTY_NAME"), QStringLiteral("Linux")).toString().toUtf8();
    utsname names{};
    if (uname(&names) == 0) {
        text += ", " + QByteArray(names.sysname) + ' ' + names.release + " (" + names.version + ')';
        machine = names.machine;
    }
    return text;
}

void ParseVersion(int (&parts)[4], const QString& text)
{
    const QStringList items = text.split(u'.');
    for (int i = 0; i < 4; ++i)
        parts[i] = items.value(i).toInt();
}

// The program file's MD5, read with plain system calls: the thread may still run while the
// program ends, when the door's texts are gone. As the door does, it opens without waiting,
// takes a regular file only and reads no more than a program file's limit. It reads its own
// copy of the path, as a later installation rewrites the setup.
void DigestProgramFile(const QByteArray& programPath)
{
    // The lowest share of the processor: at start-up the window is built at the same time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    QByteArray digest = UNKNOWN_DIGEST;
    const int fd = open(programPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info{};
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QCryptographicHash hash(QCryptographicHash::Md5);
        std::vector<char> chunk(DIGEST_CHUNK);
        qint64 total = 0;
        ssize_t read = 0;
        while (total <= MD5_FILE_MAX_BYTES && (read = ::read(fd, chunk.data(), chunk.size())) > 0) {
            hash.addData(QByteArrayView(chunk.data(), read));
            total += read;
        }
        if (read == 0 && total <= MD5_FILE_MAX_BYTES)
            digest = hash.result().toHex();
    }
    if (fd >= 0)
        close(fd);
    CopyText(g_crashSetup.md5, digest);
    g_digestReady.store(true, std::memory_order_release);
}

bool PrepareSetup(const QString& settingsFolder, const QString& reportProgram)
{
    sCrashSetup& s = g_crashSetup;
    const QString programPath = QCoreApplication::applicationFilePath();
    const QString program = reportProgram.isEmpty()
                                ? QCoreApplication::applicationDirPath() + u'/' + QLatin1String(CRASH_REPORT_PROGRAM)
                                : reportProgram;
    const QByteArray folder = QFile::encodeName(settingsFolder);
    if (static_cast<std::size_t>(folder.size()) + CRASH_FOLDER_NAME_MAX >= sizeof s.crashFolder
        || !CopyText(s.folder, folder) || !CopyText(s.programPath, QFile::encodeName(programPath))
        || !CopyText(s.reportProgram, QFile::encodeName(program)))
        return false;

    // The program file is the same for the whole process: its digest is worked out once.
    static std::once_flag digestStarted;
    std::call_once(digestStarted, [] { std::thread(DigestProgramFile, QByteArray(g_crashSetup.programPath)).detach(); });
    CopyText(s.userName, UserName().left(sizeof s.userName - 1));
    QByteArray machine;
    CopyText(s.systemText, SystemText(machine).left(sizeof s.systemText - 1));
    CopyText(s.machine, machine.left(sizeof s.machine - 1));
    s.processors = sysconf(_SC_NPROCESSORS_ONLN);
    s.utcOffset = QDateTime::currentDateTime().offsetFromUtc();

    const QByteArray product = GetVersionInfoString({}, QStringLiteral("ProductName")).toUtf8();
    CopyText(s.company, GetVersionInfoString({}, QStringLiteral("CompanyName")).toUtf8().left(sizeof s.company - 1));
    CopyText(s.product, product.left(sizeof s.product - 1));
    CopyText(s.description, product.left(sizeof s.description - 1));
    ParseVersion(s.fileVersion, GetModuleVersionText());
    ParseVersion(s.productVersion, GetModuleVersionText());

    s.reportArgv[0] = s.reportProgram;
    s.reportArgv[1] = const_cast<char*>(GetFilePart(s.programPath));
    s.reportArgv[2] = s.crashFolder;
    s.reportArgv[3] = nullptr;
    return true;
}

// Restores the default action and raises the signal again: the process ends with the
// status of that signal (or a debugger receives it).
void PassOn(int signal)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

bool IsTraced()
{
    char status[4096];
    return ReadProcFile("/proc/self/status", status, sizeof status) && ProcValue(status, "TracerPid:") != 0;
}

void CloseCrashFile(int fd)
{
    fsync(fd);
    close(fd);
}

// Starts the report program detached, with nothing of ours inherited but the environment:
// its standard streams are /dev/null, so no pipe of whoever started us stays open.
void StartReportProgram()
{
    const pid_t pid = _Fork();
    if (pid != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setsid();
    const int null = open("/dev/null", O_RDWR);
    for (int stream = STDIN_FILENO; null >= 0 && stream <= STDERR_FILENO; ++stream)
        dup2(null, stream);
    close_range(3, ~0U, 0);
    execve(g_crashSetup.reportArgv[0], g_crashSetup.reportArgv, environ);
    _exit(127);
}

// Writes the description last handed over into the crash folder.
void WriteDescription(int folder)
{
    const int current = g_description.load(std::memory_order_acquire);
    if (current < 0)
        return;
    const int file = CreateCrashFile(folder, CRASH_INI_NAME);
    if (file < 0)
        return;
    CrashWriteAll(file, g_descriptions[current].text, g_descriptions[current].length);
    CloseCrashFile(file);
}

void CrashSignalHandler(int signal, siginfo_t* info, void* context)
{
    if (!g_crashArmed.exchange(false)) {
        PassOn(signal);
        return;
    }
    const int savedErrno = errno;
    ReadMemoryMaps();
    const int folder = MakeCrashFolder(g_crashSetup.crashFolder, sizeof g_crashSetup.crashFolder);
    const int log = folder >= 0 ? CreateCrashFile(folder, CRASH_LOG_NAME) : -1;
    if (log < 0) {
        if (folder >= 0)
            close(folder);
        errno = savedErrno;
        PassOn(signal);
        return;
    }
    WriteErrorLog(log, signal, info, context);
    CloseCrashFile(log);
    const char* lastFile = CRASH_LOG_NAME;

    const int dump = CreateCrashFile(folder, CRASH_DUMP_NAME);
    if (dump >= 0) {
        WriteCrashDump(dump, signal, info, context);
        CloseCrashFile(dump);
        lastFile = CRASH_DUMP_NAME;
    }
    WriteDescription(folder);
    fsync(folder);
    close(folder);

    if (IsTraced()) {
        char line[PATH_MAX + 64];
        const std::size_t length =
            CrashSprintf(line, sizeof line, "CrashDump erzeugt: %s/%s\n", g_crashSetup.crashFolder, lastFile);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
    } else {
        StartReportProgram();
    }
    errno = savedErrno;
    PassOn(signal);
}

} // namespace

const char* CrashProgramDigest()
{
    for (int waited = 0; !g_digestReady.load(std::memory_order_acquire) && waited < DIGEST_WAIT_MS;
         waited += DIGEST_POLL_MS) {
        const timespec pause{0, DIGEST_POLL_MS * 1000000L};
        nanosleep(&pause, nullptr);
    }
    return g_digestReady.load(std::memory_order_acquire) ? g_crashSetup.md5 : UNKNOWN_DIGEST;
}

void SetCrashDescription(const QByteArray& text)
{
    if (static_cast<std::size_t>(text.size()) > DESCRIPTION_MAX)
        return;
    const int next = g_description.load(std::memory_order_acquire) == 0 ? 1 : 0;
    std::memcpy(g_descriptions[next].text, text.constData(), static_cast<std::size_t>(text.size()));
    g_descriptions[next].length = static_cast<std::size_t>(text.size());
    g_description.store(next, std::memory_order_release);
}

QByteArray CurrentCrashDescription()
{
    const int current = g_description.load(std::memory_order_acquire);
    return current < 0 ? QByteArray()
                       : QByteArray(g_descriptions[current].text, static_cast<qsizetype>(g_descriptions[current].length));
}

void InstallCrashHandler(const QString& settingsFolder, const QString& reportProgram)
{
    if (!PrepareSetup(settingsFolder, reportProgram))
        return;
    // Room for the handler when the crash was a stack overflow; the other threads the
    // program starts bring their own.
    static const CThreadSignalStack mainThreadStack;

    struct sigaction action{};
    action.sa_sigaction = CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : CRASH_SIGNALS)
        sigaction(signal, &action, nullptr);
    g_crashArmed = true;
}
