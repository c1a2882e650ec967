#pragma once
// Names that lead to what is no file a reader may take: a pipe without a writer, a link to
// /dev/zero, a folder, a file without read permission, a link to a file whose size says 0 but
// whose reading never ends, and a file that grows while it is read; the names of the locks
// the program takes, and a lock whose owner is gone; and a run of a reader over them, bounded
// in time and in memory.
//
// A file without read permission stops root only without the two capabilities by which
// root reads every file. CNoFileOverride takes them from the calling thread's effective set
// while it lives (they stay permitted and come back at its end); a run without root has
// nothing to take. Capabilities are the thread's own: the reader must run on that thread.
#include "support/GoneProcess.h"
#include "support/TimeBound.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

class CNoFileOverride
{
public:
    CNoFileOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~CNoFileOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    CNoFileOverride(const CNoFileOverride&) = delete;
    CNoFileOverride& operator=(const CNoFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// What stands at a name a test hands a reader. EndlessLink leads to the reading process's
// page map, a file of the system whose size says 0 and whose reading gives eight bytes for
// every page of the address space: hundreds of gigabytes, as a file of some network and FUSE
// file systems may.
enum class eNotAFile { Fifo, DevZeroLink, Folder, Unreadable, EndlessLink };

inline const char* NotAFileName(eNotAFile kind)
{
    switch (kind) {
    case eNotAFile::Fifo: return "a pipe without a writer";
    case eNotAFile::DevZeroLink: return "a link to /dev/zero";
    case eNotAFile::Folder: return "a folder";
    case eNotAFile::Unreadable: return "a file without read permission";
    case eNotAFile::EndlessLink: return "a link to a file whose size says 0 and whose reading never ends";
    }
    return "";
}

// Puts it at path (which must be free); the unreadable file holds bytes. False when it
// could not be made.
inline bool MakeNotAFile(eNotAFile kind, const QString& path, const QByteArray& bytes = "text\n")
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case eNotAFile::Fifo: return mkfifo(name.constData(), 0600) == 0;
    case eNotAFile::DevZeroLink: return symlink("/dev/zero", name.constData()) == 0;
    case eNotAFile::EndlessLink: return symlink("/proc/self/pagemap", name.constData()) == 0;
    case eNotAFile::Folder: return QDir().mkdir(path);
    case eNotAFile::Unreadable: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        return chmod(name.constData(), 0) == 0;
    }
    }
    return false;
}

// What a test puts at a lock's name: what is no lock file. Each is a lock that cannot be
// taken, and nothing may wait in its open or read it without end.
inline constexpr eNotAFile kNotALock[] = {eNotAFile::Fifo, eNotAFile::DevZeroLink, eNotAFile::Folder};

// The locks the program takes, by the folder they lie in and their names: the site's (a
// command line's meter "M1" names its site), the settings store's around its save and Qt's
// around its write, and those of the shared files (the site list, the value lists, the plots).
enum class eLockFolder { Settings, Data };

struct sLockName
{
    const char* what;
    eLockFolder folder;
    const char* name;
};

inline constexpr sLockName kLockNames[] = {
    {"the site's lock", eLockFolder::Data, "Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_M1.lock"},
    {"the settings' shared lock", eLockFolder::Settings, "quorvalent.conf.shared.lock"},
    {"Qt's lock of the settings", eLockFolder::Settings, "quorvalent.conf.lock"},
    {"the site list's shared lock", eLockFolder::Data, "sites.xml.shared.lock"},
    {"the value lists' shared lock", eLockFolder::Data, "usrlist.xml.shared.lock"},
    {"the plots' shared lock", eLockFolder::Data, "usrplot.xml.shared.lock"},
};

// A lock that a kill, a crash or a power cut left: it names a process of this machine that
// is gone, in the lines Qt writes. Qt's QLockFile removes such a lock under a second one of its
// own beside it, which it opens and reads unlooked at: what is no lock file goes there
// (RemovalLockOf) in the trials of such a lock. False when it could not be made.
inline bool WriteGoneOwnersLock(const QString& lockPath)
{
    const QString pid = GoneProcessId();
    const QByteArray lines = pid.toUtf8() + "\nquorvalent\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    QFile lock(lockPath);
    return !pid.isEmpty() && lock.open(QIODevice::WriteOnly | QIODevice::NewOnly) && lock.write(lines) == lines.size();
}

inline QString RemovalLockOf(const QString& lockPath)
{
    return lockPath + QStringLiteral(".rmlock");
}

// Where a trial of a lock puts what is no lock file: at the lock's own name, or beside a lock
// whose owner is gone, at the name of Qt's second lock. The first is a lock that cannot be
// taken, told with its reason; the second a lock taken over without a word, the name beside
// it never opened.
enum class eLockSpot { OwnName, BesideAGoneOwner };
inline constexpr eLockSpot kLockSpots[] = {eLockSpot::OwnName, eLockSpot::BesideAGoneOwner};

inline std::string LockCaseName(eLockSpot spot, eNotAFile kind)
{
    return std::string(NotAFileName(kind)) + (spot == eLockSpot::OwnName ? " at the lock's name" : " beside a gone owner's lock");
}

// Puts the case at the lock's name (which must be free); returns where what is no lock file
// stands, empty when it could not be made.
inline QString MakeLockCase(eLockSpot spot, eNotAFile kind, const QString& lockPath)
{
    if (spot == eLockSpot::BesideAGoneOwner && !WriteGoneOwnersLock(lockPath))
        return {};
    const QString made = spot == eLockSpot::OwnName ? lockPath : RemovalLockOf(lockPath);
    return MakeNotAFile(kind, made) ? made : QString();
}

// Whether this thread is refused reading the file: a check that the case tests what it says.
inline bool ReadRefusedHere(const QString& path)
{
    const int handle = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle >= 0)
        close(handle);
    return handle < 0;
}

// What a sanitizer adds to the memory a step takes: the thread sanitizer's shadow several
// times over, the address sanitizer's eighth and the freed memory it holds back for a while.
inline constexpr int SANITIZER_MEMORY_FACTOR = SANITIZER_SLOWDOWN >= 5 ? 8 : SANITIZER_SLOWDOWN >= 2 ? 2 : 1;

constexpr qint64 MemoryBoundBytes(qint64 bytes)
{
    return bytes * SANITIZER_MEMORY_FACTOR;
}

// What a refused read may take at most: it reads nothing, or the little a file held at its
// open, with room for what the test program does beside it.
inline constexpr qint64 REFUSAL_MEMORY_BYTES = 64 * 1024 * 1024;

// How often the watch of a read looks at the memory the process holds.
inline constexpr auto MEMORY_LOOK_EVERY = std::chrono::milliseconds(2);

// The memory the process holds (its resident set), in bytes.
inline qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Runs read on the calling thread (widgets and the program's objects live there) while a
// watch waits for it within the time bound and looks at the memory the process holds: a
// reader that waits for a pipe's writer or reads without end must fail its test, not hold
// the test program or the machine. Past the time bound a pipe at fifo (when given) gets a
// writer for a moment, which ends a wait in its open; a reader that still does not return
// cannot be stopped, and the test program ends with the case's name. Memory beyond
// memoryBytes more than at the start fails the case; four times that ends the test program,
// as the reader cannot be stopped. With unreadable the thread reads without the capabilities
// of CNoFileOverride. Returns the time the read took.
template <class Read>
std::chrono::milliseconds ReadWithin(const QString& what, int boundMs, qint64 memoryBytes, bool unreadable,
                                     const QString& fifo, Read read)
{
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    const std::string name = what.toStdString();
    const QByteArray pipe = QFile::encodeName(fifo);
    const auto bound = std::chrono::milliseconds(TimeBoundMs(boundMs));
    const qint64 memoryBound = MemoryBoundBytes(memoryBytes);
    const qint64 before = ResidentBytes();
    std::thread watch([&done, name, pipe, bound, memoryBound, before] {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        qint64 most = 0;
        while (done.wait_for(MEMORY_LOOK_EVERY) != std::future_status::ready) {
            const qint64 grown = ResidentBytes() - before;
            if (grown > memoryBound && most <= memoryBound)
                ADD_FAILURE() << name << ": the reader took " << grown / (1024 * 1024) << " MB, more than "
                              << memoryBound / (1024 * 1024) << " MB";
            most = std::max(most, grown);
            if (grown > 4 * memoryBound) {
                std::fprintf(stderr, "%s: the reader took %lld MB; the test program ends\n", name.c_str(),
                             static_cast<long long>(grown / (1024 * 1024)));
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
        if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return;
        ADD_FAILURE() << name << ": the reader did not return within " << bound.count() << " ms";
        if (!pipe.isEmpty()) {
            const int writer = open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                close(writer);
        }
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            std::fprintf(stderr, "%s: the reader never returned; the test program ends\n", name.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    const auto started = std::chrono::steady_clock::now();
    if (unreadable) {
        const CNoFileOverride noOverride;
        read();
    } else {
        read();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    finished.set_value();
    watch.join();
    return took;
}

// The same for a read that is refused: it takes at most REFUSAL_MEMORY_BYTES.
template <class Read>
std::chrono::milliseconds ReadWithin(const QString& what, int boundMs, bool unreadable, const QString& fifo, Read read)
{
    return ReadWithin(what, boundMs, REFUSAL_MEMORY_BYTES, unreadable, fifo, read);
}

// A file that grows while it is read, as a log still being copied: it holds bytes, and from
// the moment something opens it a writer appends to it as fast as it can, until the object
// ends or the file holds GROWING_FILE_MAX_BYTES. A reader that reads to its end takes far
// more than REFUSAL_MEMORY_BYTES.
class CGrowingFile
{
public:
    static constexpr qint64 GROWING_FILE_MAX_BYTES = 128 * 1024 * 1024;

    CGrowingFile(const QString& path, const QByteArray& bytes)
    {
        const QByteArray name = QFile::encodeName(path);
        m_handle = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
        m_watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_handle < 0 || m_watch < 0 || write(m_handle, bytes.constData(), bytes.size()) != bytes.size()
            || inotify_add_watch(m_watch, name.constData(), IN_OPEN) < 0)
            return;
        m_made = true;
        m_writer = std::thread([this, size = qint64(bytes.size())] { Grow(size); });
    }
    ~CGrowingFile()
    {
        m_stop = true;
        if (m_writer.joinable())
            m_writer.join();
        if (m_handle >= 0)
            close(m_handle);
        if (m_watch >= 0)
            close(m_watch);
    }
    CGrowingFile(const CGrowingFile&) = delete;
    CGrowingFile& operator=(const CGrowingFile&) = delete;

    bool IsMade() const { return m_made; }

private:
    void Grow(qint64 size)
    {
        // The writer's own open came before the watch: the first open it hears of is the reader's.
        pollfd opened{m_watch, POLLIN, 0};
        while (!m_stop && poll(&opened, 1, 20) == 0) {
        }
        const QByteArray block(64 * 1024, 'x');
        while (!m_stop && size < GROWING_FILE_MAX_BYTES && write(m_handle, block.constData(), block.size()) > 0)
            size += block.size();
    }

    int m_handle = -1;
    int m_watch = -1;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

// A file that is there but that no reader can take, as a test puts it at a file's name: a
// pipe, a link to a pipe (standing in for a link to a device), a file without read permission.
struct sUnreadFile
{
    const char* what;
    eNotAFile kind;
    bool throughLink;
};

inline constexpr sUnreadFile kUnreadFiles[] = {
    {"a pipe", eNotAFile::Fifo, false},
    {"a link to a pipe", eNotAFile::Fifo, true},
    {"no read permission", eNotAFile::Unreadable, false},
};

// Puts the case at path, the file holding bytes; behind a link it goes to device. Both names
// must be free. Returns the name of what was made, empty when it could not be made.
inline QString MakeUnreadFile(const sUnreadFile& file, const QString& path, const QString& device, const QByteArray& bytes)
{
    const QString made = file.throughLink ? device : path;
    if (!MakeNotAFile(file.kind, made, bytes) || (file.throughLink && !QFile::link(made, path)))
        return {};
    return made;
}

// ReadWithin on the case made at made: without the capabilities where the file has no read
// permission, and with its pipe at hand.
template <class Read>
std::chrono::milliseconds ReadWithin(const sUnreadFile& file, int boundMs, const QString& made, Read read)
{
    return ReadWithin(file.what, boundMs, file.kind == eNotAFile::Unreadable,
                      file.kind == eNotAFile::Fifo ? made : QString(), read);
}

// Whether the case stands as it was made: the link at path (where there was one), what is
// no file, or the file with its bytes (read after its permission is given back). Then both go.
inline ::testing::AssertionResult UnreadFileKeptAndGone(const sUnreadFile& file, const QString& path,
                                                        const QString& made, const QByteArray& bytes)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (QFileInfo(path).isSymLink() != file.throughLink) {
        result = ::testing::AssertionFailure() << path.toStdString() << (file.throughLink ? " is no longer a link" : " became a link");
    } else if (file.kind != eNotAFile::Unreadable) {
        if (!QFileInfo::exists(made) || QFileInfo(made).isFile())
            result = ::testing::AssertionFailure() << NotAFileName(file.kind) << " at " << made.toStdString()
                                                   << " was replaced";
    } else {
        QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner);
        QFile kept(made);
        if (!kept.open(QIODevice::ReadOnly))
            result = ::testing::AssertionFailure() << made.toStdString() << " cannot be read";
        else if (const QByteArray now = kept.readAll(); now != bytes)
            result = ::testing::AssertionFailure() << made.toStdString() << " holds " << now.toStdString();
    }
    QFile::remove(path);
    if (!QFile::remove(made))
        QDir().rmdir(made);
    return result;
}
